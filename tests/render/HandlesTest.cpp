// The selected object's handles: which of the four show for its scene file and the page's settings, where the
// mouse can hit them, how handles that meet are pushed apart, their icons on screen, and the plan view's camera
// icon. Drawn for real offscreen.
#include "MarkersRig.h"

#include "KubMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kSize = 200;

// A player whose selected model has a box with its top face at y = 2; the handles are drawn straight, outside a
// frame, with the projection the renderer holds.
struct HandleRig {
    explicit HandleRig(const char* fileName = "http://example.test/furn_chair.kub") : rig(false, kSize, kSize)
    {
        EXPECT_EQ(rig.initResult, 0);
        CQenPlyr& p = rig.player;
        p.scene.files.resize(1);
        p.scene.files[0].fileName = fileName;
        model = rig.AddModel({{-1, -1, 1, 1, 25, 1, 1, 1, 1}});
        p.edit.selected = model;
        p.editing.translationmode = 1;
        p.overlay.extraui = 2 | 4;
        p.editing.moveAxis = 7;
        // The box of a bench in front of the eye: its four top corners land more than a handle gap apart.
        Box({-10, 0, 20}, {10, 10, 30});
    }

    void Box(_D3DVECTOR lo, _D3DVECTOR hi)
    {
        const float box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        std::copy(box, box + 6, rig.player.overlay.selectionBox);
    }

    // A view with parallel rays, one world unit to the pixel.
    void Parallel() { OnePixelPerUnit(rig, kSize); }

    void Draw()
    {
        rig.gl->setCurrent(0);
        rig.player.DrawController();
    }

    // The handles drawn alone over a cleared view, as presented.
    PixelImage DrawAlone()
    {
        rig.gl->setCurrent(0);
        rig.gl->clear(1);
        rig.player.DrawController();
        rig.gl->resolve();
        rig.gl->swap();
        return rig.Shown();
    }

    // The handles that can be hit, as a text of their numbers ("0123", "" for none).
    std::string Hittable() const
    {
        std::string shown;
        for (int i = 0; i < 4; ++i) {
            const int32_t* at = &rig.player.overlay.controllerRects[i * 3];
            if (at[0] != -100 || at[1] != -100) shown += char('0' + i);
        }
        return shown;
    }

    FrameRig rig;
    kubModel* model = nullptr;
};

// ---- Which handles show -------------------------------------------------------------------------------------------

