// Navigation settings (most are embed parameters) and the navigation step's own values: what the mouse, keys and
// gravity may do, speeds, modes, the control strip's buttons, overview scales and pitch limits, and the initial
// camera asked for.
#pragma once

#include <cstdint>

struct NavigationState {
    int32_t uienable = 1;              // also: uiEnable
    int32_t pickenable = 1;            // also: pickEnable
    int32_t gravityenable = 0;         // also: gravityEnable
    int32_t cameracollisionenable = 1; // also: cameraCollisionEnable
    int32_t headlight = 1;
    int32_t openlinkinsamewindow = 0; // also: openLinkInSameWindow
    float gravity = 9.8f;
    float speed = 1.0f;
    int32_t navigationmode = 0; // also: navigationMode
    int32_t savedNavigationMode = 0; // also: previousNavigationMode
    int32_t walkthroughmode = 0; // also: walkThroughMode
    float projectionAngle = 63.43f;
    float projectionDistance = 1.0f;
    // The control strip's drag-mode flags, in the order pitch, move, plain, bank.
    uint8_t pitchButton = 0;
    uint8_t moveButton = 0;
    uint8_t stripButton4 = 1;
    uint8_t bankButton = 0;
    int32_t navState[4] = {}; // speeds kept by the navigation step
    int32_t useRay = 1;
    float fallSpeed = 0;        // also: gravityStep
    int32_t inspectionmode = 0; // also: inspectionMode
    float stviewwlkscl = 1.0f;  // also: overviewWheelScale
    float stviewmovscl = 1.0f;  // also: overviewMoveScale
    float stviewrotscl = 1.0f;  // also: overviewRotateScale
    float stviewrxmax = 89.0f;  // also: pitchMax
    float stviewrxmin = -89.0f; // also: pitchMin
    int32_t stviewrxlimit = 1;  // also: pitchLimit
    int32_t limitmotion = 0;
    float floorOffset = 4.65f;  // also: floorAreaMin, the smallest part area the floor query counts
    int32_t debugattribute = 0; // also: debugAttribute
    int32_t initCamSet = 0;
    float initcamlatitude = 0;   // also: initCamLatitude
    float initcamlongitude = 0;  // also: initCamLongitude
    float initcamscale = 1.0f;   // also: initCamScale
    int32_t stviewwlktozoom = 0; // also: overviewWheelZoom
};
