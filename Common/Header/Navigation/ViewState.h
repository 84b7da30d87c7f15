// The scene's view: the home camera, the overview orbit, the camera list documents carry, the view mode and the
// zooms. Per scene: a clear replaces the whole struct.
#pragma once

#include <cstdint>
#include <vector>

#include "MathTypes.h"
#include "PlayerRecords.h"

struct ViewState {
    _D3DVECTOR orbitCenter{}; // also: orbitTarget
    _D3DVECTOR homeOrbitCenter{};
    float orbitDistance = 0;
    float homeOrbitDistance = 0;
    _D3DVECTOR homeCameraPosition{}; // also: start camera position
    _D3DVECTOR homeCameraRotation{};
    std::vector<CameraData> cameraHistory; // also: camera list
    int32_t viewMode = -1;                 // also: document view mode
    float zoom = 1.0f;                     // also: perspectiveZoom
    float topZoom = 1.0f;
    int32_t gamepadState = 0; // the game pad's look-refresh marker (101 rebuilds the view)
    Quaternion cameraQuaternion{0.0f, 0.0f, 0.0f, 1.0f};
};
