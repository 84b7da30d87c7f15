// The periodic tick with a virtual clock: hover timing, the end of a blink, the walk to a double-clicked point, a
// reload that waits for the download slot, the load event, the deferred tasks around the double-click time, the
// frame step and the page's visibility.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Attribute.h"
#include "Cursor.h"
#include "LoadTestPlayer.h"
#include "SceneObject.h"

namespace
{

using namespace kubwriter;

struct Ticker : WebPageRig {
    Ticker() : WebPageRig("http://example.test/", 5000000)
    {
        served.Write("plain.kub", MinimalScene().File());
        served.Write("other.kub", MinimalScene().File());
    }
    // One tick; answers the frame call it ended with.
    std::string Tick()
    {
        player.calls.clear();
        player.OnTimer(0, 0, 0);
        browser.Pump();
        clock.Advance(33000);
        const std::vector<std::string> frames = player.CallsOf("DrawHwnd");
        return frames.empty() ? "" : frames.back();
    }
    bool Called(const std::string& call) const
    {
        for (const std::string& c : player.calls)
            if (c == call) return true;
        return false;
    }
};

} // namespace

// ---- Hover ----

TEST(PlayerTick, TheHoverTimeCountsQuietTicksAfterTheLastMove)
{
    Ticker t;
    t.player.scene.sceneLoaded = 1;
    t.player.pad.gamepad = 1; // with a pad, the sixth quiet tick aims at the view centre and redraws
    SetPointerPosition(10, 20);
    std::vector<int> redrawn;
    for (int tick = 0; tick < 340; ++tick) {
        if (tick == 3) SetPointerPosition(11, 20); // the mouse moves
        if (t.Tick() == "DrawHwnd(1,1,1)") redrawn.push_back(tick);
    }
    EXPECT_EQ(redrawn, (std::vector<int>{3 + 6})) << "the sixth tick after the one that saw the move";
    EXPECT_EQ(t.player.input.hoverCount, 331) << "rests at 330/331";

    // A shown tip goes at the 330th tick after the move, with the arrow cursor.
    Ticker u;
    u.player.scene.sceneLoaded = 1;
    SetPointerPosition(5, 0);
    u.Tick(); // sees the position
    for (int tick = 1; tick < 330; ++tick) {
        u.Tick();
        if (tick == 100) u.player.host.tipHandle = &u.player.tipToken;
    }
    EXPECT_TRUE(u.player.host.tipHandle != nullptr);
    u.Tick();
    EXPECT_TRUE(u.Called("HideTip(tip)"));
    EXPECT_TRUE(u.Called("SetCursorImage(3)"));
    EXPECT_EQ(u.player.host.tipHandle, nullptr);
}

TEST(PlayerTick, AGamePadWalkingStraightOnKeepsTheHoverCount)
{
    Ticker t;
    t.player.scene.sceneLoaded = 1;
    t.player.pad.gamepad = 1;
    for (int tick = 0; tick < 4; ++tick)
        t.Tick();
    const int rested = t.player.input.hoverCount;
    t.player.camera.cameraPosition.z += 5; // forward only
    t.Tick();
    EXPECT_EQ(t.player.input.hoverCount, rested + 1);
    t.player.camera.cameraPosition.z += 5; // forward and turning
    t.player.camera.cameraRotation.y += 10;
    t.Tick();
    EXPECT_EQ(t.player.input.hoverCount, 1);
    // The wheel restarts it every tick it turns (the navigation step takes each turn).
    t.player.input.wheelTicks = 2;
    t.Tick();
    t.player.input.wheelTicks = 2;
    t.Tick();
    EXPECT_EQ(t.player.input.hoverCount, 1);
}

TEST(PlayerTick, AHiddenElementOrAnUnloadedSceneShowsNoTipAndCountsNothing)
{
    Ticker t;
    t.player.scene.sceneLoaded = 1;
    t.browser.visibility = "Hidden";
    for (int tick = 0; tick < 10; ++tick)
        t.Tick();
    EXPECT_EQ(t.player.input.hoverCount, 0);
    EXPECT_EQ(t.browser.visibilityReads, 10) << "the style is read at every tick while a scene is loaded";
    t.player.scene.sceneLoaded = 0;
    t.browser.visibility = "visible";
    t.Tick();
    EXPECT_EQ(t.player.input.hoverCount, 0);
    EXPECT_EQ(t.browser.visibilityReads, 10);
}

