// An object, handle, camera-icon or rubber-band drag in progress and its collision values. Holds no pointer into
// the object table (those go in EditState, which a clear replaces).
#pragma once

#include <cstdint>

#include "MathTypes.h"

struct DragState {
    int32_t pickDragging = 0;
    uint8_t dragging = 0;
    float dragScale = 1.0f;
    int32_t rotateHandleDrag = 0; // also: handleRotate
    int32_t moveHandleDrag = 0;   // also: handleMove
    int32_t camIconDrag = 0; // 1 move, 2 turn
    int32_t rubberBand = 0;
    float moveBox[6] = {}; // also: moveBoxMin, moveBoxMax; in the selection's own frame
    uint8_t dragCollided = 0;    // also: moveStartedInCollision
    int32_t dragNoCollision = 0; // also: moveStartedBelowFloor
    int32_t dragWall = -1;
    int32_t dragDetached = 0; // also: stackedMove; the dragged piece is lifted onto carrying furniture
    _D3DVECTOR dragOffset{};
    float collisionNormal[2] = {};
    _D3DVECTOR dragRotation{}; // the rotate drag's turn before stepping and snapping, degrees
    int32_t stackTarget = -1;  // object number of the carrying piece under the dragged one, -1 none
};
