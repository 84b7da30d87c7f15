// The control panel drawn over the view in an offscreen context: where pages and buttons land, the rectangles hit
// testing uses afterwards, and the colours and pictures seen at probe points.
#include "Bundle.h"
#include "ControlPanel.h"
#include "OffscreenGL.h"
#include "TextureManager.h"
#include "TextureUploadGL.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Size of the view in pixels, also passed to SetScreenDimension so the layout and the framebuffer
// agree.
constexpr int32_t kWidth = 160, kHeight = 120;

// Instantiated through INSTANTIATE_FRAMEBUFFER_SUITE, so each test runs once per framebuffer
// parameter; Make must succeed before anything is drawn.
class ControlPanelDrawTest : public OffscreenGLTest
{
protected:
    // A view cleared to dark blue with the panel drawn over it, as presented.
    PixelImage DrawOver(ControlPanel& panel)
    {
        gl().setCurrent(0); // back to the drawing target after the last present
        // Dark blue reads back as (0, 0, 128), the colour probes expect wherever the panel leaves
        // the view uncovered.
        glClearColor(0, 0, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        panel.Draw();
        // The frame comes back from Present, so every probe reads what the panel drew over the
        // clear.
        return fx->Present();
    }
    // A cache that uploads into the context and finds the bundle's pictures; it goes before the context does.
    TextureManager& Pictures()
    {
        // Set on every call; the same cache is returned each time.
        cache.SetUpload(&upload);
        cache.resourceFolder = BundleResourcesFolder(nullptr);
        return cache;
    }
    // The pixel at view coordinates (y from the top).
    static Rgba At(const PixelImage& image, int32_t x, int32_t y) { return image.At(x, kHeight - 1 - y); }

    TextureUploadGL upload;
    // Declared after upload, so it is destroyed before the upload object it points to.
    TextureManager cache;
};

INSTANTIATE_FRAMEBUFFER_SUITE(ControlPanelDrawTest);

// Only id and rect are set; every other field keeps ControlPanelItem's default.
ControlPanelItem Button(int32_t id, ControlPanelItem::Rect rect)
{
    ControlPanelItem b;
    b.id = id;
    b.rect = rect;
    return b;
}

ControlPanelPage Page(const char* desc, int32_t align, int32_t valign, int32_t width, int32_t height)
{
    ControlPanelPage p;
    p.desc = desc;
    p.align = align;
    p.valign = valign;
    p.width = width;
    p.height = height;
    return p;
}

// Rectangles print as "left,top,right,bottom" so a mismatch shows all four numbers.
std::string Describe(const ControlPanelItem::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// ---- Placement ----------------------------------------------------------------------------------------------------

TEST_P(ControlPanelDrawTest, PagesArePlacedByAlignmentPositionAndGap)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    ControlPanel panel;
    panel.SetScreenDimension(kWidth, kHeight);
    struct Case {
        const char* what;
        ControlPanelPage page;
        const char* rect; // of the page's button at (0, 0, 10, 10)
    };
    // Alignment -1 on both axes keeps the page at its own left and top, so the button lands at (7,
    // 9).
    ControlPanelPage fixed = Page("a", -1, -1, 10, 10);
    fixed.left = 7;
    fixed.top = 9;
    // vint 3 places this page below the previous one: top 9 + 10 + 3 = 22, with x kept at 7.
    ControlPanelPage gap = Page("a", -1, -1, 11, 10);
    gap.vint = 3;
    // Centred 21 x 31 in 160 x 120: (160 - 21) / 2 = 69.5 and (120 - 31) / 2 = 44.5 truncate to 69
    // and 44.
    ControlPanelPage odd = Page("a", 1, 1, 21, 31);
    // 171 wide centred gives (160 - 171) / 2 = -5.5, truncated toward zero to -5; bottom alignment
    // puts its top at 120 - 10 = 110.
    ControlPanelPage overWide = Page("a", 1, 2, 171, 10);
    Case cases[] = {
        {"centred at the bottom", Page("a", 1, 2, 40, 20), "60,100,70,110"},
        {"odd sizes centre truncated", odd, "69,44,79,54"},
        {"left at the top", Page("a", 0, 0, 40, 20), "0,0,10,10"},
        {"right, vertically kept", Page("a", 2, -1, 30, 20), "130,0,140,10"},
        {"fixed position", fixed, "7,9,17,19"},
        {"gap below the previous page keeps its x", gap, "7,22,17,32"},
        {"wider than the view centres to the left", overWide, "-5,110,5,120"},
    };
    // Pages are appended in case order and the gap case relies on the fixed page before it, so
    // reordering the cases changes the answers.
    for (Case& c : cases) {
        c.page.buttons = {Button(1, {0, 0, 10, 10})};
        panel.pages.push_back(c.page);
    }
    DrawOver(panel);
    // clientRect is filled in while drawing, so the checks must follow DrawOver.
    for (size_t i = 0; i < panel.pages.size(); ++i)
        EXPECT_EQ(Describe(panel.pages[i].buttons[0].clientRect), cases[i].rect) << cases[i].what;
}

TEST_P(ControlPanelDrawTest, HiddenPagesAndButtonsOfAnotherDisplayModeKeepTheirRectangles)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    ControlPanel panel;
    panel.SetScreenDimension(kWidth, kHeight);
    // In display mode 1 the page described "bkd" is not drawn, as the expectations below show.
    ControlPanelPage hidden = Page("bkd", 0, 0, 50, 50);
    hidden.buttons = {Button(1, {0, 0, 10, 10})};
    ControlPanelPage shown = Page("main", -1, -1, 50, 50);
    // With the hidden page skipped, the gap counts from the top of the view, so 0 + 5 gives the
    // button's top of 5.
    shown.vint = 5;
    ControlPanelItem fullScreenOnly = Button(3, {20, 0, 30, 10});
    fullScreenOnly.mode = 2;
    shown.buttons = {Button(2, {0, 0, 10, 10}), fullScreenOnly};
    panel.pages = {hidden, shown};
    panel.SetMode(1);
    DrawOver(panel);
    EXPECT_EQ(Describe(panel.pages[0].buttons[0].clientRect), "0,0,0,0") << "a hidden page is not drawn";
    EXPECT_EQ(Describe(panel.pages[1].buttons[0].clientRect), "0,5,10,15") << "nor counted as the previous page";
    EXPECT_EQ(Describe(panel.pages[1].buttons[1].clientRect), "0,0,0,0") << "a button of another display mode";
    // (5, 10) falls inside button 2's 0,5,10,15; (5, 2) hits nothing, since the unplaced
    // rectangles are zero-sized.
    EXPECT_EQ(panel.HitTest(5, 10), 2);
    EXPECT_EQ(panel.HitTest(5, 2), 0);
}