TEST(PlayerTick, ThePagesVisibilityIsReadFromTheElementsStyle)
{
    struct Case {
        const char* visibility;
        bool readable;
        int visible;
    };
    const Case cases[] = {
        {"hidden", true, 0},  {"HIDDEN", true, 0}, {"hiddenish", true, 0}, {"hidde", true, 1},
        {"visible", true, 1}, {"", true, 1},       {"hidden", false, 1},
    };
    for (const Case& c : cases) {
        Ticker t;
        t.browser.visibility = c.visibility;
        t.browser.visibilityReadable = c.readable;
        EXPECT_EQ(t.player.CheckWindowVisible(), c.visible) << c.visibility << " " << c.readable;
    }
    Ticker t;
    t.player.SetBrowser(nullptr);
    EXPECT_EQ(t.player.CheckWindowVisible(), 1);
}

// ---- Blink and walk ----

TEST(PlayerTick, ABlinkEndsAtItsThirtiethTick)
{
    Ticker t;
    t.player.objects.ReAllocate(2);
    kubModel* model = t.player.objects.AddModel(0, 0);
    ASSERT_TRUE(model);
    model->Create(2, 0, nullptr);
    model->attributes[0].blink = model->attributes[1].blink = 1;
    t.player.overlay.blinkCounter = 0;
    for (int tick = 1; tick < 30; ++tick) {
        EXPECT_EQ(t.Tick(), "DrawHwnd(1,1,1)") << tick;
        EXPECT_EQ(model->attributes[0].blink, 1) << tick;
    }
    EXPECT_EQ(t.Tick(), "DrawHwnd(1,1,1)");
    EXPECT_EQ(model->attributes[0].blink, 0);
    EXPECT_EQ(model->attributes[1].blink, 0);
    EXPECT_EQ(t.player.overlay.blinkCounter, -1);
    EXPECT_EQ(t.Tick(), "DrawHwnd(0,1,1)");
}

TEST(PlayerTick, TheWalkCoversTheRemainingWayInTenEqualSteps)
{
    Ticker t;
    t.player.view.viewMode = 1;
    t.player.camera.cameraMatrix = IDENTITYMATRIX; // looking along +z
    t.player.camera.cameraPosition = {0, 150, 0};
    t.player.camera.walkTarget = {1000, 0, 500};
    t.player.camera.walkStep = 0;
    EXPECT_EQ(t.Tick(), "DrawHwnd(1,1,1)");
    EXPECT_EQ(t.player.camera.walkStep, 1);
    // The camera stops 200 units short of the point, along its own view: at (1000, 150, 300).
    for (int step = 1; step <= 10; ++step) {
        EXPECT_EQ(t.Tick(), "DrawHwnd(1,1,1)");
        EXPECT_NEAR(t.player.camera.cameraPosition.x, 100.0f * step, 1e-3f) << step;
        EXPECT_NEAR(t.player.camera.cameraPosition.z, 30.0f * step, 1e-3f) << step;
        EXPECT_FLOAT_EQ(t.player.camera.cameraPosition.y, 150.0f);
        EXPECT_NEAR(t.player.camera.viewMatrix._41, -t.player.camera.cameraPosition.x, 1e-3f)
            << "the view follows the camera";
    }
    EXPECT_EQ(t.player.camera.walkStep, 11);
    EXPECT_EQ(t.Tick(), "DrawHwnd(1,1,1)") << "one more redraw after the last step";
    EXPECT_EQ(t.player.camera.walkStep, -1);
    EXPECT_EQ(t.Tick(), "DrawHwnd(0,1,1)");
}

