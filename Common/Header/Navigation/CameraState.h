// The camera: its matrices, position and rotation, the walk to a clicked point, eased moves, the camera mode and
// the inspection view. A clear keeps it; the scene's home view and orbit are in ViewState.
#pragma once

#include <cstdint>

#include "MathTypes.h"
#include "SceneObject.h"

struct CameraState {
    _D3DMATRIX viewMatrix{}; // changed only through SetViewMatrix
    _D3DMATRIX cameraMatrix{};
    _D3DMATRIX savedCameraMatrix{}; // also: saved walk-through camera matrix
    _D3DVECTOR cameraPosition{};
    _D3DVECTOR cameraRotation{};
    int32_t innerviewmode = -1;
    int32_t walkStep = -1; // walk to a double-clicked point: -1 idle, 0 started, 1 to 10 steps, 11 finished
    _D3DVECTOR walkTarget{};
    int32_t useeasing = 0;   // also: useEasing
    int32_t easingState = 0; // 0 none, 1 a drag coasts, 2 a wheel turn coasts
    // Coasting of a released gesture: the velocity and its (negated) acceleration, the synthetic mouse of a
    // coasting drag, the seconds it has coasted, and the time of the previous easing step on the player's clock.
    float easingVelocity[3] = {};
    float easingAcceleration[3] = {};
    float easingPoint[2] = {};
    float easingElapsed = 0;
    uint64_t easingTime = 0; // milliseconds; also: prevtime
    int32_t lastShiftState = 0;
    // Per time slot of the easing ring: mouse movement of a held drag and wheel amount consumed.
    int32_t dragHistoryX[30] = {};
    int32_t dragHistoryY[30] = {};
    int32_t wheelHistory[30] = {};
    float floorHeight = 0;
    float ceilingHeight = 0;
    int32_t cameraMode = 0;
    int32_t topView = 0;
    float cameraHeight = 100.0f; // also: planCameraHeight
    kubObject cameraObject;      // carries the scene camera's transform and tracks
    _D3DVECTOR inspectionCenter{};
    float inspectionRadius = 0;
    _D3DVECTOR inspectionBoxMin{}; // the scene box the inspection view turns the scene in
    _D3DVECTOR inspectionBoxMax{};
};
