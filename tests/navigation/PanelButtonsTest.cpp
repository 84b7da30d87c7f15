// The control panel's buttons pressed through the left-button handler: what each id does, that a press on the
// panel goes no further, the undo-redo mode's two buttons, and ids the player has no command for.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "CameraScene.h"
#include "Cursor.h"
#include "SceneObject.h"
#include "TestPlayer.h"

namespace
{

constexpr int kButtonSize = 8;

struct Button {
    int32_t id;
    int32_t type;
};

// A player with a panel of one page at the view's corner, one button every ten pixels, as the panel's last drawing
// left them.
struct PanelScene {
    explicit PanelScene(const std::vector<Button>& buttons = DefaultButtons())
    {
        p.host.initialized = 1;
        p.scene.sceneLoaded = 1;
        p.overlay.extraui = 4 | 16;
        p.objects.ReAllocate(4);
        ControlPanelPage page;
        page.desc = "main";
        for (size_t i = 0; i < buttons.size(); ++i) {
            ControlPanelItem item;
            item.id = buttons[i].id;
            item.type = buttons[i].type;
            const int32_t left = int32_t(i) * 10;
            item.clientRect = {left, 0, left + kButtonSize, kButtonSize};
            page.buttons.push_back(item);
            at[buttons[i].id] = left + kButtonSize / 2;
        }
        p.controlPanel.pages.push_back(page);
        SetModifierFlags(0);
    }

    static std::vector<Button> DefaultButtons()
    {
        using T = ControlPanelItem;
        return {{1, T::Toggle},  {2, T::Push},    {3, T::Push},        {4, T::Toggle},   {5, T::ThreeState},
                {6, T::Push},    {7, T::Toggle},  {8, T::Toggle},      {9, T::Push},     {10, T::Push},
                {11, T::Push},   {12, T::Toggle}, {13, T::ThreeState}, {101, T::Radio},  {102, T::Radio},
                {103, T::Radio}, {14, T::Toggle}, {100, T::Toggle},    {104, T::Toggle}, {INT_MAX, T::Toggle}};
    }

    // A left press on the button, as the Mac player delivers it.
    void Press(int32_t id)
    {
        const int x = at.at(id), y = kButtonSize / 2;
        SetPointerPosition(x, y);
        p.OnLButtonDown(0, 1, long((uint32_t(y) << 16) | uint32_t(x)));
    }