// In the cases, value 4 missing drops button 1 and value 2 missing drops button 2; a dropped
// button gets -1 on every side and the buttons after it move one 20-pixel slot left.
TEST_P(ControlPanelDrawTest, OverviewButtonsPackIntoTheSupportedSlots)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    struct Case {
        const char* what;
        int32_t supported;
        const char* rects[5];
    } cases[] = {
        {"all modes", 7, {"0,0,10,10", "20,0,30,10", "40,0,50,10", "60,0,70,10", "80,0,90,10"}},
        {"plan and walk-through", 3, {"0,0,10,10", "-1,-1,-1,-1", "20,0,30,10", "40,0,50,10", "60,0,70,10"}},
        {"plan and overview", 5, {"0,0,10,10", "20,0,30,10", "-1,-1,-1,-1", "40,0,50,10", "60,0,70,10"}},
    };
    for (const Case& c : cases) {
        ControlPanel panel;
        panel.SetScreenDimension(kWidth, kHeight);
        // Packing needs the overview in use; the second panel below shows a page where it does not
        // happen.
        panel.SetUseOverview(true);
        panel.SetSupportedViewMode(c.supported);
        ControlPanelPage page = Page("overview", 0, 0, 100, 10);
        for (int32_t i = 0; i < 5; ++i)
            page.buttons.push_back(Button(101 + i, {i * 20, 0, i * 20 + 10, 10}));
        panel.pages = {page};
        DrawOver(panel);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Describe(panel.pages[0].buttons[i].clientRect), c.rects[i]) << c.what << ", button " << i;
    }

    // Without SetUseOverview and on a page described "tools", the same supported modes leave
    // button 1 in place.
    ControlPanel other;
    other.SetScreenDimension(kWidth, kHeight);
    other.SetSupportedViewMode(3);
    ControlPanelPage page = Page("tools", 0, 0, 100, 10);
    for (int32_t i = 0; i < 3; ++i)
        page.buttons.push_back(Button(101 + i, {i * 20, 0, i * 20 + 10, 10}));
    other.pages = {page};
    DrawOver(other);
    EXPECT_EQ(Describe(other.pages[0].buttons[1].clientRect), "20,0,30,10") << "other pages are never packed";
}

