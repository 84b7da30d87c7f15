// Marks drawn over and into the view: the wire box of the selection and its group, the rubber band, the
// navigation cross, the walking-target disc and the overview axis switch. Drawn for real offscreen.
#include "MarkersRig.h"

#include "KubMath.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kSize = 200;

// A rig with parallel rays at one world unit to the pixel, looking along +z from the origin.
struct MarkRig {
    MarkRig() : rig(false, kSize, kSize)
    {
        EXPECT_EQ(rig.initResult, 0);
        OnePixelPerUnit(rig, kSize);
    }

    // A model of one grey quad whose box reaches 10 units past the quad on every side.
    kubModel* Boxed(float x0, float y0, float x1, float y1)
    {
        kubModel* m = rig.AddModel({{x0 + 10, y0 + 10, x1 - 10, y1 - 10, 50, 0.5f, 0.5f, 0.5f, 1}});
        m->worldBoxMin = {x0, y0, 40};
        m->worldBoxMax = {x1, y1, 60};
        return m;
    }

    FrameRig rig;
};

bool Near(Rgba p, Rgba want)
{
    return NearColour(p, want.r, want.g, want.b, 3);
}

// Pixels of that colour along the box outline from (x0, y0) to (x1, y1) in pixels from the bottom-left.
int32_t OutlinePixels(const PixelImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba want)
{
    const auto is = [&](Rgba p) { return Near(p, want); };
    return image.Count(x0 - 2, y0 - 2, x1 + 3, y0 + 3, is) + image.Count(x0 - 2, y1 - 2, x1 + 3, y1 + 3, is) +
           image.Count(x0 - 2, y0 + 3, x0 + 3, y1 - 2, is) + image.Count(x1 - 2, y0 + 3, x1 + 3, y1 - 2, is);
}

// ---- Selection box ------------------------------------------------------------------------------------------------