    TestPlayer p;
    std::map<int32_t, int> at;
};

TEST(PanelButtons, APressOnAButtonEndsThereAndAPressBesideGoesOn)
{
    PanelScene s;
    s.Press(9);
    EXPECT_EQ(s.p.input.leftDown, 0);
    EXPECT_TRUE(s.p.CallsOf("Fire_OnMouseDown").empty());
    SetPointerPosition(5, 40);
    s.p.OnLButtonDown(0, 1, long((40u << 16) | 5u));
    EXPECT_EQ(s.p.input.leftDown, 1);
    EXPECT_EQ(s.p.CallsOf("Fire_OnMouseDown").size(), 1u);
}

TEST(PanelButtons, TheGridButtonShowsTheGridAtFullThenHalfSpacing)
{
    PanelScene s;
    s.p.display.gridBaseSpacing = 40;
    struct Step {
        uint8_t shown;
        float spacing;
    } steps[] = {{1, 40}, {1, 20}, {0, 40}};
    for (const Step& step : steps) {
        s.p.draw.redrawRequest = 0;
        s.Press(5);
        EXPECT_EQ(s.p.display.gridShown, step.shown);
        EXPECT_FLOAT_EQ(s.p.display.gridSpacing, step.spacing);
        EXPECT_EQ(s.p.draw.redrawRequest, 1);
    }
    EXPECT_EQ(s.p.controlPanel.GetState(5), 0);
}

TEST(PanelButtons, SwitchesFollowTheButtonsState)
{
    PanelScene s;
    s.p.display.hidewallmode = 1;
    s.p.display.showbackdrop = 0;
    s.Press(8);
    EXPECT_EQ(s.p.display.hidewallmode, 0) << "walls button on shows the walls";
    s.Press(12);
    EXPECT_EQ(s.p.display.showbackdrop, 1);
    s.Press(13);
    s.Press(13);
    EXPECT_EQ(s.p.display.backdropToggle, 2) << "the floor backdrop takes the three states";
    s.Press(4);
    s.Press(4);
    EXPECT_EQ(s.p.CallsOf("FullScreenMode"),
              (std::vector<std::string>{"FullScreenMode(1,0,0)", "FullScreenMode(0,0,0)"}));
    s.Press(8);
    s.Press(12);
    EXPECT_EQ(s.p.display.hidewallmode, 1);
    EXPECT_EQ(s.p.display.showbackdrop, 0);
}

TEST(PanelButtons, CaptureAndPrintWaitForTheTickUndoAndRedoBelongToThePage)
{
    PanelScene s;
    s.Press(2);
    EXPECT_STREQ(s.p.host.pendingAction, "OnCaptureButtonClicked");
    s.Press(3);
    EXPECT_STREQ(s.p.host.pendingAction, "OnPrintButtonClicked");
    s.Press(9);
    s.Press(10);
    EXPECT_EQ(s.p.CallsOf("Fire_OnEventButtonClicked"),
              (std::vector<std::string>{"Fire_OnEventButtonClicked(-8)", "Fire_OnEventButtonClicked(-9)"}));
}

TEST(PanelButtons, MeasuringEndsGroupingAndTheSelection)
{
    PanelScene s;
    kubModel* piece = s.p.objects.AddModel(0, 0);
    s.p.operations.enabled = true;
    s.p.edit.selected = piece;
    s.p.edit.groupingmode = 1;
    s.Press(7);
    EXPECT_EQ(s.p.edit.measuring, 1);
    EXPECT_EQ(s.p.edit.groupingmode, 0);
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.CallsOf("Fire_OnGroupingModeEnd").size(), 1u);
    EXPECT_EQ(s.p.CallsOf("Fire_OnDeselect").size(), 1u);
    EXPECT_EQ(s.p.operations.isenable() & 1, 1) << "the deselection is a step of its own";

    // Switching it off keeps the segments; the reset button removes them.
    s.p.edit.measurePoints = {{0, 0, 0}};
    s.p.edit.measureEnds = {{10, 0, 0}};
    s.p.calls.clear();
    s.Press(7);
    EXPECT_EQ(s.p.edit.measuring, 0);
    EXPECT_TRUE(s.p.calls.empty());
    EXPECT_EQ(s.p.edit.measurePoints.size(), 1u);
    s.Press(11);
    EXPECT_TRUE(s.p.edit.measurePoints.empty());
    EXPECT_TRUE(s.p.edit.measureEnds.empty());
    s.p.Undo();
    EXPECT_EQ(s.p.edit.selected, piece);
}

TEST(PanelButtons, TheViewButtonsSwitchTheView)
{
    PanelScene s;
    s.Press(1);
    EXPECT_TRUE(s.p.camera.cameraMode == 2 && s.p.camera.topView == 1) << "to the plan view";
    s.Press(1);
    EXPECT_TRUE(s.p.camera.cameraMode == 0 && s.p.camera.topView == 0) << "back to the perspective";
    EXPECT_EQ(s.p.CallsOf("Fire_OnViewModeChanged"),
              (std::vector<std::string>{"Fire_OnViewModeChanged(0)", "Fire_OnViewModeChanged(1)"}));
    struct Case {
        int32_t id;
        int32_t mode;
    } cases[] = {{101, 0}, {102, 2}, {103, 1}};
    for (const Case& c : cases) {
        s.Press(c.id);
        EXPECT_EQ(s.p.view.viewMode, c.mode) << c.id;
    }
}