TEST_P(ControlPanelDrawTest, HugeLayoutNumbersDrawWithoutOverflow)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    ControlPanel panel;
    panel.SetScreenDimension(kWidth, kHeight);
    // A negative width with right and bottom alignment, plus a button at INT32_MAX, must not wrap:
    // its left stays INT32_MAX.
    ControlPanelPage first = Page("a", 2, 2, INT32_MIN, INT32_MAX);
    first.buttons = {Button(1, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX})};
    ControlPanelPage second = Page("b", -1, -1, INT32_MAX, INT32_MAX);
    second.vint = INT32_MAX;
    second.left = INT32_MAX;
    second.buttons = {Button(2, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})};
    panel.pages = {first, second};
    DrawOver(panel);
    EXPECT_EQ(panel.pages[0].buttons[0].clientRect.left, INT32_MAX) << "saturated, not wrapped";
    // The expected top, -1, is INT32_MAX plus the button's INT32_MIN top.
    EXPECT_EQ(panel.pages[1].buttons[0].clientRect.top, INT32_MIN + INT32_MAX);
}

// Without SetScreenDimension the opaque red page would cover (80, 60) if drawn; the view stays
// dark blue and the rectangle stays zero.
TEST_P(ControlPanelDrawTest, NothingIsDrawnBeforeTheViewHasASize)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    ControlPanel panel;
    ControlPanelPage page = Page("a", 0, 0, kWidth, kHeight);
    page.color = 0xFFFF0000;
    page.buttons = {Button(1, {0, 0, 10, 10})};
    panel.pages = {page};
    const PixelImage image = DrawOver(panel);
    EXPECT_TRUE(NearColour(At(image, 80, 60), 0, 0, 128)) << Describe(At(image, 80, 60));
    EXPECT_EQ(Describe(panel.pages[0].buttons[0].clientRect), "0,0,0,0");
}

// ---- Pixels -------------------------------------------------------------------------------------------------------

TEST_P(ControlPanelDrawTest, PageColourBlendsOverTheViewAndButtonsDimWhenInactive)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    ControlPanel panel;
    panel.SetScreenDimension(kWidth, kHeight);
    panel.SetView(1);
    ControlPanelPage page = Page("a", 0, 0, 100, 40);
    // Alpha is the top byte: half red over the dark blue gives about 255 × 128 / 255 = 128 red and
    // 128 × 127 / 255 = 64 blue, the first probe.
    page.color = 0x80FF0000; // half-transparent red
    ControlPanelItem disabled = Button(2, {30, 10, 50, 30});
    disabled.enabled = false;
    ControlPanelItem planOnly = Button(3, {60, 10, 80, 30});
    planOnly.view = 1;
    page.buttons = {Button(1, {0, 10, 20, 30}), disabled, planOnly};
    ControlPanelPage clear = Page("b", 0, 2, 40, 20);
    clear.color = 0x00FFFFFF; // fully transparent: 255 written in decimal gives the same
    panel.pages = {page, clear};

    // Depth testing and lighting are switched on before drawing, so the checks afterwards show
    // Draw leaves them on, with blending off and the modelview stack back at depth 1.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    const PixelImage image = DrawOver(panel);
    struct Probe {
        const char* what;
        int32_t x, y;
        uint8_t r, g, b;
    } probes[] = {
        {"page over the view", 90, 5, 128, 0, 64},  {"active button", 10, 20, 255, 255, 255},
        {"disabled button", 40, 20, 140, 140, 140}, {"button of another view", 70, 20, 140, 140, 140},
        {"outside the page", 120, 60, 0, 0, 128},   {"transparent page", 20, 110, 0, 0, 128},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(NearColour(At(image, p.x, p.y), p.r, p.g, p.b, 3))
            << p.what << ": " << Describe(At(image, p.x, p.y));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1) << "matrices are popped";
}

