// The ground grid, the guide image and the background rectangle, drawn for real offscreen: grid lines where the
// spacing puts them seen from straight above, the grid's height seen from the side, the always-on grid under a
// furnished scene, spacings too small to draw, the guide's visibility rules and picture choice.
#include "ImageImportFiles.h"
#include "LoadTestPlayer.h"
#include "MarkersRig.h"

#include "KubMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The side of the square test view in pixels; with one world unit to the pixel the view spans 200
// units, and world 0 falls on pixel 100.
constexpr int32_t kSize = 200;

// A rig with parallel rays at one world unit to the pixel; the view's centre is pixel (100, 100).
struct GridRig {
    // The order matters: the rig is started and checked, a model is added out of sight, the view
    // is scaled to one unit per pixel, and only then is the grid colour set, so each test begins
    // from the same frame.
    GridRig() : rig(false, kSize, kSize)
    {
        // A failed start is reported but construction goes on, because gtest's ASSERT macros
        // cannot be used in a constructor.
        EXPECT_EQ(rig.initResult, 0);
        AddModelOutOfSight(rig);
        OnePixelPerUnit(rig, kSize);
        rig.player.display.gridColor = 0xffffffffu;
    }

    // Seen from above, world x maps to image columns and world z to image rows, so a probe at
    // world z reads row 100 + z.
    void FromAbove() { rig.player.SetViewMatrix(ViewFromAbove()); }

    // Looking along +z from the origin: the grid plane is seen edge-on as one row at its height.
    void FromTheSide() { rig.player.SetViewMatrix(IDENTITYMATRIX); }

    FrameRig rig;
};

// A pixel counts as lit when its red channel is above 100. This takes in the white grid lines and
// the dimmer grid shades the height test expects, but leaves out the black background and the blue
// backdrop.
bool Lit(Rgba p)
{
    return p.r > 100;
}

// Centres of the runs of lit pixels along row y (from the bottom).
std::vector<int32_t> LitColumns(const PixelImage& image, int32_t y)
{
    std::vector<int32_t> centres;
    for (int32_t x = 0; x < image.Width();) {
        if (!Lit(image.At(x, y))) {
            ++x;
            continue;
        }
        // The run is [x, end), and end stops at the first unlit pixel. A run lighting 59 and 60
        // gives end 61 and centre (59 + 61) / 2 = 60.
        int32_t end = x;
        while (end < image.Width() && Lit(image.At(end, y)))
            ++end;
        centres.push_back((x + end) / 2); // a line on a pixel's edge may light the pixel beside it too
        x = end;
    }
    return centres;
}