TEST(SelectionBox, ColourByLockAndGroupingOnlyWhileEditing)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&, kubModel&)> setUp;
        bool shown;
        Rgba colour;
    };
    const Rgba yellow{255, 255, 0, 255}, red{255, 0, 0, 255}, green{0xa3, 0xd2, 0x4a, 255};
    const std::vector<Case> cases = {
        {"unlocked: yellow", [](CQenPlyr&, kubModel&) {}, true, yellow},
        {"locked: red", [](CQenPlyr&, kubModel& m) { m.locked = 1; }, true, red},
        {"grouping: green", [](CQenPlyr& p, kubModel&) { p.edit.groupingmode = 1; }, true, green},
        {"locked while grouping: green", [](CQenPlyr& p, kubModel& m) { p.edit.groupingmode = 1, m.locked = 1; }, true,
         green},
        {"navigating: none", [](CQenPlyr& p, kubModel&) { p.editing.translationmode = 0; }, false, yellow},
        {"boxes off: none", [](CQenPlyr& p, kubModel&) { p.overlay.boundingbox = 0; }, false, yellow},
        {"deleted: none", [](CQenPlyr&, kubModel& m) { m.deleted = 1; }, false, yellow},
    };
    for (const Case& c : cases) {
        MarkRig m;
        kubModel* model = m.Boxed(-50, -40, 50, 40);
        CQenPlyr& p = m.rig.player;
        p.edit.selected = model;
        p.editing.translationmode = 1;
        c.setUp(p, *model);
        const PixelImage shown = m.rig.Frame();
        // The outline at x 50..150, y 60..140; 4 pixels wide, so most of its length shows the colour.
        const int32_t outline = OutlinePixels(shown, 50, 60, 150, 140, c.colour);
        EXPECT_EQ(outline > 4 * 300, c.shown) << c.name << ": " << outline << " outline pixels";
        if (!c.shown) {
            EXPECT_EQ(outline, 0) << c.name;
            continue;
        }
        const float box[6] = {-50, -40, 40, 50, 40, 60};
        EXPECT_TRUE(std::equal(box, box + 6, p.overlay.selectionBox)) << c.name;
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

TEST(SelectionBox, GroupMembersAreBoxedWithGrouping)
{
    for (const bool grouping : {true, false}) {
        MarkRig m;
        CQenPlyr& p = m.rig.player;
        kubModel* first = m.Boxed(-90, -30, -20, 30);
        kubModel* second = m.Boxed(20, -30, 90, 30);
        kubModel* stranger = m.Boxed(-30, 50, 30, 90);
        first->groupId = second->groupId = 3;
        stranger->groupId = 4;
        p.edit.selected = first;
        p.editing.translationmode = 1;
        p.overlay.extraui = grouping ? 8 : 0;
        const PixelImage shown = m.rig.Frame();
        const Rgba yellow{255, 255, 0, 255};
        EXPECT_GT(OutlinePixels(shown, 10, 70, 80, 130, yellow), 4 * 200);
        EXPECT_EQ(OutlinePixels(shown, 120, 70, 190, 130, yellow) > 4 * 200, grouping) << "the other group member";
        EXPECT_EQ(OutlinePixels(shown, 70, 150, 130, 190, yellow), 0) << "an object of another group";
    }
}

// ---- Screen marks -------------------------------------------------------------------------------------------------

TEST(ScreenMarks, RubberBandAndCross)
{
    MarkRig m;
    CQenPlyr& p = m.rig.player;
    AddModelOutOfSight(m.rig);
    p.input.pressX = 30, p.input.pressY = 40; // pixels from the top-left
    p.input.lastX = 120, p.input.lastY = 150;

    p.drag.rubberBand = 1;
    PixelImage shown = m.rig.Frame();
    const auto green = [](Rgba c) { return c.g > 200 && c.r < 50 && c.b < 50; };
    // Rows from the bottom: the band's top edge at 40 from the top is row 159, its bottom edge row 49.
    EXPECT_GE(shown.Count(30, 158, 121, 161, green), 85) << "top edge";
    EXPECT_GE(shown.Count(30, 48, 121, 51, green), 85) << "bottom edge";
    EXPECT_GE(shown.Count(29, 49, 32, 160, green), 105) << "left edge";
    EXPECT_GE(shown.Count(119, 49, 122, 160, green), 105) << "right edge";
    EXPECT_EQ(shown.Count(35, 55, 115, 155, green), 0) << "the band is an outline";

    p.drag.rubberBand = 0;
    EXPECT_EQ(m.rig.Frame().Count(0, 0, kSize, kSize, green), 0) << "no band without the flag";

    // The cross shows while the left button is down and the view is being navigated; it is black, so it is seen
    // against a white background.
    m.rig.gl->background(1, 1, 1);
    const auto black = [](Rgba c) { return c.r < 50 && c.g < 50 && c.b < 50; };
    p.input.leftDown = 1;
    shown = m.rig.Frame();
    EXPECT_GE(shown.Count(26, 158, 35, 162, black), 6) << "cross bar";
    EXPECT_GE(shown.Count(29, 155, 32, 164, black), 6) << "cross post";
    EXPECT_GE(shown.Count(0, 0, kSize, kSize, black), 100) << "drag line to the mouse";
    p.nav.walkthroughmode = 4;
    EXPECT_EQ(m.rig.Frame().Count(0, 0, kSize, kSize, black), 0) << "no cross in walk-through mode 4";
}

TEST(ScreenMarks, WalkTargetDisc)
{
    MarkRig m;
    CQenPlyr& p = m.rig.player;
    AddModelOutOfSight(m.rig);
    p.SetViewMatrix(ViewFromAbove()); // the disc lies flat on the ground
    p.camera.walkTarget = {20, 0, -10};
    const auto yellow = [](Rgba c) { return c.r > 200 && c.g > 200 && c.b < 50; };
    EXPECT_EQ(m.rig.Frame().Count(0, 0, kSize, kSize, yellow), 0) << "no walk under way";
    p.camera.walkStep = 3;
    const PixelImage shown = m.rig.Frame();
    // Radius 30 around pixel (120, 90): about pi x 900 pixels.
    const int32_t n = shown.Count(0, 0, kSize, kSize, yellow);
    EXPECT_NEAR(n, 2827, 120);
    EXPECT_TRUE(yellow(shown.At(120, 90)));
    EXPECT_TRUE(yellow(shown.At(120 + 27, 90)));
    EXPECT_FALSE(yellow(shown.At(120 + 33, 90)));
}

TEST(ScreenMarks, DiscBlendsOnlyWhenSeeThrough)
{
    struct Case {
        uint32_t colour;
        bool blended;
    };
    for (const Case& c : {Case{0xe6ffffffu, false}, Case{0xe5ffffffu, true}, Case{0x80ff0000u, true}}) {
        MarkRig m;
        m.rig.gl->setCurrent(0);
        m.rig.gl->calls.clear();
        m.rig.player.DrawCircle(0, 0, 50, 10, c.colour, nullptr);
        EXPECT_EQ(CallsNamed(*m.rig.gl, {"blendEnable"}), c.blended ? "blendEnable(1) blendEnable(0)" : "")
            << std::hex << c.colour;
    }
}

TEST(OverviewAxis, SwitchOnlyInTheOverview)
{
    struct Case {
        int32_t viewMode;
        bool switched;
    };
    for (const Case& c : {Case{2, true}, Case{0, false}, Case{1, false}, Case{-1, false}}) {
        TestPlayer p;
        p.view.viewMode = c.viewMode;
        p.ShowOverviewAxis(1);
        EXPECT_EQ(p.overlay.showOverviewAxis, c.switched ? 1 : 0) << "view mode " << c.viewMode;
        EXPECT_EQ(p.draw.redrawRequest, c.switched ? 1 : 0) << "view mode " << c.viewMode;
    }
}

TEST(OverviewAxis, RingAroundTheOrbitCentre)
{
    MarkRig m;
    CQenPlyr& p = m.rig.player;
    AddModelOutOfSight(m.rig);
    p.SetViewMatrix(ViewFromAbove());
    p.view.orbitCenter = {-20, 40, 10};
    p.view.viewMode = 2;
    p.ShowOverviewAxis(1);
    const PixelImage shown = m.rig.Frame();
    const auto yellow = [](Rgba c) { return c.r > 200 && c.g > 200 && c.b < 50; };
    // A ring of radius 30 around pixel (80, 110), 3 pixels wide; the inside stays clear.
    EXPECT_TRUE(yellow(shown.At(80 + 30, 110)) || yellow(shown.At(80 + 29, 110)));
    EXPECT_TRUE(yellow(shown.At(80, 110 - 30)) || yellow(shown.At(80, 110 - 29)));
    EXPECT_EQ(shown.Count(80 - 20, 110 - 20, 80 + 20, 110 + 20, yellow), shown.Count(77, 107, 84, 114, yellow))
        << "only the axis, seen end-on, inside the ring";
    p.view.viewMode = 1;
    EXPECT_EQ(m.rig.Frame().Count(0, 0, kSize, kSize, yellow), 0) << "the ring belongs to the overview";
}

} // namespace
