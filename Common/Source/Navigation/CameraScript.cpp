// The page's camera methods: absolute position and rotation (scene or user units), moves along the camera's own
// axes, turns, a forward step, levelling, the plan camera's height and yaw, and the guide view. Each ends by
// handing the camera to the renderer; a NaN or infinity from the page leaves the camera as it was.
//
// Sections: absolute setters and getters | relative moves and turns | plan camera and guide

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "ThreeDLib.h"

#include <algorithm>

using namespace camera_steps;

namespace
{

constexpr float kPi = 3.14159265f;

// Undo/redo mode refuses camera changes and tells the page.
bool Refused(CQenPlyr& p)
{
    if (!p.edit.urmode) return false;
    p.Fire_OnOPInURMode();
    return true;
}

// The camera goes to position; while orbiting the orbit target follows by the same amount.
void MoveTo(CQenPlyr& p, const _D3DVECTOR& position)
{
    if (Orbiting(p)) {
        _D3DVECTOR moved;
        SubtractVector(moved, position, p.camera.cameraPosition);
        AddVector(p.view.orbitCenter, moved);
    }
    p.camera.cameraPosition = position;
}

// The camera's forward axis for walking: kept level unless the walk-through mode is 0 (free flight).
_D3DVECTOR WalkingForward(const CQenPlyr& p)
{
    _D3DVECTOR forward = Row(p.camera.cameraMatrix, 2);
    if (p.nav.walkthroughmode != 0) forward.y = 0;
    VectorNormalize(forward);
    return forward;
}

// The orbit keeps looking at its target from the orbit distance along the camera's forward axis.
void PlaceOnOrbit(CQenPlyr& p)
{
    _D3DVECTOR back = Normalize(Row(p.camera.cameraMatrix, 2));
    ScaleVector(back, -p.view.orbitDistance);
    AddVector(p.camera.cameraPosition, p.view.orbitCenter, back);
}

// Position and rotation changed by an absolute setter: the walls, a redraw and the page.
void AfterAbsoluteChange(CQenPlyr& p)
{
    ApplyCameraPosition(p);
    p.CheckSegmentVisibility();
    p.draw.redrawRequest = 1;
    FireCameraMove(p);
}

} // namespace

// ---- Absolute setters and getters ---------------------------------------------------------------------------------

void CQenPlyr::SetCameraPosition(float x, float y, float z)
{
    if (Refused(*this) || !Finite(x, y, z)) return;
    MoveTo(*this, {x, y, z});
    AfterAbsoluteChange(*this);
}

void CQenPlyr::GetCameraPosition(float* x, float* y, float* z)
{
    *x = camera.cameraPosition.x;
    *y = camera.cameraPosition.y;
    *z = camera.cameraPosition.z;
}

void CQenPlyr::SetCameraRotation(float rx, float ry, float rz)
{
    if (Refused(*this) || !Finite(rx, ry, rz)) return;
    const _D3DVECTOR angles{rx, ry, rz};
    D3DUtil_SetRotateXYZMatrix(camera.cameraMatrix, angles, kRadiansPerDegree);
    if (Orbiting(*this)) {
        // The camera stands behind the target at the orbit distance, turned with it.
        _D3DMATRIX about;
        D3DUtil_SetRotateCenterMatrix(about, angles, view.orbitCenter, kRadiansPerDegree);
        const _D3DVECTOR behind{view.orbitCenter.x, view.orbitCenter.y, view.orbitCenter.z - view.orbitDistance};
        TransformVector(camera.cameraPosition, behind, about);
    }
    AfterAbsoluteChange(*this);
}

void CQenPlyr::GetCameraRotation(float* x, float* y, float* z)
{
    *x = camera.cameraRotation.x;
    *y = camera.cameraRotation.y;
    *z = camera.cameraRotation.z;
}

void CQenPlyr::SetCameraPosRevised(float x, float y, float z)
{
    if (Refused(*this) || !Finite(x, y, z)) return;
    const float s = scene.unitScale;
    MoveTo(*this, {x * s, y * s, -z * s});
    AfterAbsoluteChange(*this);
}

void CQenPlyr::GetCameraPosRevised(float* x, float* y, float* z)
{
    *x = camera.cameraPosition.x / scene.unitScale;
    *y = camera.cameraPosition.y / scene.unitScale;
    *z = -camera.cameraPosition.z / scene.unitScale;
}

// ---- Relative moves and turns -------------------------------------------------------------------------------------