// Lists are joined with single spaces, so {60, 110, 160} becomes "60 110 160" and a failing
// EXPECT_EQ prints both lists readably.
std::string Text(const std::vector<int32_t>& v)
{
    std::string s;
    for (int32_t x : v)
        s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// ---- Grid lines ---------------------------------------------------------------------------------------------------

TEST(Grid, LinesWhereTheSpacingPutsThem)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        float probeZ;                 // a world z between two lines along x, inside the lines across it
        std::vector<int32_t> columns; // pixel columns of the lines across x, at world x + 100
    };
    const std::vector<Case> cases = {
        // int(100 / 50) = 2 is even: a line through the centre, three lines from the edge at -40, the last one
        // beyond the nominal width.
        {"even: through the centre",
         [](CQenPlyr& p) {
             // Spacing 50 with an extent of 80 centred near x 0.5 puts lines at columns 60, 110
             // and 160, that is world x -40, 10 and 60.
             p.SetGridProperty(50, 1, -1);
             p.SetGridGeometry(0.5f, 0, 0.5f, 80, 80);
         },
         -15,
         {60, 110, 160}},
        // int(100 / 100) = 1 is odd: the centre lies in a cell, the lines half a spacing inside the edge.
        {"odd: centre in a cell",
         [](CQenPlyr& p) {
             p.SetGridProperty(100, 1, -1);
             p.SetGridGeometry(0.5f, 0, 0.5f, 200, 200);
         },
         0,
         {50, 150}},
        {"half spacing from a base of 100 is even",
         [](CQenPlyr& p) {
             p.SetGridProperty(100, 1, -1);
             p.SetGridGeometry(0.5f, 0, 0.5f, 80, 80);
             // This runs after the loop's ShowGrid(1), so mode 2 takes over and halves the base of
             // 100 to 50. The case therefore matches the first one line for line.
             p.ShowGrid(2);
         },
         -15,
         {60, 110, 160}},
        {"scene scale multiplies spacing, extent and centre",
         [](CQenPlyr& p) {
             // Scale 2 turns spacing 25, extent 40 and centre 0.25 into 50, 80 and 0.5, the first
             // case's values, so the expected columns are the same.
             p.scene.unitScale = 2;
             p.SetGridProperty(25, 1, -1); // 50 units drawn: even
             p.SetGridGeometry(0.25f, 0, 0.25f, 40, 40);
         },
         -15,
         {60, 110, 160}},
        {"odd count of 20-unit cells: five lines", // int(100 / 20) = 5
         [](CQenPlyr& p) {
             p.SetGridProperty(20, 1, -1);
             p.SetGridGeometry(0.5f, 0, 0.5f, 100, 100);
         },
         -10,
         {60, 80, 100, 120, 140}},
    };
    // Each case gets a fresh rig, so no grid setting carries over from the case before.
    for (const Case& c : cases) {
        GridRig g;
        g.FromAbove();
        CQenPlyr& p = g.rig.player;
        p.ShowGrid(1);
        c.setUp(p);
        const PixelImage shown = g.rig.Frame();
        // The probe row is int(100 + probeZ), for example row 85 for z -15. It lies between the
        // lines running along x, so only the lines across x light it.
        EXPECT_EQ(Text(LitColumns(shown, int32_t(100 + c.probeZ))), Text(c.columns)) << c.name;
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

TEST(Grid, SpacingTooSmallOrNotPositiveDrawsNothing)
{
    // Zero, negative, vanishingly small, very small and NaN spacings must each leave every pixel
    // dark and record no GL error.
    const float spacings[] = {0.0f, -50.0f, 1e-30f, 0.001f, std::nanf("")};
    for (float spacing : spacings) {
        GridRig g;
        g.FromAbove();
        CQenPlyr& p = g.rig.player;
        p.ShowGrid(1);
        p.SetGridProperty(spacing, 0.0f, -1);
        const PixelImage shown = g.rig.Frame();
        EXPECT_EQ(shown.Count(0, 0, kSize, kSize, Lit), 0) << "spacing " << spacing;
        EXPECT_EQ(OffscreenGL::Errors(), "") << "spacing " << spacing;
    }
    // Thousands of lines still draw: 6000 units at 0.7 apart.
    GridRig g;
    g.FromAbove();
    g.rig.player.ShowGrid(1);
    g.rig.player.SetGridProperty(0.7f, 1, -1);
    // More than half of the 40000 pixels, that is over 20000, must be lit, so a very dense grid is
    // still drawn rather than skipped.
    EXPECT_GT(g.rig.Frame().Count(0, 0, kSize, kSize, Lit), kSize * kSize / 2);
}

TEST(Grid, HeightAndBrightnessOfEachMode)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        int32_t row;    // pixel row from the bottom, at world y + 100; -1 for no grid
        uint8_t bright; // of the default grid colour, 242
    };
    const std::vector<Case> cases = {
        {"shown: lifted by the centre's y, unscaled",
         [](CQenPlyr& p) {
             // Scale 2 is set, yet the expected row is 130, world y 30 seen from the side. The
             // centre's height is therefore not multiplied by the scene scale.
             p.scene.unitScale = 2;
             p.SetGridGeometry(0, 30.5f, 250, 100, 100);
             p.ShowGrid(1);
         },
         130, 242},
        {"always-on grid with four slots", [](CQenPlyr& p) { p.display.groundgrid = 1; }, 97, 218},
        {"always-on grid with three slots",
         [](CQenPlyr& p) {
             p.display.groundgrid = 1;
             // This replaces the loop's four slots with three; the expectation is then that the
             // always-on grid does not draw.
             p.objects.Allocate(3);
         },
         -1, 0},
        {"hidden", [](CQenPlyr&) {}, -1, 0},
        {"shown, scene not loaded",
         [](CQenPlyr& p) {
             p.ShowGrid(1);
             p.scene.sceneLoaded = 0;
         },
         -1, 0},
    };
    for (const Case& c : cases) {
        GridRig g;
        g.FromTheSide();
        CQenPlyr& p = g.rig.player;
        // These settings come before setUp so a case can override them. The grid is centred 500
        // units ahead of the side-on eye and spans 200 by 200.
        p.display.gridColor = 0xfff2f2f2u;
        p.SetGridGeometry(0, 0.5f, 500, 200, 200);
        p.objects.Allocate(4);
        c.setUp(p);
        // The model is added after setUp, so it goes in with whatever slot count the case chose.
        AddModelOutOfSight(g.rig);
        const PixelImage shown = g.rig.Frame();
        // This finds the row with the most lit pixels. Because the comparison is strict, a tie
        // keeps the lower row. If nothing is lit, litRow stays -1, which matches the cases that
        // expect no grid.
        int32_t litRow = -1, lit = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            const int32_t n = shown.Count(0, y, kSize, y + 1, Lit);
            if (n > lit) lit = n, litRow = y;
        }
        // Drawn grids may sit one row off the expected row; for cases with no grid the -1 must
        // match exactly.
        EXPECT_NEAR(litRow, c.row, c.row < 0 ? 0 : 1) << c.name;
        if (c.row >= 0) {
            // More than 100 of the 200 pixels in the row must be lit, so the grid crosses most of
            // the view. The middle pixel's colour must then be within 2 of the expected
            // brightness.
            EXPECT_GT(lit, kSize / 2) << c.name;
            const Rgba at = shown.At(kSize / 2, litRow);
            EXPECT_TRUE(NearColour(at, c.bright, c.bright, c.bright, 2)) << c.name << ": " << Describe(at);
        }
    }
}

