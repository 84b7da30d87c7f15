// The control panel's own rules: which pages show, which button an id reaches, states, tips and hit testing.
// Button rectangles are set by hand here as a draw would leave them; placement is tested with OpenGL elsewhere.
#include "Bundle.h"
#include "ControlPanel.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace
{

ControlPanelItem Button(int32_t id, int32_t type, ControlPanelItem::Rect at = {})
{
    ControlPanelItem b;
    b.id = id;
    b.type = type;
    b.clientRect = at;
    return b;
}

ControlPanelPage Page(const char* desc, std::initializer_list<ControlPanelItem> buttons)
{
    ControlPanelPage p;
    p.desc = desc;
    p.buttons = buttons;
    return p;
}

// The panel options the player sets, as one row of a table.
struct Settings {
    bool undo, backdrop, overview;
    int32_t version, supported, threshold;
};

void Apply(ControlPanel& panel, const Settings& s)
{
    panel.SetUseUndoRedo(s.undo);
    panel.SetUseBackDropUI(s.backdrop);
    panel.SetUseOverview(s.overview);
    panel.SetVersion(s.version);
    panel.SetSupportedViewMode(s.supported);
    panel.SetShowCtrlThresh(s.threshold);
}

// ---- Page gating --------------------------------------------------------------------------------------------------

TEST(ControlPanelPages, GatingByNameAndSettings)
{
    struct Case {
        const char* what;
        const char* desc;
        Settings settings;
        int32_t width;
        bool shows;
    } cases[] = {
        {"ordinary page at the default threshold", "main", {false, false, false, -1, 7, 0}, 640, true},
        {"ordinary page before the size is known", "main", {false, false, false, -1, 7, 0}, 0, true},
        {"threshold at the width", "main", {false, false, false, -1, 7, 640}, 640, true},
        {"threshold above the width", "main", {false, false, false, -1, 7, 641}, 640, false},
        {"threshold -1 hides ordinary pages", "main", {false, false, false, -1, 7, -1}, 640, false},
        {"threshold -1 keeps nooverview", "nooverview", {false, false, false, -1, 7, -1}, 640, true},
        {"threshold above the width keeps overview", "overview", {false, false, true, -1, 7, 9999}, 640, true},
        {"undoredo without undo use", "undoredo", {false, false, false, -1, 7, 0}, 640, false},
        {"undoredo with undo use", "undoredo", {true, false, false, -1, 7, 0}, 640, true},
        {"undoredo follows the threshold", "undoredo", {true, false, false, -1, 7, -1}, 640, false},
        {"ver2 at version 1", "ver2", {false, false, false, 1, 7, 0}, 640, false},
        {"ver2 at version 2", "ver2", {false, false, false, 2, 7, 0}, 640, true},
        {"bkd without backdrop use", "bkd", {false, false, false, -1, 7, 0}, 640, false},
        {"bkd with backdrop use", "bkd", {false, true, false, -1, 7, 0}, 640, true},
        {"overview without overview use", "overview", {false, false, false, -1, 7, 0}, 640, false},
        {"overview with all modes", "overview", {false, false, true, -1, 7, 0}, 640, true},
        {"overview with plan and walk-through", "overview", {false, false, true, -1, 3, 0}, 640, true},
        {"overview with plan only", "overview", {false, false, true, -1, 1, 0}, 640, false},
        {"overview with overview only", "overview", {false, false, true, -1, 4, 0}, 640, false},
        {"overview with plan and overview", "overview", {false, false, true, -1, 5, 0}, 640, true},
        {"nooverview without overview use", "nooverview", {false, false, false, -1, 7, 0}, 640, true},
        {"nooverview with overview use", "nooverview", {false, false, true, -1, 7, 0}, 640, false},
        {"names compare exactly", "Undoredo", {false, false, false, -1, 7, 0}, 640, true},
        {"a name containing overview ignores the threshold",
         "myoverviewpage",
         {false, false, false, -1, 7, -1},
         640,
         true},
    };
    for (const Case& c : cases) {
        ControlPanel panel;
        Apply(panel, c.settings);
        panel.SetScreenDimension(c.width, 480);
        EXPECT_EQ(panel.CheckPage(Page(c.desc, {})), c.shows) << c.what;
    }
}

TEST(ControlPanelPages, TheShippedLayoutShowsEveryPageByTheSettings)
{
    TextureManager cache;
    cache.resourceFolder = BundleResourcesFolder(nullptr);
    struct Case {
        const char* what;
        Settings settings;
        std::set<int32_t> ids; // the ids a lookup reaches
    } cases[] = {
        {"defaults", {false, false, false, -1, 7, 0}, {1, 2, 3, 4, 5, 6, 8}},
        {"undo and redo", {true, false, false, -1, 7, 0}, {1, 2, 3, 4, 5, 6, 8, 9, 10}},
        {"second version", {false, false, false, 2, 7, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {"backdrop", {false, true, false, -1, 7, 0}, {1, 2, 3, 4, 5, 6, 8, 12, 13}},
        {"overview", {false, false, true, -1, 7, 0}, {2, 3, 4, 5, 6, 8, 101, 102, 103}},
        {"overview unsupported", {false, false, true, -1, 4, 0}, {2, 3, 4, 5, 6, 8}},
        {"threshold above the width", {true, true, false, 2, 7, 641}, {1}},
        {"threshold -1 with overview", {true, true, true, 2, 7, -1}, {101, 102, 103}},
        {"everything", {true, true, true, 2, 7, 640}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 101, 102, 103}},
    };
    for (const Case& c : cases) {
        ControlPanel panel;
        panel.SetTextureManager(&cache);
        panel.CreateControlPanel();
        ASSERT_EQ(panel.pages.size(), 6u) << "the build installs the layout";
        panel.SetScreenDimension(640, 480);
        Apply(panel, c.settings);
        std::set<int32_t> ids;
        for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 101, 102, 103})
            if (panel.GetState(id) != -1) ids.insert(id);
        EXPECT_EQ(ids, c.ids) << c.what;
    }
}

