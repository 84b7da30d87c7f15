// Steps the camera operations share: handing the camera to the renderer, the orbit test, the plan view's box and
// panel, and the test that keeps a page's NaN or infinity out of the camera.
#pragma once

#include "KubMath.h"
#include "QenPlyr.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cmath>

namespace camera_steps
{

constexpr float kRadiansPerDegree = 0.017453292f;

// True when every value is a finite number; the camera's setters refuse anything else.
inline bool Finite(float a, float b = 0.0f, float c = 0.0f)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

inline _D3DVECTOR Row(const _D3DMATRIX& m, int row)
{
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

inline void SetRow(_D3DMATRIX& m, int row, const _D3DVECTOR& v)
{
    m.m[row][0] = v.x, m.m[row][1] = v.y, m.m[row][2] = v.z;
}

// The view becomes the inverse of cameraMatrix.
inline void ShowCameraMatrix(CQenPlyr& p)
{
    _D3DMATRIX view;
    InvertMatrix(view, p.camera.cameraMatrix);
    p.SetViewMatrix(view);
}

// The camera matrix's position row takes cameraPosition, then the view follows ("apply").
inline void ApplyCameraPosition(CQenPlyr& p)
{
    SetRow(p.camera.cameraMatrix, 3, p.camera.cameraPosition);
    ShowCameraMatrix(p);
}

// cameraMatrix and cameraPosition from a matrix, then the view follows.
inline void UseCameraMatrix(CQenPlyr& p, const _D3DMATRIX& m)
{
    p.camera.cameraMatrix = m;
    p.camera.cameraPosition = Row(m, 3);
    ShowCameraMatrix(p);
}

// Rotation by Euler angles in degrees, then the translation to position.
inline _D3DMATRIX RotationAt(const _D3DVECTOR& degrees, const _D3DVECTOR& position)
{
    _D3DMATRIX m;
    D3DUtil_SetRotateXYZMatrix(m, degrees, kRadiansPerDegree);
    SetRow(m, 3, position);
    return m;
}

// The camera at its home place and turning, or, while the guide view is on, half a storey higher looking slightly
// down; the view is left to the caller.
inline void CameraToHome(CQenPlyr& p)
{
    p.camera.cameraPosition = p.view.homeCameraPosition;
    p.camera.cameraRotation = p.view.homeCameraRotation;
    if (p.display.guideShown) {
        p.camera.cameraRotation = {-5, 0, 0};
        p.camera.cameraPosition.y += 50;
    }
    p.camera.cameraMatrix = RotationAt(p.camera.cameraRotation, p.camera.cameraPosition);
}

// The plan view is showing: a plan camera mode with the top projection.
inline bool PlanShowing(const CQenPlyr& p)
{
    return p.camera.cameraMode != 0 && p.camera.topView != 0;
}

// The overview orbit is in charge: moves carry the orbit target with the camera.
inline bool Orbiting(const CQenPlyr& p)
{
    return p.nav.walkthroughmode == 5 && !p.display.guideShown && !PlanShowing(p);
}

// The box the plan view frames: the scene box, grown to hold the kept perspective camera with extraUI bit 1.
inline void PlanBox(CQenPlyr& p, _D3DVECTOR& min, _D3DVECTOR& max)
{
    p.GetSceneBox(min, max);
    if (p.overlay.extraui & 1) {
        const _D3DVECTOR kept = Row(p.camera.savedCameraMatrix, 3);
        GetMinimumVector(min, kept);
        GetMaximumVector(max, kept);
    }
}

// The distance from the eye to a corner of the near plane: the camera's own size (0 without a renderer or a usable
// perspective).
inline float CameraRadius(ThreeDLib* renderer)
{
    float angle = 0, aspect = 1, nearZ = 0, farZ = 0;
    if (renderer) renderer->getPers(angle, aspect, nearZ, farZ);
    const float c = std::cos(angle * kRadiansPerDegree / 2);
    if (!(c > 0) || !std::isfinite(nearZ)) return 0;
    return std::max(aspect, 1.0f) * nearZ / c;
}

inline void FireCameraMove(CQenPlyr& p)
{
    const _D3DVECTOR& at = p.camera.cameraPosition;
    const _D3DVECTOR& turn = p.camera.cameraRotation;
    p.Fire_OnCameraMove(at.x, at.y, at.z, turn.x, turn.y, turn.z);
}

} // namespace camera_steps