TEST(Grid, SettersKeepBaseAndHalfSpacing)
{
    // A TestPlayer with no rendering is enough here, since only the stored settings are checked.
    TestPlayer p;
    p.ShowGrid(2);
    // Mode 2 also shows the grid and requests a redraw.
    EXPECT_EQ(p.display.gridSpacing, 10.0f);
    EXPECT_TRUE(p.display.gridShown);
    EXPECT_EQ(p.draw.redrawRequest, 1);
    p.SetGridProperty(40, 0.5f, 0x11223344);
    EXPECT_EQ(p.display.gridSpacing, 40.0f) << "a new spacing drops the half-spacing mode";
    EXPECT_EQ(p.display.gridBaseSpacing, 40.0f);
    EXPECT_EQ(p.display.gridLineWidth, 0.5f);
    EXPECT_EQ(p.display.gridColor, 0x11223344u);
    // Mode 2 halves the base of 40 to 20 and mode 1 restores 40. Mode 0 hides the grid but keeps
    // the spacing.
    p.ShowGrid(2);
    EXPECT_EQ(p.display.gridSpacing, 20.0f);
    p.ShowGrid(1);
    EXPECT_EQ(p.display.gridSpacing, 40.0f);
    p.ShowGrid(0);
    EXPECT_FALSE(p.display.gridShown);
    EXPECT_EQ(p.display.gridSpacing, 40.0f);
    p.SetGridGeometry(1, 2, 3, 4, 5);
    const float geometry[5] = {1, 2, 3, 4, 5};
    // The five geometry values are stored as given, in order.
    EXPECT_TRUE(std::equal(geometry, geometry + 5, p.display.gridGeometry));
}

// ---- Guide image --------------------------------------------------------------------------------------------------

