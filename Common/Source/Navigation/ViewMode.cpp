// View modes: plan (0), walk-through (1) and overview (2), and which of them the control panel allows for a
// requested one.

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "ThreeDLib.h"

using namespace camera_steps;

namespace
{

// The panel's view-mode buttons follow the mode: three buttons with extraUI bit 32, else one walk-through button.
void PanelFollowsViewMode(CQenPlyr& p, int mode)
{
    if (!(p.overlay.extraui & 4)) return;
    if (p.overlay.extraui & 0x20) {
        p.controlPanel.SetState(101, mode == 0);
        p.controlPanel.SetState(102, mode == 2);
        p.controlPanel.SetState(103, mode == 1);
    } else {
        p.controlPanel.SetState(1, mode == 1);
    }
    p.controlPanel.SetView(mode);
}

} // namespace

void CQenPlyr::SetViewMode(int mode)
{
    // The walk-through camera is kept while another view mode shows and comes back exactly as it was.
    if (view.viewMode == 1 && mode != 1) camera.savedCameraMatrix = camera.cameraMatrix;
    if (view.viewMode != 1 && mode == 1) camera.cameraMatrix = camera.savedCameraMatrix;
    if (renderer) renderer->setZoom(mode == 0 ? view.topZoom : view.zoom);

    if (mode == 1 || mode == 2) {
        camera.topView = 0;
        camera.cameraMode = 0;
        if (renderer) renderer->setPrjMode(0);
        if (mode == 1) {
            UseCameraMatrix(*this, camera.cameraMatrix);
            LookAtCameraTarget();
        } else {
            SetOverview();
        }
        nav.walkthroughmode = mode == 1 ? 4 : 5;
    } else if (mode == 0) {
        camera.topView = 1;
        camera.cameraMode = 2;
        if (renderer) renderer->setPrjMode(1);
        _D3DVECTOR boxMin, boxMax;
        PlanBox(*this, boxMin, boxMax);
        FrameIn(boxMin, boxMax, 1.1f);
    }

    PanelFollowsViewMode(*this, mode);
    view.viewMode = mode;
    Fire_OnViewModeChanged(mode == 2 ? 1 : mode);
    CheckSegmentVisibility();
    camera.easingState = 0;
    draw.redrawRequest = 1;
}

int CQenPlyr::GetPossibleViewMode(int mode) const
{
    if (mode == -1) return -1;
    int allowed = mode & 7;
    if (!(overlay.extraui & 0x20)) {
        if (allowed > 1) allowed = 0;
    } else {
        const int supported = controlPanel.supportedViewModes;
        // An unsupported mode falls back to the first supported one in the order plan, overview, walk-through;
        // a panel that supports none of them leaves the request alone.
        if (!(supported & (1 << allowed))) {
            for (int fallback : {0, 2, 1}) {
                if (supported & (1 << fallback)) {
                    allowed = fallback;
                    break;
                }
            }
        }
    }
    return allowed | (mode & 8);
}
