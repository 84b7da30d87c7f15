// The wheel (the browser's and the page's), the keys and the hot keys: what each leaves for the navigation step,
// what it tells the page and what it switches.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Cursor.h"
#include "FakeThreeDLib.h"
#include "PluginWindow.h"
#include "SceneObject.h"
#include "SystemInfo.h"
#include "TestPlayer.h"

namespace
{

unsigned Wheel(int delta, unsigned buttons = 0)
{
    return (static_cast<uint32_t>(delta) << 16) | buttons;
}

long Packed(int x, int y)
{
    return long((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF));
}

// The system version the player reads, as a file of the host's form.
class SystemVersion
{
public:
    explicit SystemVersion(const char* version)
    {
        std::ofstream(path) << "VERSION_ID=\"" << version << "\"\n";
        SetSystemVersionFile(path);
    }
    ~SystemVersion()
    {
        SetSystemVersionFile("");
        std::remove(path.c_str());
    }

private:
    std::string path = testing::TempDir() + "WheelKeysTest.os-release";
};

TEST(Wheel, EachEventIsOneStepWhateverItsSizeAndTheNewerSystemsTurnItRound)
{
    struct Case {
        const char* system;
        int delta;
        int ticks;
    } cases[] = {{"10.6.8", 3, 120},  {"10.6.8", 120, 120},  {"10.6.8", -3, -120},
                 {"10.7.0", 3, -120}, {"10.7.0", -500, 120}, {"11.0.1", 1, -120}};
    for (const Case& c : cases) {
        SystemVersion version(c.system);
        TestPlayer p;
        p.input.wheelTicks = 240;
        p.OnMouseWheel(0, Wheel(c.delta, 0x04), Packed(30, -2));
        EXPECT_EQ(p.input.wheelTicks, 240 + c.ticks) << c.system << " " << c.delta;
        // The page hears the delta as the browser gave it, with the buttons and the signed position.
        EXPECT_EQ(p.CallsOf("Fire_OnMouseWheel"),
                  std::vector<std::string>{"Fire_OnMouseWheel(4," + std::to_string(c.delta) + ",30,-2)"})
            << c.system << " " << c.delta;
    }
}

TEST(Wheel, NothingTurnsInTheUndoRedoModeOrForAZeroDelta)
{
    TestPlayer p;
    p.input.wheelTicks = 360;
    p.OnMouseWheel(0, Wheel(0), 0);
    EXPECT_EQ(p.input.wheelTicks, 0);
    EXPECT_TRUE(p.calls.empty());
    p.input.wheelTicks = 360;
    p.edit.urmode = 1;
    p.OnMouseWheel(0, Wheel(120), 0);
    EXPECT_EQ(p.input.wheelTicks, 0);
    EXPECT_EQ(p.calls, std::vector<std::string>{"Fire_OnOPInURMode()"});
}

TEST(Wheel, WhileObjectsAreEditedItZoomsOnlyWhereTheSelectionAllows)
{
    SystemVersion version("10.6.8");
    struct Case {
        const char* name;
        bool plan, clickMode, selected;
        int ticks;
        bool deselected;
    } cases[] = {
        {"perspective", false, false, true, 0, false},
        {"perspective, click mode", false, true, true, 120, true},
        {"plan with a selection", true, true, true, 0, false},
        {"plan without a selection", true, false, false, 120, false},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.objects.ReAllocate(1);
        kubModel* piece = p.objects.AddModel(0, 0);
        p.operations.enabled = true;
        p.edit.selected = c.selected ? piece : nullptr;
        p.editing.translationmode = p.editing.prevTranslationMode = 1;
        p.editing.clickmodechange = c.clickMode;
        p.camera.cameraMode = p.camera.topView = c.plan ? 2 : 0;
        p.OnMouseWheel(0, Wheel(40), 0);
        EXPECT_EQ(p.input.wheelTicks, c.ticks) << c.name;
        EXPECT_EQ(p.CallsOf("Fire_OnMouseWheel").size(), 1u) << c.name;
        EXPECT_EQ(p.CallsOf("Fire_OnDeselect").size(), c.deselected ? 1u : 0u) << c.name;
        if (c.deselected) {
            EXPECT_EQ(p.edit.selected, nullptr) << c.name;
            EXPECT_EQ(p.editing.translationmode, 0) << c.name;
            EXPECT_EQ(p.editing.prevTranslationMode, 0) << c.name;
            // The deselection waits in the open step: the next gesture's closing keeps it.
            EXPECT_EQ(p.operations.isenable() & 1, 0) << c.name;
            p.operations.pushoperation();
            EXPECT_EQ(p.operations.isenable() & 1, 1) << c.name;
        } else {
            EXPECT_EQ(p.edit.selected, c.selected ? piece : nullptr) << c.name;
        }
    }
}

TEST(Wheel, ThePagesWheelCountsOnlyOverTheViewAndOnlyUntilTheBrowserSendsItsOwn)
{
    SystemVersion version("10.6.8");
    PluginWindow window;
    window.width = 200;
    window.height = 100;
    struct Case {
        int mouseX, mouseY;
        int answer;
    } cases[] = {{0, 50, 0}, {1, 50, 1}, {199, 99, 1}, {200, 50, 0}, {50, 0, 0}, {50, 100, 0}, {-5, -5, 0}};
    for (const Case& c : cases) {
        TestPlayer p;
        p.host.window = &window;
        SetPointerPosition(c.mouseX, c.mouseY);
        EXPECT_EQ(p.NotifyMouseWheel(-7, 12, 3), c.answer) << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(p.input.wheelTicks, c.answer ? 120 : 0) << c.mouseX << "," << c.mouseY;
        // The page's own position goes with the event, not the mouse's.
        EXPECT_EQ(p.CallsOf("Fire_OnMouseWheel"),
                  c.answer ? std::vector<std::string>{"Fire_OnMouseWheel(0,3,-7,12)"} : std::vector<std::string>{})
            << c.mouseX << "," << c.mouseY;
    }
    TestPlayer p;
    p.host.window = &window;
    p.input.wheelNotified = 1;
    SetPointerPosition(10, 10);
    EXPECT_EQ(p.NotifyMouseWheel(10, 10, 3), 1);
    EXPECT_EQ(p.input.wheelTicks, 0);
    EXPECT_TRUE(p.calls.empty());
}

TEST(Keys, KeysTellThePageAndEscapeLeavesFullScreen)
{
    for (const int fullScreen : {0, 1}) {
        TestPlayer p;
        p.host.fullScreen = fullScreen;
        p.OnKeyDown(0, 27, 0);
        p.OnKeyDown(0, 0x41, 1 | 2);
        p.OnKeyUp(0, 0x41, 4);
        p.OnKeyDown(0, unsigned(-1), 0);
        std::vector<std::string> expected = {"Fire_OnKeyDown(27,0)", "Fire_OnKeyDown(65,3)", "Fire_OnKeyUp(65,4)",
                                             "Fire_OnKeyDown(-1,0)"};
        if (fullScreen) expected.insert(expected.begin(), "FullScreenMode(0,0,0)");
        EXPECT_EQ(p.calls, expected) << fullScreen;
        EXPECT_EQ(p.host.fullScreen, 0);
    }
}

// The identifiers as the Mac player registers them.
void MacHotKeys(CQenPlyr& p)
{
    p.input.hotKeyIncGamma = 1;
    p.input.hotKeyDecGamma = 2;
    p.input.hotKeyConfigure = 3;
    p.input.hotKeyHome = 4;
    p.input.hotKeyLayout = 5;
    p.input.hotKeyPlay = 6;
    p.input.hotKeyStereo = 7;
}

TEST(HotKeys, GammaSettingsAndTheLayoutMap)
{
    TestPlayer p;
    MacHotKeys(p);
    auto* fake = new FakeThreeDLib;
    p.renderer = fake;
    p.OnHotKey(0, 2, 0);
    p.OnHotKey(0, 1, 0);
    EXPECT_EQ(fake->CallsOf("setGamma").size(), 2u);
    p.OnHotKey(0, 3, 0);
    int dialog = 0;
    p.host.configWindow = &dialog;
    p.OnHotKey(0, 3, 0);
    EXPECT_EQ(p.CallsOf("Configure").size(), 1u) << "not while the settings dialog is open";
    p.display.renderinghint = 0x81;
    p.OnHotKey(0, 5, 0);
    EXPECT_EQ(p.display.renderinghint, 0x01u);
    p.OnHotKey(0, 5, 0);
    EXPECT_EQ(p.display.renderinghint, 0x81u);
    p.calls.clear();
    fake->calls.clear();
    for (const unsigned other : {0u, 8u, 0xFFFFu})
        p.OnHotKey(0, other, 0);
    EXPECT_TRUE(p.calls.empty());
    EXPECT_TRUE(fake->calls.empty());
}

TEST(HotKeys, TheHomeKeyPutsTheCameraHome)
{
    TestPlayer p;
    MacHotKeys(p);
    p.view.homeCameraPosition = {10, 150, -300};
    p.camera.cameraPosition = {0, 0, 0};
    p.OnHotKey(0, 4, 0);
    EXPECT_FLOAT_EQ(p.camera.cameraPosition.z, -300);
    EXPECT_FLOAT_EQ(p.camera.viewMatrix._43, 300) << "the view follows";
}

TEST(HotKeys, TheStereoKeyCyclesThroughTheModesTheDisplayOffers)
{
    struct Case {
        int from, quad, to;
    } cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 0}, {2, 1, 3}, {3, 1, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        TestPlayer p;
        MacHotKeys(p);
        p.display.stereomode = c.from;
        p.display.quadBuffer = c.quad;
        p.OnHotKey(0, 7, 0);
        EXPECT_EQ(p.display.stereomode, c.to) << c.from << " quad " << c.quad;
    }
}