TEST(Guide, ShownOnlyWhileNavigatingOutsideThePlanView)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        bool shown;
    };
    // Every case except the first turns off one of the conditions the loop sets up. The picture
    // must then not appear at all.
    const std::vector<Case> cases = {
        {"guide view on", [](CQenPlyr&) {}, true},
        {"plan view", [](CQenPlyr& p) { p.camera.cameraMode = p.camera.topView = 1; }, false},
        {"moving an object", [](CQenPlyr& p) { p.editing.translationmode = 1; }, false},
        {"guide mode 0", [](CQenPlyr& p) { p.SetGuideMode(0); }, false},
        {"guide view off", [](CQenPlyr& p) { p.display.guideShown = 0; }, false},
        {"no guide picture", [](CQenPlyr& p) { p.sceneDraw.guideImage = nullptr; }, false},
    };
    for (const Case& c : cases) {
        FrameRig rig(false, kSize, kSize);
        ASSERT_EQ(rig.initResult, 0);
        AddModelOutOfSight(rig);
        CQenPlyr& p = rig.player;
        // The guide picture is solid red and claims a size of 40 by 60. These dimensions, not the
        // texture's own, set its size in the world.
        Texture* picture = rig.SolidTexture({255, 0, 0, 255});
        picture->pages[0].imageWidth = 40;
        picture->pages[0].imageHeight = 60;
        p.sceneDraw.guideImage = picture;
        p.SetGuideMode(1);
        p.display.guideShown = 1;
        p.camera.cameraMatrix = IDENTITYMATRIX; // at the origin looking along +z; the floor at 0
        c.setUp(p);
        const PixelImage shown = rig.Frame();
        // The picture stands 100 units ahead, 40 wide and 60 tall, its lower edge on the floor at eye height.
        float angle = 0, aspect = 0, nearZ = 0, farZ = 0;
        rig.gl->getPers(angle, aspect, nearZ, farZ);
        // The view's half-width at 100 units is 100·tan(angle / 2), with the angle in degrees. For
        // a 90-degree angle that gives 1 pixel per unit, a top edge at row 160 and a half-width of
        // 20.
        const float pixelsPerUnit = kSize / 2.0f / (100 * std::tan(angle * 3.14159265f / 360.0f));
        const int32_t top = int32_t(kSize / 2 + 60 * pixelsPerUnit), side = int32_t(20 * pixelsPerUnit);
        const auto red = [](Rgba x) { return x.r > 200 && x.g < 50; };
        // The counted region is shrunk by 2 pixels on every edge so that rounding at the borders
        // cannot change the count. Since Count's end bounds are exclusive, the area is (2·side -
        // 4)·(top - 100 - 4).
        const int32_t inside = shown.Count(kSize / 2 - side + 2, kSize / 2 + 2, kSize / 2 + side - 2, top - 2, red);
        const int32_t outside = shown.Count(0, 0, kSize, kSize, red) - inside;
        if (c.shown) {
            EXPECT_EQ(inside, (2 * side - 4) * (top - kSize / 2 - 4)) << c.name;
            // A red border a few pixels wide beyond the expected rectangle is tolerated; anything
            // larger fails.
            EXPECT_LT(outside, 4 * (2 * side + top)) << c.name << ": the picture is larger than it should be";
        } else {
            EXPECT_EQ(inside + outside, 0) << c.name;
        }
    }
}

