// The mouse handlers: which presses start which gesture, which clicks are queued for the tick and which a double
// click cancels, the modes that keep the mouse to the page (mouse modes, undo-redo mode), walk-through mode 3's
// buttons and the plan view's measuring.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NavigationScene.h"

using namespace navigation_scene;

namespace
{

constexpr unsigned kLeft = 0x01, kRight = 0x02;

long Packed(int x, int y)
{
    return long((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF));
}

std::string Pending(const CQenPlyr& p)
{
    return std::string(p.host.pendingAction, strnlen(p.host.pendingAction, sizeof p.host.pendingAction));
}

void Press(CQenPlyr& p, int x, int y, unsigned flags = kLeft)
{
    PointAt(x, y);
    p.OnLButtonDown(0, flags, Packed(x, y));
}

void Release(CQenPlyr& p, int x, int y)
{
    PointAt(x, y);
    p.OnLButtonUp(0, 0, 0);
}

TEST(MouseInput, ANavigationClickIsQueuedOnlyWithinFourPixels)
{
    struct Case {
        int dx, dy;
        bool queued;
    } cases[] = {{0, 0, true}, {4, -4, true}, {5, 0, false}, {0, -5, false}};
    for (const Case& c : cases) {
        Scene s;
        Press(s.p, 100, 100);
        EXPECT_EQ(s.p.input.leftDown, 1);
        EXPECT_TRUE(Called(s.p, "SetCapture()"));
        EXPECT_TRUE(Called(s.p, "Fire_OnMouseDown(1,100,100)"));
        Release(s.p, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(s.p.input.leftDown, 0);
        EXPECT_TRUE(Called(s.p, "ReleaseCapture()"));
        EXPECT_EQ(Pending(s.p), c.queued ? "FireAttribute" : "") << c.dx << "," << c.dy;
        if (c.queued) {
            EXPECT_EQ(s.p.input.pressTime, s.p.GetTicks());
        }
    }
}

TEST(MouseInput, TheTickRunsAQueuedClickOnlyAfterTheDoubleClickTime)
{
    Scene s;
    Press(s.p, 100, 100);
    Release(s.p, 100, 100);
    s.clock.Advance(uint64_t(s.p.GetDblClickInterval()) * 1000);
    s.p.OnTimer(0, 0, 0);
    EXPECT_EQ(Pending(s.p), "FireAttribute");
    s.clock.Advance(1000);
    s.p.OnTimer(0, 0, 0);
    EXPECT_EQ(Pending(s.p), "");
}

TEST(MouseInput, ADoubleClickCancelsTheQueuedClickAndItsReleaseDoesNothingElse)
{
    Scene s;
    Press(s.p, 100, 100);
    Release(s.p, 100, 100);
    ASSERT_EQ(Pending(s.p), "FireAttribute");
    s.p.OnLButtonDblClick(0, kLeft, Packed(100, 100));
    EXPECT_EQ(Pending(s.p), "");
    EXPECT_EQ(s.p.input.doubleClicked, 1);
    s.p.calls.clear();
    Release(s.p, 100, 100);
    EXPECT_EQ(s.p.input.doubleClicked, 0);
    EXPECT_TRUE(s.p.calls.empty());
    EXPECT_EQ(Pending(s.p), "");
}

TEST(MouseInput, MouseModesKeepThePressToThePage)
{
    for (const int mode : {1, 2, 3}) {
        Scene s;
        s.p.input.mousemode = mode;
        Press(s.p, 100, 100);
        EXPECT_EQ(s.p.input.leftDown, 0) << mode;
        EXPECT_TRUE(Called(s.p, "Fire_OnMouseDown(1,100,100)")) << mode;
        EXPECT_FALSE(Called(s.p, "SetCapture()")) << mode;
        s.p.OnMouseMove(0, 0, 0);
        EXPECT_EQ(s.p.input.hoverRequest, mode < 3 ? 1 : 0) << mode;
        s.p.calls.clear();
        Release(s.p, 100, 100);
        EXPECT_TRUE(s.p.calls.empty()) << mode;
        EXPECT_EQ(Pending(s.p), "") << mode;
    }
}

TEST(MouseInput, TheUndoRedoModeAnswersEveryPressAndChangesNothing)
{
    Scene s;
    s.p.edit.urmode = 1;
    Press(s.p, 100, 100);
    s.p.OnRButtonDown(0, kRight, Packed(100, 100));
    s.p.OnMButtonDown(0, 0x10, Packed(100, 100));
    std::strcpy(s.p.host.pendingAction, "FireAttribute");
    s.p.OnLButtonDblClick(0, kLeft, Packed(100, 100));
    EXPECT_EQ(s.p.CallsOf("Fire_OnOPInURMode").size(), 4u);
    EXPECT_TRUE(s.p.CallsOf("Fire_OnMouseDown").empty());
    EXPECT_EQ(s.p.input.leftDown, 0);
    EXPECT_EQ(s.p.input.rightDown, 0);
    EXPECT_EQ(Pending(s.p), "");
}

TEST(MouseInput, ALeftPressWhileTheRightButtonIsHeldIsIgnored)
{
    Scene s;
    s.p.nav.walkthroughmode = 4;
    PointAt(50, 50);
    s.p.OnRButtonDown(0, kRight, Packed(50, 50));
    EXPECT_EQ(s.p.input.rightDown, 1);
    s.p.calls.clear();
    Press(s.p, 100, 100, kLeft | kRight);
    EXPECT_EQ(s.p.input.leftDown, 0);
    EXPECT_TRUE(s.p.calls.empty());
    s.p.OnRButtonUp(0, 0, 0);
    EXPECT_EQ(s.p.input.rightDown, 0);
    EXPECT_TRUE(Called(s.p, "ReleaseCapture()"));
}

TEST(MouseInput, WalkModeThreeTurnsTheRightButtonIntoThePitchSelector)
{
    Scene s;
    s.p.nav.walkthroughmode = 3;
    s.p.nav.navigationmode = 0;
    PointAt(100, 100);
    s.p.OnRButtonDown(0, kRight, Packed(100, 100));
    EXPECT_EQ(s.p.nav.navigationmode, 2);
    EXPECT_EQ(s.p.input.leftDown, 1);
    Press(s.p, 100, 100, kLeft | kRight);
    EXPECT_EQ(s.p.nav.navigationmode, 1);
    PointAt(100, 100);
    s.p.OnRButtonUp(0, 0, 0);
    EXPECT_EQ(s.p.nav.navigationmode, 0);
    EXPECT_EQ(s.p.input.leftDown, 0);
}

TEST(MouseInput, AGroupingClickBecomesADragAfterFivePixels)
{
    for (const int move : {4, 5}) {
        Scene s;
        s.p.editing.translationmode = 1;
        s.p.edit.groupingmode = 1;
        Press(s.p, 100, 100);
        EXPECT_EQ(Pending(s.p), "ProcessGrouping");
        PointAt(100 + move, 100);
        s.p.OnMouseMove(0, 0, 0);
        EXPECT_EQ(Pending(s.p), move < 5 ? "ProcessGrouping" : "") << move;
    }
}

TEST(MouseInput, TheRightButtonTakesBackTheLastMeasuredSegment)
{
    Scene s;
    s.p.camera.cameraMode = 2;
    s.p.camera.topView = 1;
    s.p.edit.measuring = 1;
    s.p.edit.measurePoints = {{0, 0, 0}, {10, 0, 0}};
    s.p.edit.measureEnds = {{5, 0, 0}, {20, 0, 0}};
    s.p.OnRButtonDown(0, kRight, Packed(10, 10));
    ASSERT_EQ(s.p.edit.measurePoints.size(), 1u);
    EXPECT_EQ(s.p.edit.measureEnds.size(), 1u);
    EXPECT_EQ(s.p.edit.measureEnds[0].x, 5);
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
    s.p.OnRButtonDown(0, kRight, Packed(10, 10));
    s.p.OnRButtonDown(0, kRight, Packed(10, 10));
    EXPECT_TRUE(s.p.edit.measurePoints.empty());
}

TEST(MouseInput, BeforeInitialisationNothingHappens)
{
    Scene s;
    s.p.host.initialized = 0;
    Press(s.p, 100, 100);
    s.p.OnRButtonDown(0, kRight, Packed(1, 1));
    s.p.OnMButtonDown(0, 0x10, Packed(1, 1));
    s.p.OnMouseMove(0, 0, 0);
    EXPECT_TRUE(s.p.calls.empty());
    EXPECT_EQ(s.p.input.leftDown, 0);
}

TEST(MouseInput, TheMouseIsReadInViewPixelsFromTheViewsOrigin)
{
    Scene s;
    s.p.input.mouseOriginX = 40;
    s.p.input.mouseOriginY = 60;
    SetPointerPosition(140, 260);
    int x = 0, y = 0;
    s.p.GetMouseCoords(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(s.p.GetDblClickInterval(), 500);
}

} // namespace
