// An object, handle, camera-icon or rubber-band drag in progress and its collision values. Holds no pointer into
// the object table (those go in EditState, which a clear replaces).
#pragma once

#include <cstdint>

#include "MathTypes.h"

struct DragState {
    int32_t pickDragging = 0;
    uint8_t dragging = 0;
    float dragScale = 1.0f;
    int32_t rotateHandleDrag = 0;
    int32_t moveHandleDrag = 0;
    int32_t camIconDrag = 0; // 1 move, 2 turn
    int32_t rubberBand = 0;
    float moveBox[6] = {};
    uint8_t dragCollided = 0;
    int32_t dragNoCollision = 0;
    int32_t dragWall = -1;
    int32_t dragDetached = 0;
    _D3DVECTOR dragOffset{};
    float collisionNormal[2] = {};
};