TEST(Guide, PictureChoice)
{
    WebPageRig page;
    LoadTestPlayer& p = page.player;
    // With local loading off, a relative guide name is resolved against the remote scene
    // directory.
    p.load.localLoad = 0;
    p.load.sceneDirectory = "http://example.test/scenes/";
    Texture* builtin = p.textures.Add(131);
    p.sceneDraw.defaultGuideImage = builtin;

    p.GuideImage("guide.png");
    ASSERT_NE(p.sceneDraw.guideImage, nullptr);
    Texture* asked = p.sceneDraw.guideImage;
    EXPECT_EQ(asked->title, "http://example.test/scenes/guide.png");
    EXPECT_EQ(page.browser.RequestedUrls(), std::vector<std::string>{"http://example.test/scenes/guide.png"});
    EXPECT_EQ(p.load.requestKind, int(DownloadGuide));
    // The download is pumped and checked before the next calls, so the texture is known when it is
    // asked for again by its full URL.
    page.browser.PumpAll();
    p.CheckDownload();

    // The request flag is cleared so the next check shows that falling back to the built-in
    // picture itself asks for a redraw.
    p.draw.redrawRequest = 0;
    p.GuideImage("");
    EXPECT_EQ(p.sceneDraw.guideImage, builtin);
    EXPECT_EQ(p.draw.redrawRequest, 1);

    // A full URL equal to a known texture's title reuses that texture, and the browser still holds
    // just one request.
    p.GuideImage("http://example.test/scenes/guide.png");
    EXPECT_EQ(p.sceneDraw.guideImage, asked) << "the picture already known is taken again";
    EXPECT_EQ(page.browser.requests.size(), 1u) << "and not downloaded again";

    p.GuideImage(nullptr);
    EXPECT_EQ(p.sceneDraw.guideImage, builtin);
}

TEST(Guide, LocalPictureIsReadOnlyForALocalPage)
{
    kubwriter::ScratchDir folder;
    const std::string file = folder.path() + "/guide.png";
    // An 8 by 4 green PNG is written to the scratch folder, so a successful local read shows up as
    // width 8.
    const Bytes png = WritePng(Filled(8, 4, {0, 255, 0, 255}));
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);

    TestPlayer local;
    local.SetDocumentBase(("file://" + folder.path()).c_str());
    local.load.sceneDirectory = folder.path() + "/";
    local.GuideImage("guide.png");
    ASSERT_NE(local.sceneDraw.guideImage, nullptr);
    EXPECT_TRUE(local.sceneDraw.guideImage->loaded);
    EXPECT_EQ(local.sceneDraw.guideImage->pages[0].imageWidth, 8);

    WebPageRig page; // a page from the web, before any scene set the load to remote
    // A web page given an absolute local path gets a texture that is never loaded, and no request
    // reaches the browser.
    page.player.GuideImage(file.c_str());
    ASSERT_NE(page.player.sceneDraw.guideImage, nullptr);
    EXPECT_FALSE(page.player.sceneDraw.guideImage->loaded) << "a web page made the player read a local file";
    EXPECT_TRUE(page.browser.requests.empty());
}

// ---- Background rectangle -----------------------------------------------------------------------------------------

