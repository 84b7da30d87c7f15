// What the buttons of the on-screen control panel do. The panel only keeps states and answers ids; a left press
// over it comes here first, and the button's id picks its command from one table. The layout names the ids, so an
// id the table does not hold (a disabled button's negative id included) does nothing.
//
// Sections: commands | home button | the press

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "InputSteps.h"
#include "ThreeDLib.h"

using namespace camera_steps;

namespace
{

// ---- Commands -----------------------------------------------------------------------------------------------------

void TopViewToggle(CQenPlyr& p, int32_t)
{
    const bool plan = input_steps::PlanView(p);
    p.SetTopView(plan ? 0 : 1);
    p.SetCameraMode(plan ? 0 : 2);
    p.Fire_OnViewModeChanged(plan ? 1 : 0);
    p.camera.easingState = 0;
}

void CaptureButton(CQenPlyr& p, int32_t)
{
    CopyToSlot(p.host.pendingAction, sizeof p.host.pendingAction, "OnCaptureButtonClicked");
}

void PrintButton(CQenPlyr& p, int32_t)
{
    CopyToSlot(p.host.pendingAction, sizeof p.host.pendingAction, "OnPrintButtonClicked");
}

void FullScreenButton(CQenPlyr& p, int32_t state)
{
    p.ScriptFullScreenMode(state != 0, 0, 0);
}

void GridButton(CQenPlyr& p, int32_t state)
{
    // States 0, 1 and 2 are off, on and on at half spacing; the panel knows no others.
    p.ShowGrid(static_cast<unsigned char>(state));
}

void HomeButton(CQenPlyr& p, int32_t);

// Measuring and grouping exclude each other, and measuring starts with nothing selected.
void MeasureButton(CQenPlyr& p, int32_t state)
{
    p.edit.measuring = state != 0;
    if (state != 0) {
        if (p.edit.groupingmode) {
            p.edit.groupingmode = 0;
            p.Fire_OnGroupingModeEnd();
        }
        if (p.edit.selected) {
            p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, nullptr);
            p.operations.pushoperation();
            p.edit.selected = nullptr;
            p.Fire_OnDeselect();
        }
    }
    p.draw.redrawRequest = 1;
}

void WallsButton(CQenPlyr& p, int32_t state)
{
    p.display.hidewallmode = state == 0;
    p.CheckSegmentVisibility();
    p.draw.redrawRequest = 1;
}

// Undo and redo belong to the page, which keeps the document's history.
void UndoButton(CQenPlyr& p, int32_t)
{
    p.Fire_OnEventButtonClicked(-8);
}

void RedoButton(CQenPlyr& p, int32_t)
{
    p.Fire_OnEventButtonClicked(-9);
}

void ResetMeasureButton(CQenPlyr& p, int32_t)
{
    p.ResetMeasure();
}

void BackdropButton(CQenPlyr& p, int32_t state)
{
    p.display.showbackdrop = state != 0;
    p.draw.redrawRequest = 1;
}

void FloorBackdropButton(CQenPlyr& p, int32_t state)
{
    p.display.backdropToggle = state;
    p.draw.redrawRequest = 1;
}

void PlanViewButton(CQenPlyr& p, int32_t)
{
    p.SetViewMode(0);
}

void OverviewButton(CQenPlyr& p, int32_t)
{
    p.SetViewMode(2);
}

void WalkThroughButton(CQenPlyr& p, int32_t)
{
    p.SetViewMode(1);
}

struct PanelCommand {
    int32_t id;
    void (*act)(CQenPlyr&, int32_t state);
};

constexpr PanelCommand kPanelCommands[] = {
    {1, TopViewToggle},        {2, CaptureButton},    {3, PrintButton},         {4, FullScreenButton},
    {5, GridButton},           {6, HomeButton},       {7, MeasureButton},       {8, WallsButton},
    {9, UndoButton},           {10, RedoButton},      {11, ResetMeasureButton}, {12, BackdropButton},
    {13, FloorBackdropButton}, {101, PlanViewButton}, {102, OverviewButton},    {103, WalkThroughButton},
};

// ---- Home button --------------------------------------------------------------------------------------------------

// The home view of the mode showing: the overview frames the room again, the perspective camera goes to its home
// place, and the plan view sets the kept camera home and frames the scene at zoom 1.
void HomeButton(CQenPlyr& p, int32_t)
{
    if (p.view.viewMode == 2) {
        p.SetOverview();
    } else {
        if (!input_steps::PlanView(p)) {
            CameraToHome(p);
            ShowCameraMatrix(p);
        } else {
            p.camera.savedCameraMatrix = RotationAt(p.view.homeCameraRotation, p.view.homeCameraPosition);
            p.view.topZoom = 1;
            if (p.renderer) p.renderer->setZoom(1);
            p.draw.redrawRequest = 1;
            p.SetCameraMode(2);
        }
        if (p.nav.walkthroughmode == 5) {
            p.view.orbitCenter = p.view.homeOrbitCenter;
            p.view.orbitDistance = p.view.homeOrbitDistance;
        }
    }
    p.CheckSegmentVisibility();
    p.camera.easingState = 0;
    p.draw.redrawRequest = 1;
}

} // namespace

// ---- The press ----------------------------------------------------------------------------------------------------

int CQenPlyr::ControlPanelPress(int x, int y)
{
    int32_t id = 0;
    if (!edit.urmode) {
        id = controlPanel.Click(x, y);
    } else {
        // In the undo-redo mode only undo and redo answer; the press goes on to be refused.
        id = controlPanel.HitTest(x, y);
        if (id != 9 && id != 10) id = 0;
    }
    const int32_t state = controlPanel.GetState(id);
    if (host.tipHandle) {
        HideTip(host.tipHandle);
        host.tipHandle = nullptr;
    }
    for (const PanelCommand& command : kPanelCommands)
        if (command.id == id) command.act(*this, state);
    return id;
}