TEST_P(ControlPanelDrawTest, EachStateShowsItsPicture)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    ControlPanel panel;
    panel.SetTextureManager(&Pictures());
    // One page of zero size at the top left holding a three-state button with a picture for each
    // state; ReadLayout takes the text and its length.
    const std::string layout = "<controlpanel><pages><p align='left' valign='top' width='0' height='0'><buttons>"
                               "<b id='5' type='3state' rect='0,0,64,64' img='cp_grid.png' imgdown='cp_grid_on.png' "
                               "imgindet='cp_grid_half.png'/></buttons></p></pages></controlpanel>";
    ASSERT_TRUE(panel.ReadLayout(layout.data(), layout.size()));
    panel.SetScreenDimension(kWidth, kHeight);
    // The pictures' faces: light grey off, amber on, light blue at half spacing; a bare quad for other states.
    struct Case {
        int32_t state;
        uint8_t r, g, b;
    } cases[] = {{0, 226, 228, 232}, {1, 255, 198, 64}, {2, 150, 200, 255}, {3, 255, 255, 255}};
    for (const Case& c : cases) {
        // Set directly on the button so only the picture choice changes between draws.
        panel.pages[0].buttons[0].state = c.state;
        const PixelImage image = DrawOver(panel);
        // (17, 17) shows picture pixel (8, 8): the face between the rim and the grid lines.
        EXPECT_TRUE(NearColour(At(image, 17, 17), c.r, c.g, c.b, 12)) << c.state << ": " << Describe(At(image, 17, 17));
    }
}

TEST_P(ControlPanelDrawTest, TheShippedPanelOverTheView)
{
    ASSERT_TRUE(Make(320, 240));
    ControlPanel panel;
    panel.SetTextureManager(&Pictures());
    // Builds the shipped layout with the bundle's pictures; its six pages must be there before the
    // screen size and button states are set.
    panel.CreateControlPanel();
    ASSERT_EQ(panel.pages.size(), 6u);
    panel.SetScreenDimension(320, 240);
    panel.SetUseUndoRedo(true);
    panel.SetView(1);
    // Button 8 is put down and button 9 disabled so their pictures and hit answers differ from the
    // defaults.
    panel.SetState(8, 1);
    panel.SetEnabled(9, false);

    const PixelImage image = DrawOver(panel);
    const auto at = [&](int32_t x, int32_t y) { return image.At(x, 239 - y); }; // y from the top
    // The main page is centred at the bottom: 220 wide from x 50, 40 high from y 200; home is its first button.
    EXPECT_EQ(Describe(panel.GetClientRect(6)), "54,204,86,236");
    EXPECT_EQ(Describe(panel.GetClientRect(8)), "90,204,122,236");
    EXPECT_EQ(Describe(panel.GetClientRect(9)), "4,4,36,36") << "undo at the top left";
    EXPECT_EQ(Describe(panel.GetClientRect(1)), "284,4,316,36") << "the plan toggle at the top right";
    EXPECT_EQ(Describe(panel.GetClientRect(7)), "0,0,0,0") << "measuring needs the second version";

    struct Probe {
        const char* what;
        int32_t x, y;
        uint8_t r, g, b;
        int32_t tolerance;
    } probes[] = {
        // (28, 28) of a 32 x 32 picture lies on the face, clear of rim and icon.
        {"home's face", 54 + 28, 204 + 28, 226, 228, 232, 12}, {"walls down", 90 + 28, 204 + 28, 255, 198, 64, 12},
        {"undo disabled", 4 + 28, 4 + 28, 124, 125, 128, 12},  {"the view above the panel", 160, 120, 0, 0, 128, 2},
        {"the page between buttons", 52, 220, 30, 33, 83, 6},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(NearColour(at(p.x, p.y), p.r, p.g, p.b, p.tolerance)) << p.what << ": " << Describe(at(p.x, p.y));

    // Hit testing returns the id of the button under the point; Click answers button 1 and leaves
    // its state at 1.
    EXPECT_EQ(panel.HitTest(70, 220), 6);
    EXPECT_EQ(panel.HitTest(20, 20), -9) << "a disabled button answers its negated id";
    // Switching to view 0 makes the walls button answer its negated id, like a disabled one.
    panel.SetView(0);
    EXPECT_EQ(panel.HitTest(100, 220), -8) << "walls act in the 3-D views only";
    EXPECT_EQ(panel.Click(300, 20), 1);
    EXPECT_EQ(panel.GetState(1), 1);
}

} // namespace