TEST(HotKeys, TheAnimationKeyPausesWhatPlaysOrStartsTheScenesGroup)
{
    TestPlayer p;
    MacHotKeys(p);
    p.scene.animGroups.resize(2);
    p.scene.animGroups[1].elements.resize(1);
    p.anim.hotKeyGroup = 1;
    p.OnHotKey(0, 6, 0);
    ASSERT_NE(p.playlist.First(), nullptr);
    EXPECT_EQ(p.playlist.First()->groupIndex, 1) << "nothing played: the group starts";
    EXPECT_EQ(p.draw.redrawRequest, 1);
    p.OnHotKey(0, 6, 0);
    EXPECT_EQ(p.anim.paused, 1);
    p.OnHotKey(0, 6, 0);
    EXPECT_EQ(p.anim.paused, 0);
    // An ended group plays no more: the key starts the group again.
    p.scene.animGroups[1].ended = 1;
    p.anim.paused = 0;
    p.OnHotKey(0, 6, 0);
    EXPECT_EQ(p.anim.paused, 0);
    // With no group of its own the key asks for none, which starts nothing.
    TestPlayer q;
    MacHotKeys(q);
    q.OnHotKey(0, 6, 0);
    EXPECT_TRUE(q.playlist.IsEmpty());
    EXPECT_EQ(q.draw.redrawRequest, 1);
}

} // namespace