TEST(PlayerTick, TheOrbitWalkMovesTheCentreAndClosesIn)
{
    Ticker t;
    t.player.view.viewMode = 2;
    t.player.view.orbitCenter = {0, 0, 0};
    t.player.camera.cameraPosition = {0, 0, -1000};
    t.player.view.orbitDistance = 1000;
    t.player.camera.walkTarget = {500, 0, 0};
    t.player.camera.walkStep = 1;
    t.Tick();
    EXPECT_NEAR(t.player.view.orbitCenter.x, 50.0f, 1e-3f);
    EXPECT_NEAR(t.player.view.orbitDistance, 920.0f, 1e-3f);
    for (int step = 2; step <= 10; ++step)
        t.Tick();
    EXPECT_NEAR(t.player.view.orbitCenter.x, 500.0f, 1e-2f);
    EXPECT_NEAR(t.player.view.orbitDistance, 200.0f, 1e-2f);
    EXPECT_NEAR(t.player.camera.cameraPosition.z, -200.0f, 1e-2f);
    EXPECT_NEAR(t.player.camera.cameraMatrix._43, -200.0f, 1e-2f);
}

// ---- Reload and load event ----

TEST(PlayerTick, AReloadWaitsForTheDownloadSlotToBeFree)
{
    Ticker t;
    t.browser.SetAnswer("http://example.test/plain.kub", FakeBrowser::Answer::Hold);
    t.player.Filename("plain.kub");
    t.player.Reload("other.kub");
    for (int tick = 0; tick < 3; ++tick)
        t.Tick();
    EXPECT_TRUE(t.player.load.reloadPending);
    EXPECT_EQ(t.browser.RequestedUrls(), std::vector<std::string>{"http://example.test/plain.kub"});

    t.browser.Release("http://example.test/plain.kub");
    t.browser.Pump();
    t.Tick(); // the completion step takes the file; the slot is free after it
    EXPECT_TRUE(t.player.load.reloadPending);
    t.Tick(); // the first tick that finds the slot free carries out the reload
    EXPECT_FALSE(t.player.load.reloadPending);
    EXPECT_EQ(t.browser.RequestedUrls(),
              (std::vector<std::string>{"http://example.test/plain.kub", "http://example.test/other.kub"}));
    EXPECT_TRUE(t.player.load.reloadUrl.empty());
}

TEST(PlayerTick, TheLoadEventGoesOutOnceWithTheConversionState)
{
    Ticker t;
    t.player.scene.onLoadPending = 1;
    t.player.plan.madoriConverted = 2;
    t.Tick();
    EXPECT_EQ(t.player.CallsOf("Fire_OnLoad").size(), 1u);
    EXPECT_TRUE(t.Called("Fire_OnMadoriConverted(2)"));
    t.Tick();
    EXPECT_TRUE(t.player.CallsOf("Fire_OnLoad").empty());
}

// ---- Deferred tasks ----

TEST(PlayerTick, TasksThatADoubleClickMayCancelWaitForTheDoubleClickTimeAcrossTheClockWrap)
{
    struct Case {
        const char* task;
        bool fullRedraw;
    };
    const Case cases[] = {
        {"Fire_OnReqTransModeChange", true},
        {"DeselSngClick3D", true},
        {"ProcessGrouping", true},
        {"FireAttribute", false},
    };
    for (const Case& c : cases) {
        Ticker t;
        // 100 ms before the millisecond count wraps.
        t.clock.now = (uint64_t{0xFFFFFFFFu} - 99) * 1000;
        t.player.editing.translationmode = t.player.editing.prevTranslationMode = 1;
        kubObject selection;
        t.player.edit.selected = &selection;
        t.player.edit.groupingmode = 1;
        t.player.input.pressTime = t.player.GetTicks();
        CopyToSlot(t.player.host.pendingAction, kPendingActionSize, c.task);

        t.clock.now += 400 * 1000; // past the wrap, 400 ms after the press
        t.player.OnTimer(0, 0, 0);
        EXPECT_STREQ(t.player.host.pendingAction, c.task) << c.task;
        t.clock.now += 100 * 1000; // exactly the double-click time: not yet past it
        t.player.OnTimer(0, 0, 0);
        EXPECT_STREQ(t.player.host.pendingAction, c.task) << c.task;
        t.clock.now += 1000;
        t.player.calls.clear();
        t.player.OnTimer(0, 0, 0);
        EXPECT_STREQ(t.player.host.pendingAction, "") << c.task;
        EXPECT_EQ(t.player.CallsOf("DrawHwnd").back(), c.fullRedraw ? "DrawHwnd(1,1,1)" : "DrawHwnd(0,1,1)") << c.task;
        const std::string task = c.task;
        if (task == "Fire_OnReqTransModeChange") {
            EXPECT_EQ(t.player.editing.translationmode, 0);
            EXPECT_EQ(t.player.editing.prevTranslationMode, 0);
        }
        if (task == "DeselSngClick3D") {
            EXPECT_EQ(t.player.edit.selected, nullptr);
            EXPECT_TRUE(t.Called("Fire_OnDeselect()"));
            EXPECT_EQ(t.player.editing.translationmode, 1) << "clickmodechange is off";
        }
        if (task == "ProcessGrouping") {
            EXPECT_EQ(t.player.edit.groupingmode, 0) << "nothing pickable ends grouping";
            EXPECT_TRUE(t.Called("Fire_OnGroupingModeEnd()"));
        }
    }
}