void CQenPlyr::MoveCamera(float dx, float dy, float dz)
{
    if (Refused(*this) || !Finite(dx, dy, dz)) return;
    const float a = dx * nav.speed, b = dy * nav.speed, c = dz * nav.speed;
    const _D3DVECTOR right = Row(camera.cameraMatrix, 0), up = Row(camera.cameraMatrix, 1);
    const _D3DVECTOR forward = WalkingForward(*this);
    // Screen-like axes: a positive dy goes down and a positive dz backwards.
    const _D3DVECTOR to{camera.cameraPosition.x + a * right.x - b * up.x - c * forward.x,
                        camera.cameraPosition.y + a * right.y - b * up.y - c * forward.y,
                        camera.cameraPosition.z + a * right.z - b * up.z - c * forward.z};
    MoveTo(*this, to);
    ApplyCameraPosition(*this);
    FireCameraMove(*this);
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::MoveCameraRevised(float dx, float dy, float dz)
{
    if (!Finite(dx, dy, dz)) return;
    const float s = scene.unitScale;
    const _D3DVECTOR right = Normalize(Row(camera.cameraMatrix, 0)), up = Normalize(Row(camera.cameraMatrix, 1));
    const _D3DVECTOR forward = WalkingForward(*this);
    const _D3DVECTOR& from = camera.cameraPosition;
    _D3DVECTOR to{from.x + s * (dx * right.x + dy * up.x + dz * forward.x),
                  from.y + s * (dx * right.y + dy * up.y + dz * forward.y),
                  from.z + s * (dx * right.z + dy * up.z + dz * forward.z)};
    CheckCollision(camera.cameraPosition, to);
    MoveTo(*this, to);
    ApplyCameraPosition(*this);
    FireCameraMove(*this);
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::TurnLeftRight(float degrees)
{
    if (Refused(*this) || !Finite(degrees)) return;
    const _D3DVECTOR up = Row(camera.cameraMatrix, 1);
    Quaternion q;
    AngleAxisToQuaternion(q, -(degrees / 180 * kPi), up.x, up.y, up.z);
    _D3DMATRIX turn;
    QuaternionToMatrix(turn, q);
    SetRow(camera.cameraMatrix, 3, {0, 0, 0});
    MultiplyMatrix(camera.cameraMatrix, turn);
    if (Orbiting(*this)) PlaceOnOrbit(*this);
    ApplyCameraPosition(*this);
    FireCameraMove(*this);
    CheckSegmentVisibility();
    draw.redrawRequest = 1;
}

void CQenPlyr::GoForward(float step)
{
    if (Refused(*this) || !Finite(step)) return;
    const float s = scene.unitScale;
    if (view.viewMode == 2) {
        // The overview walks along the line to its target and stops 50 user units short of it.
        view.orbitDistance = std::max(view.orbitDistance - step * s, 50 * s);
        _D3DVECTOR away;
        SubtractVector(away, view.orbitCenter, camera.cameraPosition);
        VectorNormalize(away);
        ScaleVector(away, -view.orbitDistance);
        AddVector(camera.cameraPosition, view.orbitCenter, away);
    } else {
        const _D3DVECTOR forward = Row(camera.cameraMatrix, 2);
        const _D3DVECTOR& from = camera.cameraPosition;
        _D3DVECTOR to{from.x + step * s * forward.x, from.y, from.z + step * s * forward.z};
        if (nav.walkthroughmode == 0) to.y += step * s * forward.y;
        CheckCollision(camera.cameraPosition, to);
        MoveTo(*this, to);
    }
    ApplyCameraPosition(*this);
    FireCameraMove(*this);
    CheckSegmentVisibility();
    draw.redrawRequest = 1;
}

void CQenPlyr::Straighten()
{
    if (Refused(*this)) return;
    _D3DVECTOR position, rotation, scale;
    ResolveMatrix(position, rotation, scale, camera.cameraMatrix);
    const _D3DVECTOR kept = Row(camera.cameraMatrix, 3);
    D3DUtil_SetRotateYMatrix(camera.cameraMatrix, rotation.y * kRadiansPerDegree);
    SetRow(camera.cameraMatrix, 3, kept);
    ShowCameraMatrix(*this);
    DrawHwnd(1, 1, 1);
}

// ---- Plan camera and guide ----------------------------------------------------------------------------------------

void CQenPlyr::SetCameraHeight(float height)
{
    if (!Finite(height)) return;
    camera.cameraHeight = height;
    if (camera.cameraMode != 0) {
        camera.cameraPosition.y = height;
        ApplyCameraPosition(*this);
        GetFloorCeiling(camera.cameraPosition);
        if (renderer) renderer->setPrjMode(camera.topView);
    }
    draw.redrawRequest = 1;
}

void CQenPlyr::RotateCameraView(float degrees)
{
    if (camera.cameraMode == 0 || !Finite(degrees)) return;
    const _D3DVECTOR& r = camera.cameraRotation;
    SetCameraRotation(r.x, r.y + degrees, r.z);
}

void CQenPlyr::ShowGuide(int32_t on)
{
    if (PlanShowing(*this)) return;
    const float yaw = camera.cameraRotation.y;
    if (!on && display.guideShown) {
        camera.cameraMatrix = RotationAt({0, yaw, 0}, {0, 0, 0});
        camera.cameraPosition.y = view.homeCameraPosition.y;
        ApplyCameraPosition(*this);
        if (nav.walkthroughmode == 5) {
            view.orbitDistance = view.homeOrbitDistance;
            TransformVector(view.orbitCenter, _D3DVECTOR{0, 0, view.homeOrbitDistance}, camera.cameraMatrix);
        }
    } else if (on && !display.guideShown) {
        camera.cameraMatrix = RotationAt({-5, yaw, 0}, {0, 0, 0});
        camera.cameraPosition.y = view.homeCameraPosition.y + 50;
        ApplyCameraPosition(*this);
    }
    display.guideShown = on != 0;
    DrawHwnd(1, 1, 1);
}
