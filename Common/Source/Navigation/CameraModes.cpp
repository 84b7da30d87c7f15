// Camera modes of the plan view (0 perspective, 1 straight down from planCameraHeight, 2 frame the scene, 3 frame
// the selection), the top projection, the two zooms, and the projection's angle and near distance.

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "ThreeDLib.h"

#include <cmath>

using namespace camera_steps;

namespace
{

// The panel's walk-through button is down unless the plan view shows.
void PanelFollowsCameraMode(CQenPlyr& p)
{
    if (!(p.overlay.extraui & 4)) return;
    const bool perspective = p.camera.cameraMode == 0 || p.camera.topView == 0;
    p.controlPanel.SetState(1, perspective ? 1 : 0);
    p.controlPanel.SetView(perspective ? 1 : 0);
}

// The selection's box with its children reduced to a 300 x 300 square about its centre (its y extent kept), or
// the scene box without a selection.
void SelectionFrame(CQenPlyr& p, _D3DVECTOR& min, _D3DVECTOR& max)
{
    if (!p.edit.selected) {
        p.GetSceneBox(min, max);
        return;
    }
    p.GetObjectBox(p.edit.selected, min, max, 1);
    const float cx = (min.x + max.x) / 2, cz = (min.z + max.z) / 2;
    min.x = cx - 150, max.x = cx + 150;
    min.z = cz - 150, max.z = cz + 150;
}

// The zoom of the projection showing.
float& CurrentZoom(CQenPlyr& p)
{
    return p.camera.topView ? p.view.topZoom : p.view.zoom;
}

void ShowZoom(CQenPlyr& p, float factor)
{
    CurrentZoom(p) = factor;
    if (p.renderer) p.renderer->setZoom(factor);
    p.draw.redrawRequest = 1;
}

} // namespace

void CQenPlyr::SetCameraMode(int mode)
{
    if (mode == 0 && camera.cameraMode == 0) return;
    if (camera.cameraMode == 0) camera.savedCameraMatrix = camera.cameraMatrix;
    camera.cameraMode = mode;

    _D3DVECTOR boxMin, boxMax;
    switch (mode) {
    case 0:
        UseCameraMatrix(*this, camera.savedCameraMatrix);
        LookAtCameraTarget();
        camera.topView = 0;
        if (renderer) renderer->setPrjMode(0);
        CheckSegmentVisibility();
        break;
    case 1: {
        _D3DMATRIX down;
        D3DUtil_SetRotateXMatrix(down, -3.14159265f / 2);
        SetRow(down, 3, {camera.cameraPosition.x, camera.cameraHeight, camera.cameraPosition.z});
        UseCameraMatrix(*this, down);
        if (renderer) renderer->setPrjMode(camera.topView);
        break;
    }
    case 2:
        PlanBox(*this, boxMin, boxMax);
        FrameIn(boxMin, boxMax, 1.1f);
        if (renderer) renderer->setPrjMode(camera.topView);
        break;
    case 3:
        SelectionFrame(*this, boxMin, boxMax);
        FrameIn(boxMin, boxMax, 1.1f);
        if (renderer) renderer->setPrjMode(camera.topView);
        break;
    default:
        break;
    }
    PanelFollowsCameraMode(*this);
    draw.redrawRequest = 1;
}

void CQenPlyr::SetTopView(int32_t on)
{
    if (camera.topView == on) return;
    camera.topView = on;
    if (renderer) {
        renderer->setZoom(on ? view.topZoom : view.zoom);
        renderer->setPrjMode(on);
    }
    PanelFollowsCameraMode(*this);
    draw.redrawRequest = 1;
}

// Below 1 the steps are even in 1 / factor, so zooming out never reaches 0; from 1 up they are even in the factor.
void CQenPlyr::ZoomIn()
{
    const float f = CurrentZoom(*this);
    ShowZoom(*this, 1 - f > 0.001f ? 1 / (1 / f - 0.2f) : f + 0.2f);
}

void CQenPlyr::ZoomOut()
{
    const float f = CurrentZoom(*this);
    ShowZoom(*this, 1 - f > 0.001f ? 1 / (1 / f + 0.2f) : f - 0.2f);
}

void CQenPlyr::ZoomDefault()
{
    ShowZoom(*this, 1.0f);
}

void CQenPlyr::ProjectionAngle(float degrees)
{
    if (!Finite(degrees)) return;
    // Whole turns come off first: an angle above 360 keeps its remainder, a multiple of 360 stays 360.
    if (degrees > 360) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees == 0) degrees = 360;
    }
    if (degrees < 0 || degrees > 180) return;
    nav.projectionAngle = degrees;
    if (host.initialized && renderer) renderer->setViewAngle(degrees);
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::ProjectionDistance(float distance)
{
    if (!Finite(distance)) return;
    nav.projectionDistance = distance;
    if (host.initialized && renderer) {
        float angle = 0, aspect = 0, nearZ = 0, farZ = 0;
        renderer->getPers(angle, aspect, nearZ, farZ);
        renderer->setPers(angle, aspect, distance, farZ);
    }
    DrawHwnd(1, 1, 1);
}

float CQenPlyr::GetProjectionAngle()
{
    return nav.projectionAngle;
}