TEST(PanelButtons, HomePutsTheCameraOfTheViewShowingHome)
{
    PanelScene s;
    s.p.view.homeCameraPosition = {10, 150, -300};
    s.p.view.homeCameraRotation = {0, 90, 0};
    s.p.view.homeOrbitCenter = {1, 2, 3};
    s.p.view.homeOrbitDistance = 400;
    s.p.nav.walkthroughmode = 5;
    s.Press(6);
    EXPECT_TRUE(camera_scene::SameMatrix(s.p.camera.cameraMatrix, camera_scene::CameraAt({0, 90, 0}, {10, 150, -300})));
    _D3DMATRIX view;
    InvertMatrix(view, s.p.camera.cameraMatrix);
    EXPECT_TRUE(camera_scene::SameMatrix(s.p.camera.viewMatrix, view)) << "the view follows";
    EXPECT_FLOAT_EQ(s.p.view.orbitDistance, 400);
    EXPECT_FLOAT_EQ(s.p.view.orbitCenter.z, 3);

    // With the guide on the camera looks slightly down from half a storey higher.
    s.p.display.guideShown = 1;
    s.Press(6);
    EXPECT_FLOAT_EQ(s.p.camera.cameraPosition.y, 200);
    EXPECT_FLOAT_EQ(s.p.camera.cameraRotation.x, -5);

    // In the plan view the kept perspective camera goes home and the plan zooms to 1.
    s.p.display.guideShown = 0;
    s.p.camera.cameraMode = 2;
    s.p.camera.topView = 1;
    s.p.view.topZoom = 3;
    s.p.camera.savedCameraMatrix = _D3DMATRIX{};
    s.Press(6);
    EXPECT_FLOAT_EQ(s.p.camera.savedCameraMatrix._42, 150);
    EXPECT_FLOAT_EQ(s.p.view.topZoom, 1);
    EXPECT_EQ(s.p.camera.cameraMode, 2);
}

// The layout names the ids; an id without a command, or a disabled button's, still takes the press and does nothing.
TEST(PanelButtons, IdsWithoutACommandDoNothing)
{
    for (const int32_t id : {14, 100, 104, INT_MAX}) {
        PanelScene s;
        s.Press(id);
        EXPECT_TRUE(s.p.calls.empty()) << id;
        EXPECT_EQ(s.p.input.leftDown, 0) << id;
        EXPECT_STREQ(s.p.host.pendingAction, "") << id;
        EXPECT_EQ(s.p.draw.redrawRequest, 0) << id;
        EXPECT_EQ(s.p.controlPanel.GetState(id), 1) << id << ": the panel still turns it on";
    }
    PanelScene s;
    s.p.controlPanel.SetEnabled(5, false);
    s.Press(5);
    EXPECT_EQ(s.p.display.gridShown, 0) << "a disabled button";
    EXPECT_TRUE(s.p.calls.empty());
    EXPECT_EQ(s.p.controlPanel.GetState(5), 0);
}

TEST(PanelButtons, InTheUndoRedoModeOnlyUndoAndRedoAnswer)
{
    PanelScene s;
    s.p.edit.urmode = 1;
    s.Press(9);
    s.Press(10);
    s.Press(5);
    EXPECT_EQ(s.p.calls, (std::vector<std::string>{"Fire_OnEventButtonClicked(-8)", "Fire_OnEventButtonClicked(-9)",
                                                   "Fire_OnOPInURMode()"}));
    EXPECT_EQ(s.p.display.gridShown, 0);
    EXPECT_EQ(s.p.controlPanel.GetState(5), 0) << "the panel is not clicked";
}

TEST(PanelButtons, APressHidesTheOpenTip)
{
    PanelScene s;
    s.p.host.tipHandle = s.p.ShowTip(tagRECT{0, 0, 1, 1}, "tip");
    s.Press(9);
    EXPECT_EQ(s.p.CallsOf("HideTip"), std::vector<std::string>{"HideTip(tip)"});
    EXPECT_EQ(s.p.host.tipHandle, nullptr);
}

} // namespace
