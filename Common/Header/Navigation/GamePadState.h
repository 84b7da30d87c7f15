// The game pad: presence, mode, button map and preferences, and the navigation inputs the platform's poll
// writes and the navigation step consumes.
#pragma once

#include <cstdint>

struct GamePadState {
    int32_t gamepadmode = 0;
    int32_t gamepad = 0; // also: gamepadPresent
    // These take the place of a four-value axis array, which cannot hold them all.
    int32_t padStrafe = 0;  // side step, -100..100
    int32_t padHeight = 0;  // level counter 0..2 (the eye levels the buttons step through)
    int32_t padCrouch = 0;  // height, -100..100: the eye drops by value x 0.5 unit scale when it changes
    int32_t padTurn = 0;    // -100..100
    int32_t padForward = 0; // -100..100
    int32_t padRise = 0;    // level step -1, 0, +1
    int32_t lastPadCrouch = 0; // also: look-refresh marker; 101 makes the next step rebuild the view
    int32_t padLookX = 0; // look pitch, degrees
    int32_t padLookY = 0; // look yaw, degrees
    uint8_t padMoved = 0; // the pad moved the camera since the last tick
    int32_t gamepadButtons[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int32_t swapLStickButton = 0;
    int32_t ffbEnable = 0; // also: forceFeedbackPreference
};