// ---- Lookup by id -------------------------------------------------------------------------------------------------

TEST(ControlPanelButtons, TheFirstButtonOnAShowingPageIsActedOn)
{
    ControlPanel panel;
    panel.SetScreenDimension(640, 480);
    panel.pages = {Page("bkd", {Button(7, ControlPanelItem::Toggle)}),
                   Page("main", {Button(7, ControlPanelItem::Toggle), Button(7, ControlPanelItem::Toggle)}),
                   Page("tools", {Button(7, ControlPanelItem::Toggle)})};
    panel.pages[1].buttons[0].tten = "first";
    panel.SetState(7, 1);
    panel.SetEnabled(7, false);
    EXPECT_EQ(panel.pages[0].buttons[0].state, 0) << "a button on a hidden page is never found";
    EXPECT_EQ(panel.pages[1].buttons[0].state, 1);
    EXPECT_FALSE(panel.pages[1].buttons[0].enabled);
    EXPECT_EQ(panel.pages[1].buttons[1].state, 0) << "the search stops at the first button";
    EXPECT_TRUE(panel.pages[1].buttons[1].enabled);
    EXPECT_EQ(panel.pages[2].buttons[0].state, 0) << "a later page keeps its button";
    EXPECT_EQ(panel.GetTip(7), "first");

    panel.SetUseBackDropUI(true); // the first page now shows and its button is found first
    EXPECT_EQ(panel.GetState(7), 0);
    EXPECT_TRUE(panel.GetEnabled(7));
    panel.SetUseBackDropUI(false);
    EXPECT_EQ(panel.GetState(7), 1);
    EXPECT_FALSE(panel.GetEnabled(7));
}

TEST(ControlPanelButtons, UnknownIdsDoNothingAndAnswerNothing)
{
    ControlPanel panel;
    panel.pages = {Page("main", {Button(5, ControlPanelItem::ThreeState, {1, 2, 3, 4})})};
    panel.pages[0].buttons[0].tten = "grid";
    for (int32_t id : {0, -5, 6, 1000, INT32_MIN, INT32_MAX}) {
        panel.SetState(id, 1);
        panel.SetEnabled(id, false);
        panel.IncState(id);
        EXPECT_EQ(panel.GetState(id), -1) << id;
        EXPECT_FALSE(panel.GetEnabled(id)) << id;
        EXPECT_EQ(panel.GetTip(id), "") << id;
        const ControlPanelItem::Rect r = panel.GetClientRect(id);
        EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) << id;
    }
    const ControlPanelItem& b = panel.pages[0].buttons[0];
    EXPECT_EQ(b.state, 0);
    EXPECT_TRUE(b.enabled);
    EXPECT_EQ(panel.GetClientRect(5).right, 3);
    EXPECT_EQ(panel.GetTip(5), "grid");
}

