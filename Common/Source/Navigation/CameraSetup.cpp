// The initial camera of a scene: aimed at the target of the first scene camera that has one, or placed by
// latitude, longitude and scale around the first model file.

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "ThreeDLib.h"

#include <cmath>

using namespace camera_steps;

namespace
{

// The rotation rows of a camera at eye looking at target with up as the sky; false, with m untouched, when no
// frame can be built: the target sits at the eye, or lies straight along up.
bool LookAt(_D3DMATRIX& m, const _D3DVECTOR& eye, const _D3DVECTOR& target, const _D3DVECTOR& up)
{
    _D3DVECTOR forward, right, newUp;
    SubtractVector(forward, target, eye);
    if (!(Magnitude(forward) > 0)) return false;
    VectorNormalize(forward);
    CrossProduct(right, up, forward);
    if (!(Magnitude(right) > 0)) return false;
    VectorNormalize(right);
    CrossProduct(newUp, forward, right);
    VectorNormalize(newUp);
    SetRow(m, 0, right);
    SetRow(m, 1, newUp);
    SetRow(m, 2, forward);
    SetRow(m, 3, eye);
    return true;
}

} // namespace

bool CQenPlyr::LookAtCameraTarget()
{
    // The first scene camera decides, with or without a target; slots are walked so a caller's table walk is
    // left alone.
    kubObject* sceneCamera = nullptr;
    for (const auto& slot : objects.objects)
        if (slot && slot->kind == KUB_CAMERA) {
            sceneCamera = slot.get();
            break;
        }
    if (!sceneCamera || sceneCamera->targetIndex == -1) return false;
    kubObject* target = objects.FindByIndex(sceneCamera->targetIndex);
    if (!target) return false;

    _D3DMATRIX cameraWorld, targetWorld;
    GetWorldTransform(cameraWorld, sceneCamera);
    GetWorldTransform(targetWorld, target);
    _D3DMATRIX aimed = camera.cameraMatrix;
    if (!LookAt(aimed, camera.cameraPosition, Row(targetWorld, 3), Row(cameraWorld, 1))) return false;
    camera.cameraMatrix = aimed;
    ShowCameraMatrix(*this);
    return true;
}

void CQenPlyr::SetInitCamParam(float latitude, float longitude, float scale)
{
    // A scale of zero or below frames nothing; a NaN or infinity would reach every camera field.
    if (!Finite(latitude, longitude, scale) || !(scale > 0)) return;
    const KUBDATA* modelFile = nullptr;
    for (const KUBDATA& file : scene.files)
        if (file.kind == 1) {
            modelFile = &file;
            break;
        }
    kubObject* root = modelFile ? objects.FindByIndex(modelFile->rootObject) : nullptr;
    if (!root) return;

    _D3DVECTOR min, max;
    GetObjectBox(root, min, max, 1);
    const _D3DVECTOR centre{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    _D3DVECTOR diagonal;
    SubtractVector(diagonal, max, min);

    float angle = nav.projectionAngle, aspect = 1, nearZ = 0, farZ = 0;
    if (renderer) renderer->getPers(angle, aspect, nearZ, farZ);
    float half = angle * kRadiansPerDegree / 2;
    half = std::min(half, std::atan(aspect * std::tan(half)));
    const float a = std::atan(scale * std::tan(half));
    const float r = Magnitude(diagonal) / 2 / std::sin(a);

    const float lat = latitude * kRadiansPerDegree, lon = longitude * kRadiansPerDegree;
    const _D3DVECTOR position{centre.x + r * std::cos(lat) * std::sin(lon), centre.y + r * std::sin(lat),
                              centre.z - r * std::cos(lat) * std::cos(lon)};
    const _D3DVECTOR rotation{-latitude, longitude, 0};
    if (nav.walkthroughmode == 5) {
        view.orbitCenter = view.homeOrbitCenter = centre;
        view.orbitDistance = view.homeOrbitDistance = r;
    }

    const _D3DMATRIX m = RotationAt(rotation, position);
    if (camera.cameraMode == 0 || camera.topView == 0) {
        camera.cameraMatrix = m;
        camera.cameraPosition = position;
        ShowCameraMatrix(*this);
    } else {
        camera.savedCameraMatrix = m;
    }
    view.homeCameraPosition = position;
    view.homeCameraRotation = rotation;
}

void CQenPlyr::ScriptSetInitCamParam(float latitude, float longitude, float scale)
{
    SetInitCamParam(latitude, longitude, scale);
    draw.redrawRequest = 1;
}