TEST(BackgroundRect, OneImagePixelPerScreenPixel)
{
    struct Case {
        const char* name;
        int32_t pictureWidth, pictureHeight;
        uint32_t viewWidth, viewHeight;
        int32_t uienable;
        float uLow, vLow, uHigh, vHigh;
    };
    // 1024 wide in an 800-wide view leaves (1024 - 800) / 2 = 112 pixels per side, and 112 / 1024
    // = 0.109375. Vertically, 0.109375·768 = 84 per side, leaving 600 rows, so the strip takes 36
    // of 636. Without the strip, 0.0859375·768 = 66 per side, leaving 636. A 400 by 300 picture
    // spans -0.5 to 1.5, two repeats each way.
    const Case cases[] = {
        {"1024 x 768 in 800 x 636 with the control strip", 1024, 768, 800, 636, 1, 0.109375f, 0.109375f, 0.890625f,
         0.890625f},
        {"without the control strip", 1024, 768, 800, 636, 0, 0.109375f, 0.0859375f, 0.890625f, 0.9140625f},
        {"picture smaller than the view repeats", 400, 300, 800, 636, 1, -0.5f, -0.5f, 1.5f, 1.5f},
        {"picture without a size stays whole", 0, 0, 800, 636, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        FrameRig rig(false, 16, 16);
        CQenPlyr& p = rig.player;
        rig.record.width = c.viewWidth;
        rig.record.height = c.viewHeight;
        // CalcBgUV reads the view size through the host window record set here.
        p.host.window = &rig.record;
        p.nav.uienable = c.uienable;
        Texture* picture = rig.SolidTexture({1, 2, 3, 255});
        picture->pages[0].imageWidth = c.pictureWidth;
        picture->pages[0].imageHeight = c.pictureHeight;
        // The outputs start at -9, so any value CalcBgUV leaves unwritten fails the checks.
        float u0 = -9, v0 = -9, u1 = -9, v1 = -9;
        p.CalcBgUV(picture, u0, v0, u1, v1);
        EXPECT_FLOAT_EQ(u0, c.uLow) << c.name;
        EXPECT_FLOAT_EQ(v0, c.vLow) << c.name;
        EXPECT_FLOAT_EQ(u1, c.uHigh) << c.name;
        EXPECT_FLOAT_EQ(v1, c.vHigh) << c.name;
    }
    // No picture, or one without an OpenGL texture yet: the whole picture.
    TestPlayer p;
    Texture untitled;
    for (const Texture* t : {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(&untitled)}) {
        float u0 = -9, v0 = -9, u1 = -9, v1 = -9;
        p.CalcBgUV(t, u0, v0, u1, v1);
        EXPECT_EQ(u0, 0.0f);
        EXPECT_EQ(v0, 0.0f);
        EXPECT_EQ(u1, 1.0f);
        EXPECT_EQ(v1, 1.0f);
    }
}

// ---- Backdrop -----------------------------------------------------------------------------------------------------

TEST(Backdrop, LiesUnderTheFloorAtItsPlaceAndScale)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        int32_t x0, x1, z0, z1; // world extent expected, -1 for none
    };
    // A 40 by 20 picture spans x -20 to 20 and z -10 to 10. Scale 2 doubles that to 80 by 40
    // around (30, -40), giving x -10 to 70 and z -50 to -30. A quarter turn swaps the two extents.
    const std::vector<Case> cases = {
        {"picture size at one unit per pixel", [](CQenPlyr&) {}, -20, 20, -10, 10},
        {"scaled and moved",
         [](CQenPlyr& p) {
             p.sceneDraw.backdropScale[0] = 2;
             p.sceneDraw.backdropRect[0] = 30;
             p.sceneDraw.backdropRect[1] = -40;
         },
         -10, 70, -50, -30},
        {"turned a quarter", [](CQenPlyr& p) { p.sceneDraw.backdropAngle = 90; }, -10, 10, -20, 20},
        {"hidden by the page", [](CQenPlyr& p) { p.display.showbackdrop = 0; }, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        GridRig g;
        g.FromAbove();
        CQenPlyr& p = g.rig.player;
        Texture* picture = g.rig.SolidTexture({0, 0, 255, 255});
        picture->pages[0].imageWidth = 40;
        picture->pages[0].imageHeight = 20;
        p.sceneDraw.backdropTexture = picture;
        c.setUp(p);
        const PixelImage shown = g.rig.Frame();
        const auto blue = [](Rgba x) { return x.b > 200 && x.r < 50; };
        // Extents of -1 mean the backdrop must leave no blue pixel anywhere.
        if (c.x0 < 0 && c.x1 < 0) {
            EXPECT_EQ(shown.Count(0, 0, kSize, kSize, blue), 0) << c.name;
            continue;
        }
        const int32_t w = c.x1 - c.x0, h = c.z1 - c.z0;
        // The interior, shrunk by one pixel on each side, must be fully blue, and the total may
        // spill one pixel beyond the extent. For 40 by 20 that is exactly 684 inside and at most
        // 924 in all.
        EXPECT_EQ(shown.Count(100 + c.x0 + 1, 100 + c.z0 + 1, 100 + c.x1 - 1, 100 + c.z1 - 1, blue), (w - 2) * (h - 2))
            << c.name;
        EXPECT_LE(shown.Count(0, 0, kSize, kSize, blue), (w + 2) * (h + 2)) << c.name;
    }
}

} // namespace
