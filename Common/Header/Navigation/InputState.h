// Mouse and keyboard input: buttons held, press and last positions, wheel, clicks, the hot-key identifiers the
// platform registered and the hover state the tick keeps for tips.
#pragma once

#include <cstdint>

#include "MathTypes.h"

struct InputState {
    int32_t mouseOriginX = 0, mouseOriginY = 0; // also: view origin
    uint8_t leftDown = 0;                       // also: leftButtonDown
    uint8_t rightDown = 0;                      // also: rightButtonDown
    uint8_t middleDown = 0;
    uint8_t mouseNavMoving = 0;
    int32_t pressX = 0, pressY = 0;
    int32_t lastX = 0, lastY = 0; // also: lastMouseX, lastMouseY
    uint8_t keyNavMoving = 0;
    int32_t wheelTicks = 0;    // also: wheelAccumulator
    int32_t wheelNotified = 0; // also: browser-wheel flag
    uint32_t pressTime = 0;    // also: clickTime
    int32_t doubleClicked = 0;
    int32_t mousemode = 0; // also: mouseMode
    uint16_t hotKeyConfigure = 0;
    uint16_t hotKeyIncGamma = 0;
    uint16_t hotKeyDecGamma = 0;
    uint16_t hotKeyHome = 0;
    uint16_t hotKeyLayout = 0;
    uint16_t hotKeyPlay = 0;
    uint16_t hotKeyStereo = 0;
    uint8_t hoverRequest = 0; // the pointer rests and a hover tip is due
    // Hover state of the tick: ticks the mouse has rested, and the mouse and camera at the previous tick.
    int32_t hoverCount = 0;
    int32_t hoverMouseX = 0, hoverMouseY = 0;
    _D3DVECTOR hoverCameraPosition{};
    _D3DVECTOR hoverCameraRotation{};
};
