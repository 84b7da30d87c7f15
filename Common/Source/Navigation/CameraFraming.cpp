// Cameras computed from boxes: straight above a box so that it fills the view (the plan view and the floor-plan
// image), and the overview camera looking 15 degrees down at the room.

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cmath>

using namespace camera_steps;

namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kHighestPlanCamera = 5400.0f;

void ReadAngleAndAspect(CQenPlyr& p, float& angleRadians, float& aspect)
{
    float degrees = p.nav.projectionAngle, nearZ = 0, farZ = 0;
    aspect = 1.0f;
    if (p.renderer) p.renderer->getPers(degrees, aspect, nearZ, farZ);
    angleRadians = degrees * kRadiansPerDegree;
}

} // namespace

void CQenPlyr::FrameIn(const _D3DVECTOR& min, const _D3DVECTOR& max, float margin)
{
    const _D3DMATRIX& inUse = camera.cameraMode == 0 ? camera.cameraMatrix : camera.savedCameraMatrix;
    GetFloorCeiling(Row(inUse, 3));

    float angle = 0, aspect = 1;
    ReadAngleAndAspect(*this, angle, aspect);
    const float t = std::tan(angle / 2);
    const float hz = (max.z - min.z) * margin * 0.5f / t;
    const float hx = (max.x - min.x) * margin * 0.5f / (t * aspect);
    const float h = std::max(hx, hz) + min.y;
    if (renderer) renderer->setReference(h - camera.floorHeight);

    const float height = std::min(std::max(h, max.y + 2), kHighestPlanCamera);
    _D3DMATRIX down;
    D3DUtil_SetRotateXMatrix(down, -kPi / 2);
    SetRow(down, 3, {(min.x + max.x) / 2, height, (min.z + max.z) / 2});
    UseCameraMatrix(*this, down);
}

void CQenPlyr::SetOverview()
{
    _D3DVECTOR min, max;
    GetRoomBox(min, max);
    float angle = 0, aspect = 1;
    ReadAngleAndAspect(*this, angle, aspect);

    const float v = angle / 2;
    const float hh = std::atan(aspect * std::tan(v));
    const float s = scene.unitScale;
    const _D3DVECTOR target{(min.x + max.x) / 2, min.y + 150 * s, (min.z + max.z) / 2};
    const float halfDepth = (max.z - min.z) / 2, halfWidth = (max.x - min.x) / 2, halfHeight = (max.y - min.y) / 2;

    const float tilt = 15 * kRadiansPerDegree;
    const float k = std::tan(75 * kRadiansPerDegree - std::atan(0.8f * std::tan(v)));
    const float d1 = (150 * s * k + halfDepth) / (std::cos(tilt) - k * std::sin(tilt));
    const float d2 = halfWidth / (0.8f * std::tan(hh)) +
                     std::cos(tilt) * (halfDepth - 150 * s * std::tan(tilt) + halfHeight * std::tan(tilt));
    const float d = std::max(d1, d2);

    view.orbitCenter = view.homeOrbitCenter = target;
    view.orbitDistance = view.homeOrbitDistance = d;
    const _D3DVECTOR position{target.x, target.y + d * std::sin(tilt), target.z - d * std::cos(tilt)};
    UseCameraMatrix(*this, RotationAt({-15, 0, 0}, position));
}