TEST(PlayerTick, ADeselectionWhileAButtonIsHeldIsDroppedWithItsTask)
{
    Ticker t;
    kubObject selection;
    t.player.edit.selected = &selection;
    t.player.input.leftDown = 1;
    t.player.input.pressTime = t.player.GetTicks();
    CopyToSlot(t.player.host.pendingAction, kPendingActionSize, "DeselSngClick3D");
    t.clock.Advance(600 * 1000);
    EXPECT_EQ(t.Tick(), "DrawHwnd(0,1,1)");
    EXPECT_STREQ(t.player.host.pendingAction, "");
    EXPECT_EQ(t.player.edit.selected, &selection);
    EXPECT_FALSE(t.Called("Fire_OnDeselect()"));
}

TEST(PlayerTick, ImmediateTasksRunAtOnceAndUnknownNamesStay)
{
    struct Case {
        const char* task;
        const char* call;  // recorded when it ran; "" for none
        const char* after; // the pending action the task leaves
    };
    const Case cases[] = {
        {"OnInitialized", "Fire_OnInitialized()", ""},
        {"OnCaptureButtonClicked", "Fire_OnCaptureButtonClicked()", ""},
        {"OnPrintButtonClicked", "Fire_OnPrintButtonClicked()", "PrintFormProc"},
        {"LoadOrvLocalProc", "", ""},
        {"SaveOrvLocalProc", "", ""},
        {"PrintFormProc", "", ""},
    };
    for (const Case& c : cases) {
        Ticker t;
        t.player.input.pressTime = t.player.GetTicks(); // a fresh press does not hold these back
        CopyToSlot(t.player.host.pendingAction, kPendingActionSize, c.task);
        t.Tick();
        EXPECT_STREQ(t.player.host.pendingAction, c.after) << c.task; // a print waits for the next tick
        if (*c.call) {
            EXPECT_TRUE(t.Called(c.call)) << c.task;
        }
    }
    Ticker t;
    CopyToSlot(t.player.host.pendingAction, kPendingActionSize, "AttrSelected");
    t.player.scene.onLoadPending = 1;
    t.clock.Advance(10000000);
    t.Tick();
    EXPECT_STREQ(t.player.host.pendingAction, "AttrSelected");
    EXPECT_TRUE(t.Called("Fire_OnLoad()")) << "an unknown task blocks nothing";
}

// ---- Frame step ----

TEST(PlayerTick, TheFrameStepDrawsWhatChangedOnlyOnceInitialised)
{
    Ticker t;
    EXPECT_EQ(t.Tick(), "DrawHwnd(0,1,1)");
    t.player.draw.redrawRequest = 1;
    EXPECT_EQ(t.Tick(), "DrawHwnd(1,1,1)");
    EXPECT_EQ(t.player.draw.redrawRequest, 0) << "the frame takes the request";
    t.player.host.initialized = 0;
    EXPECT_EQ(t.Tick(), "");
    EXPECT_EQ(t.player.OnIdle(0, 0, 0), 0);
}