TEST(ControlPanelButtons, EmptyPanelAnswersNothing)
{
    ControlPanel panel;
    EXPECT_EQ(panel.HitTest(0, 0), 0);
    EXPECT_EQ(panel.Click(0, 0), 0);
    EXPECT_EQ(panel.GetState(1), -1);
}

// ---- States -------------------------------------------------------------------------------------------------------

TEST(ControlPanelButtons, IncStateCyclesByType)
{
    struct Case {
        const char* what;
        int32_t type, start;
        int32_t after[4]; // states after one, two, three and four increments
    } cases[] = {
        {"push stays", ControlPanelItem::Push, 0, {0, 0, 0, 0}},
        {"toggle alternates", ControlPanelItem::Toggle, 0, {1, 0, 1, 0}},
        {"radio alternates and clears nothing else", ControlPanelItem::Radio, 1, {0, 1, 0, 1}},
        {"three-state cycles", ControlPanelItem::ThreeState, 0, {1, 2, 0, 1}},
        {"a toggle set to 2 counts on past it", ControlPanelItem::Toggle, 2, {3, 4, 5, 6}},
        {"a three-state from indeterminate", ControlPanelItem::ThreeState, 2, {0, 1, 2, 0}},
        {"an unknown type stays", 9, 1, {1, 1, 1, 1}},
        {"the largest state does not overflow", ControlPanelItem::Toggle, INT32_MAX, {INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        ControlPanel panel;
        panel.pages = {Page("main", {Button(3, c.type), Button(4, ControlPanelItem::Radio)})};
        panel.pages[0].buttons[0].state = c.start;
        panel.pages[0].buttons[1].state = 1;
        for (int i = 0; i < 4; ++i) {
            if (c.start == INT32_MAX && i >= 2) break;
            panel.IncState(3);
            EXPECT_EQ(panel.GetState(3), c.after[i]) << c.what << ", increment " << i + 1;
        }
        EXPECT_EQ(panel.GetState(4), 1) << c.what << ": the other button keeps its state";
    }
}

TEST(ControlPanelButtons, SetStateLeavesPushButtonsAtZero)
{
    ControlPanel panel;
    panel.pages = {Page("main", {Button(1, ControlPanelItem::Push), Button(2, ControlPanelItem::Toggle),
                                 Button(3, ControlPanelItem::Radio), Button(4, ControlPanelItem::ThreeState)})};
    for (int32_t id = 1; id <= 4; ++id)
        panel.SetState(id, 2);
    EXPECT_EQ(panel.GetState(1), 0);
    EXPECT_EQ(panel.GetState(2), 2);
    EXPECT_EQ(panel.GetState(3), 2);
    EXPECT_EQ(panel.GetState(4), 2);
}

// ---- Tips ---------------------------------------------------------------------------------------------------------

TEST(ControlPanelButtons, TipFollowsTheLanguage)
{
    ControlPanel panel;
    panel.pages = {Page("main", {Button(6, ControlPanelItem::Push)})};
    panel.pages[0].buttons[0].tten = "Home";
    panel.pages[0].buttons[0].ttjp = "ホーム";
    const char* saved = std::getenv("LC_ALL");
    const std::string kept = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(panel.GetTip(6), "ホーム");
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(panel.GetTip(6), "Home");
    if (saved)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// ---- Hit testing --------------------------------------------------------------------------------------------------

TEST(ControlPanelHitTest, PointsAgainstTheLastDrawnRectangles)
{
    ControlPanel panel;
    panel.SetScreenDimension(640, 480);
    panel.SetView(1); // walk-through
    ControlPanelItem disabled = Button(2, ControlPanelItem::Toggle, {30, 10, 40, 20});
    disabled.enabled = false;
    ControlPanelItem fullScreenOnly = Button(3, ControlPanelItem::Push, {50, 10, 60, 20});
    fullScreenOnly.mode = 2;
    ControlPanelItem planOnly = Button(4, ControlPanelItem::Push, {70, 10, 80, 20});
    planOnly.view = 1;
    panel.pages = {Page("bkd", {Button(9, ControlPanelItem::Push, {0, 0, 100, 100})}),
                   Page("main", {Button(1, ControlPanelItem::Toggle, {10, 10, 20, 20}), disabled, fullScreenOnly,
                                 planOnly, Button(5, ControlPanelItem::Push, {15, 15, 25, 25})}),
                   Page("extra", {Button(6, ControlPanelItem::Push, {0, 0, 100, 100})})};
    panel.SetMode(1);
    struct Case {
        const char* what;
        int32_t x, y, id;
    } cases[] = {
        {"inside", 12, 12, 1},
        {"top-left corner", 10, 10, 1},
        {"right edge", 20, 15, 1},
        {"bottom edge", 15, 20, 1},
        {"bottom-right corner", 20, 20, 1},
        {"overlap goes to the earlier button", 18, 18, 1},
        {"past the first button", 21, 21, 5},
        {"disabled", 35, 15, -2},
        {"outside the display mode", 55, 15, -3},
        {"outside the view mode", 75, 15, -4},
        {"a later page under the gap", 45, 15, 6},
        {"nothing at all", 200, 200, 0},
        {"left of everything", -1, 15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel.HitTest(c.x, c.y), c.id) << c.what;

    panel.SetMode(2);
    EXPECT_EQ(panel.HitTest(55, 15), 3) << "full screen reaches the button";
    panel.SetView(0);
    EXPECT_EQ(panel.HitTest(75, 15), 4) << "plan view reaches the button";
}

TEST(ControlPanelHitTest, ClickAdvancesOnlyActiveButtons)
{
    ControlPanel panel;
    ControlPanelItem disabled = Button(2, ControlPanelItem::Toggle, {30, 10, 40, 20});
    disabled.enabled = false;
    panel.pages = {Page("main", {Button(1, ControlPanelItem::ThreeState, {10, 10, 20, 20}), disabled})};
    EXPECT_EQ(panel.Click(15, 15), 1);
    EXPECT_EQ(panel.Click(15, 15), 1);
    EXPECT_EQ(panel.GetState(1), 2);
    EXPECT_EQ(panel.Click(35, 15), -2);
    EXPECT_EQ(panel.GetState(2), 0) << "a disabled button keeps its state";
    EXPECT_EQ(panel.Click(0, 0), 0);
    EXPECT_EQ(panel.GetState(1), 2);
}

TEST(ControlPanelHitTest, ExtremeIdsAnswerWithoutOverflow)
{
    ControlPanel panel;
    ControlPanelItem lowest = Button(INT32_MIN, ControlPanelItem::Toggle, {0, 0, 10, 10});
    lowest.enabled = false;
    ControlPanelItem highest = Button(INT32_MAX, ControlPanelItem::Toggle, {20, 0, 30, 10});
    highest.enabled = false;
    panel.pages = {Page("main", {lowest, highest})};
    EXPECT_EQ(panel.HitTest(5, 5), INT32_MIN);
    EXPECT_EQ(panel.HitTest(25, 5), -INT32_MAX);
    EXPECT_EQ(panel.Click(5, 5), INT32_MIN);
    EXPECT_EQ(panel.GetState(INT32_MIN), 0);
}

TEST(ControlPanelPages, ClearForgetsPagesAndKeepsSettings)
{
    ControlPanel panel;
    panel.SetUseUndoRedo(true);
    panel.pages = {Page("main", {Button(1, ControlPanelItem::Toggle, {0, 0, 5, 5})})};
    panel.pageCount = 1;
    panel.Clear();
    EXPECT_TRUE(panel.pages.empty());
    EXPECT_EQ(panel.pageCount, 0);
    EXPECT_TRUE(panel.useUndoRedo);
    EXPECT_EQ(panel.HitTest(1, 1), 0);
}

} // namespace