TEST(Handles, SetByFileNameAndSettings)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<void(HandleRig&)> setUp;
        std::string hittable;
    };
    const auto none = [](HandleRig&) {};
    const std::vector<Case> cases = {
        {"furniture: all four", "furn_chair.kub", none, "0123"},
        {"furniture not first pickable of its file: turn and lift only", "furn_chair.kub",
         [](HandleRig& h) {
             // The selection is a later model of the same file than the rig's first one, which is pickable.
             h.model = h.rig.AddModel({{-1, -1, 1, 1, 40, 1, 1, 1, 1}});
             h.rig.player.edit.selected = h.model;
         },
         "01"},
        {"pillar keeps the set", "pillar_round.kub", none, "0123"},
        {"beam keeps the set", "beam2.kub", none, "0123"},
        {"wall panel keeps the set", "dwall.kub", none, "0123"},
        {"any other file: lift and delete", "sofa.kub", none, "13"},
        {"prefixes are case-sensitive", "Furn_chair.kub", none, "13"},
        {"a file index naming no loaded file", "furn_chair.kub", [](HandleRig& h) { h.model->fileIndex = 7; }, "13"},
        {"without the move-and-turn bit: copy and delete", "furn_chair.kub",
         [](HandleRig& h) { h.rig.player.editing.readonlymode = 1 | 4 | 8; }, "23"},
        {"without the delete bit", "furn_chair.kub",
         [](HandleRig& h) { h.rig.player.editing.readonlymode = 1 | 2 | 8; }, "012"},
        {"without the copy bit", "furn_chair.kub", [](HandleRig& h) { h.rig.player.editing.readonlymode = 1 | 2 | 4; },
         "013"},
        {"copy icon hidden", "furn_chair.kub", [](HandleRig& h) { h.rig.player.overlay.hidecopyicon = 1; }, "013"},
        {"hidden copy icon stays as swap for furniture", "furn_chair.kub",
         [](HandleRig& h) {
             h.rig.player.overlay.hidecopyicon = 1;
             h.rig.player.overlay.showexchangeicon = 1;
         },
         "0123"},
        {"hidden copy icon with swap on a pillar", "pillar.kub",
         [](HandleRig& h) {
             h.rig.player.overlay.hidecopyicon = 1;
             h.rig.player.overlay.showexchangeicon = 1;
         },
         "013"},
        {"no vertical turning: no turn handle", "furn_chair.kub",
         [](HandleRig& h) { h.rig.player.editing.rotationAxis = 5; }, "123"},
        {"no vertical moving: no lift handle", "furn_chair.kub",
         [](HandleRig& h) { h.rig.player.editing.moveAxis = 5; }, "023"},
        {"without the control panel: no lift handle", "furn_chair.kub",
         [](HandleRig& h) { h.rig.player.overlay.extraui = 2; }, "023"},
        {"plan view: no lift handle", "furn_chair.kub",
         [](HandleRig& h) { h.rig.player.camera.cameraMode = h.rig.player.camera.topView = 1; }, "023"},
        {"locked object", "furn_chair.kub", [](HandleRig& h) { h.model->locked = 1; }, ""},
        {"wall", "furn_chair.kub", [](HandleRig& h) { h.model->roomKind = RoomKindWall; }, ""},
        {"navigating", "furn_chair.kub", [](HandleRig& h) { h.rig.player.editing.translationmode = 0; }, ""},
        {"boxes off", "furn_chair.kub", [](HandleRig& h) { h.rig.player.overlay.boundingbox = 0; }, ""},
        {"selection not allowed", "furn_chair.kub", [](HandleRig& h) { h.rig.player.editing.readonlymode = 2 | 4 | 8; },
         ""},
        {"handles not asked for", "furn_chair.kub", [](HandleRig& h) { h.rig.player.overlay.extraui = 4; }, ""},
        {"nothing selected", "furn_chair.kub", [](HandleRig& h) { h.rig.player.edit.selected = nullptr; }, ""},
    };
    for (const Case& c : cases) {
        HandleRig h((std::string("http://example.test/dir/") + c.file).c_str());
        c.setUp(h);
        // Left-over positions of an earlier frame must not stay hittable.
        std::fill(std::begin(h.rig.player.overlay.controllerRects), std::end(h.rig.player.overlay.controllerRects), 50);
        h.Draw();
        EXPECT_EQ(h.Hittable(), c.hittable) << c.name;
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

TEST(Handles, HandleBehindTheEyeCannotBeHit)
{
    HandleRig h;
    // The box reaches behind the eye: the corners at z = -10 have no place on the screen.
    h.Box({-5, 0, -10}, {5, 2, 20});
    h.Draw();
    EXPECT_EQ(h.Hittable(), "03");
    for (int i : {1, 2}) {
        EXPECT_EQ(h.rig.player.overlay.controllerRects[i * 3], -100) << i;
        EXPECT_EQ(h.rig.player.overlay.controllerRects[i * 3 + 1], -100) << i;
    }
}

TEST(Handles, HitPositionsAreTheProjectedTopCorners)
{
    HandleRig h;
    h.Draw();
    // Perspective as the renderer sets it up: x and y scale by 1 / (z tan(angle / 2)).
    float angle = 0, aspect = 0, nearZ = 0, farZ = 0;
    h.rig.gl->getPers(angle, aspect, nearZ, farZ);
    const float t = std::tan(angle * 3.14159265f / 360.0f);
    const _D3DVECTOR corners[4] = {{10, 10, 30}, {10, 10, 20}, {-10, 10, 20}, {-10, 10, 30}};
    for (int i = 0; i < 4; ++i) {
        const float x = kSize / 2.0f * (1 + corners[i].x / (corners[i].z * t));
        const float y = kSize / 2.0f * (1 - corners[i].y / (corners[i].z * t));
        EXPECT_NEAR(h.rig.player.overlay.controllerRects[i * 3], x, 1.0f) << i;
        EXPECT_NEAR(h.rig.player.overlay.controllerRects[i * 3 + 1], y, 1.0f) << i;
        EXPECT_EQ(h.rig.player.overlay.controllerRects[i * 3 + 2], 0) << i;
    }
}

// ---- Spreading ----------------------------------------------------------------------------------------------------

TEST(Handles, HandlesOnOnePixelEndAGapApart)
{
    HandleRig h;
    h.Parallel();
    // With parallel rays the corners at the near and far end of each side fall on one pixel.
    h.Box({-60, 0, 20}, {60, 2, 30});
    h.Draw();
    const int32_t* r = h.rig.player.overlay.controllerRects;
    EXPECT_EQ(h.Hittable(), "0123");
    // Pairs (0, 1) at x = 160 and (2, 3) at x = 40: the first of each moves 18.5 pixels right, the other 17.5 left.
    EXPECT_NEAR(r[0], 178.5f, 1.0f);
    EXPECT_NEAR(r[3], 142.5f, 1.0f);
    EXPECT_NEAR(r[6], 58.5f, 1.0f);
    EXPECT_NEAR(r[9], 22.5f, 1.0f);
    EXPECT_NEAR(r[0] - r[3], 36, 1);
    EXPECT_NEAR(r[6] - r[9], 36, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r[i * 3 + 1], 98, 1) << "spreading moves along x only; handle " << i;
}

TEST(Handles, CrowdedHandlesSpreadIntoARow)
{
    HandleRig h;
    h.Parallel();
    // A narrow box: the four handles start within 4 pixels of each other, in two pairs on one pixel each.
    h.Box({-2, 0, 20}, {2, 2, 30});
    h.Draw();
    const int32_t* r = h.rig.player.overlay.controllerRects;
    // Pushed apart in passes, they end in a row in handle order, a little under a gap apart, around the box.
    for (int i = 0; i + 1 < 4; ++i) {
        EXPECT_GE(r[i * 3] - r[i * 3 + 3], 33) << "handles " << i << " and " << i + 1;
        EXPECT_LE(r[i * 3] - r[i * 3 + 3], 37) << "handles " << i << " and " << i + 1;
    }
    EXPECT_NEAR((r[0] + r[9]) / 2.0f, 100.0f, 2.0f);
}

// ---- Icons on screen ----------------------------------------------------------------------------------------------

TEST(Handles, EachHandleShowsItsIconTintedYellow)
{
    struct Case {
        const char* name;
        bool swap;
        bool grouping;
    };
    const Case cases[] = {{"copy", false, false}, {"swap", true, false}, {"grouping tint", false, true}};
    for (const Case& c : cases) {
        HandleRig h;
        CQenPlyr& p = h.rig.player;
        p.overlay.showexchangeicon = c.swap;
        p.edit.groupingmode = c.grouping;
        // Icons: rotate white, vertical red, copy green, delete (255, 128, 0), swap (128, 255, 255).
        p.sceneDraw.controllerTextures[1] = h.rig.SolidTexture({255, 255, 255, 255});
        p.sceneDraw.controllerTextures[6] = h.rig.SolidTexture({255, 0, 0, 255});
        p.sceneDraw.controllerTextures[3] = h.rig.SolidTexture({0, 255, 0, 255});
        p.sceneDraw.controllerTextures[4] = h.rig.SolidTexture({255, 128, 0, 255});
        p.sceneDraw.controllerTextures[7] = h.rig.SolidTexture({128, 255, 255, 255});
        const PixelImage shown = h.DrawAlone();
        const Rgba tint = c.grouping ? Rgba{0xa3, 0xd2, 0x4a, 255} : Rgba{255, 255, 0, 255};
        const auto times = [](uint8_t a, uint8_t b) { return uint8_t((a * b + 127) / 255); };
        const Rgba icons[4] = {{255, 255, 255, 255},
                               {255, 0, 0, 255},
                               c.swap ? Rgba{128, 255, 255, 255} : Rgba{0, 255, 0, 255},
                               {255, 128, 0, 255}};
        for (int i = 0; i < 4; ++i) {
            const int32_t x = p.overlay.controllerRects[i * 3], y = kSize - 1 - p.overlay.controllerRects[i * 3 + 1];
            const Rgba want{times(icons[i].r, tint.r), times(icons[i].g, tint.g), times(icons[i].b, tint.b), 255};
            for (int32_t dx : {-9, 0, 9})
                EXPECT_TRUE(NearColour(shown.At(x + dx, y), want.r, want.g, want.b, 3))
                    << c.name << ": handle " << i << " at +" << dx << " shows " << Describe(shown.At(x + dx, y));
            EXPECT_TRUE(IsBlack(shown.At(x + 14, y))) << c.name << ": icon larger than 24 pixels, handle " << i;
        }
        EXPECT_TRUE(p.sceneDraw.controllerTextures[0] == nullptr || p.sceneDraw.controllerTextures[0]->stopped);
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

TEST(Handles, HeldOverAnotherObjectShowsTheDropMarkerInstead)
{
    HandleRig h;
    CQenPlyr& p = h.rig.player;
    Texture* marker = h.rig.SolidTexture({0, 0, 255, 255});
    marker->stopped = true;
    p.sceneDraw.controllerTextures[0] = marker;
    p.sceneDraw.controllerTextures[1] = p.sceneDraw.controllerTextures[3] = p.sceneDraw.controllerTextures[4] =
        p.sceneDraw.controllerTextures[6] = h.rig.SolidTexture({255, 255, 255, 255});
    p.drag.dragDetached = 1;
    h.Parallel();
    h.Box({-20, 0, 20}, {20, 10, 30});
    const PixelImage shown = h.DrawAlone();
    EXPECT_FALSE(marker->stopped) << "the marker plays while it shows";
    // The top centre (0, 10, 25) lands at pixel (100, 90) from the top: the marker stands on it, 24 pixels tall.
    EXPECT_TRUE(NearColour(shown.At(100, kSize - 1 - 80), 0, 0, 255)) << Describe(shown.At(100, kSize - 1 - 80));
    EXPECT_TRUE(IsBlack(shown.At(100, kSize - 1 - 95))) << "the marker reaches below the box top";
    EXPECT_EQ(shown.Count(0, 0, kSize, kSize, [](Rgba c) { return c.r > 128; }), 0) << "handle icons drawn too";
}

// ---- Camera icon --------------------------------------------------------------------------------------------------

TEST(CameraIcon, PointsTheWayTheSavedCameraLooks)
{
    struct Case {
        const char* name;
        float dx, dz;     // the saved camera's view direction; +z shows upwards in the top view
        float tipX, tipY; // tip minus origin in pixels
    };
    const Case cases[] = {{"up the screen", 0, 1, 0, -79}, {"right", 1, 0, 79, 0}, {"down", 0, -1, 0, 79}};
    for (const Case& c : cases) {
        FrameRig rig(false, kSize, kSize);
        ASSERT_EQ(rig.initResult, 0);
        CQenPlyr& p = rig.player;
        p.overlay.extraui = 1;
        p.camera.cameraMode = p.camera.topView = 1;
        p.sceneDraw.camIconTexture = rig.SolidTexture({255, 255, 255, 255});
        p.SetViewMatrix(ViewFromAbove());
        OnePixelPerUnit(rig, kSize);
        p.camera.savedCameraMatrix = IDENTITYMATRIX;
        p.camera.savedCameraMatrix._31 = c.dx, p.camera.savedCameraMatrix._33 = c.dz;
        p.camera.savedCameraMatrix._41 = 30, p.camera.savedCameraMatrix._43 = -20;
        rig.gl->setCurrent(0);
        rig.gl->clear(1);
        p.DrawCamIcon();
        rig.gl->resolve();
        rig.gl->swap();
        const int32_t* r = p.overlay.camIconRects;
        EXPECT_NEAR(r[0], 130, 1) << c.name;
        EXPECT_NEAR(r[1], 120, 1) << c.name;
        EXPECT_NEAR(r[3] - r[0], c.tipX, 1) << c.name;
        EXPECT_NEAR(r[4] - r[1], c.tipY, 1) << c.name;
        const PixelImage shown = rig.Shown();
        const int32_t midX = (r[0] + r[3]) / 2, midY = kSize - 1 - (r[1] + r[4]) / 2;
        EXPECT_TRUE(NearColour(shown.At(midX, midY), 255, 255, 255)) << c.name << ": icon body missing";
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

TEST(CameraIcon, OnlyInThePlanViewWithASceneAndTheBitSet)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
    };
    const std::vector<Case> cases = {
        {"not the plan view", [](CQenPlyr& p) { p.camera.topView = 0; }},
        {"bit not set", [](CQenPlyr& p) { p.overlay.extraui = 2; }},
        {"three slots", [](CQenPlyr& p) { p.objects.Allocate(3); }},
    };
    for (const Case& c : cases) {
        FrameRig rig(false, kSize, kSize);
        CQenPlyr& p = rig.player;
        p.overlay.extraui = 1;
        p.camera.cameraMode = p.camera.topView = 1;
        std::fill(std::begin(p.overlay.camIconRects), std::end(p.overlay.camIconRects), 7);
        c.setUp(p);
        rig.gl->setCurrent(0);
        p.DrawCamIcon();
        EXPECT_EQ(p.overlay.camIconRects[0], 7) << c.name;
        EXPECT_EQ(p.overlay.camIconRects[4], 7) << c.name;
    }
}

} // namespace
