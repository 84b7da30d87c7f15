// Stencil shadows drawn for real: a box floating over a floor, lit straight from above, darkens the floor under it
// and nowhere else; the soft form fades across the shadow's edge; volumes are rebuilt only when the light turns
// relative to the model.
#include "ShadowPassScene.h"

#include <algorithm>
#include <string>

namespace
{

constexpr int32_t kWidth = 200, kHeight = 150;
constexpr PartRgb kFloorColour{200, 200, 200};
constexpr PartRgb kBoxColour{60, 60, 200};

class ShadowPassTest : public OffscreenGLTest
{
protected:
    // The floor receives shadows (drawn before them); the box casts one.
    void BuildScene(float density = 0.4f)
    {
        player = std::make_unique<PassPlayer>(gl());
        floor = AddFloor(*player, 0, -150, 150, -150, 150, kFloorColour);
        floor->attributes[0].semitransparent = 1;
        box = AddBox(*player, {-15, 50, -15}, {15, 70, 15}, kBoxColour);
        box->attributes[0].outlineEdges = 1;
        light = AddLight(*player, {0, -1, 0}, true, density);
        LookFrom(*player, {0, 60, -150}, 21.8f);
    }

    // One frame as the frame draws it: receivers, shadows, the rest.
    PixelImage Frame()
    {
        gl().setCurrent(0);
        gl().clear(1);
        player->draw.drawPass = 1;
        player->Draw();
        player->DrawShadows();
        player->draw.drawPass = 2;
        player->Draw();
        return fx->Present();
    }

    Rgba At(const PixelImage& image, _D3DVECTOR point) { return image.At(Px(point).x, Px(point).y); }
    Pixel Px(_D3DVECTOR point) { return PixelOf(gl(), point); }

    std::unique_ptr<PassPlayer> player;
    kubModel* floor = nullptr;
    kubModel* box = nullptr;
    kubLight* light = nullptr;
};

// Floor points under the box (seen beneath it from the camera) and well away from it.
const _D3DVECTOR kUnder[] = {{0, 0, 0}, {-5, 0, -3}, {5, 0, 3}};
const _D3DVECTOR kAway[] = {{60, 0, 10}, {-60, 0, 10}, {0, 0, -60}};

TEST_P(ShadowPassTest, DarkensTheFloorOnlyWhereTheLightIsBlocked)
{
    struct Case {
        const char* name;
        int32_t shadowmode;
        int32_t viewport[4]; // width 0: the whole drawable
        bool darkened;
    };
    const Case cases[] = {
        {"hard", 0, {0, 0, 0, 0}, true},
        {"soft", 1, {0, 0, 0, 0}, true},
        {"soft, negative mode", -1, {0, 0, 0, 0}, true},
        {"none", 2, {0, 0, 0, 0}, false},
        {"hard in an offset viewport", 0, {40, 25, 130, 110}, true},
        {"soft in an offset viewport", 1, {40, 25, 130, 110}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Make(kWidth, kHeight));
        if (c.viewport[2]) gl().setViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        BuildScene(0.5f);
        player->display.shadowmode = c.shadowmode;
        const PixelImage image = Frame();
        const Rgba lit = At(image, kAway[0]);
        ASSERT_GT(Brightness(lit), 300) << "the floor is drawn: " << Describe(lit);
        for (const _D3DVECTOR& p : kAway)
            EXPECT_TRUE(NearColour(At(image, p), lit.r, lit.g, lit.b, 3)) << "lit floor " << Describe(At(image, p));
        for (const _D3DVECTOR& p : kUnder) {
            const Rgba under = At(image, p);
            if (c.darkened) // density 0.5 halves the floor
                EXPECT_TRUE(NearColour(under, lit.r / 2, lit.g / 2, lit.b / 2, 6)) << "shadowed " << Describe(under);
            else
                EXPECT_TRUE(NearColour(under, lit.r, lit.g, lit.b, 3)) << "no shadow " << Describe(under);
        }
        // The caster itself is drawn after the shadows and stays as it is.
        const Rgba front = At(image, {0, 60, -15});
        EXPECT_GT(int(front.b), int(front.r) + 40) << "box front " << Describe(front);
        if (c.viewport[2]) {
            EXPECT_EQ(image.At(c.viewport[0] - 2, c.viewport[1] + 10).r, 0) << "nothing drawn left of the viewport";
        }
        if (c.shadowmode == 1) { // the soft form reads back exactly the viewport
            const int32_t w = c.viewport[2] ? c.viewport[2] : kWidth, h = c.viewport[2] ? c.viewport[3] : kHeight;
            EXPECT_EQ(player->draw.workBufferPixels, uint64_t(w) * uint64_t(h));
        }
    }
}

TEST_P(ShadowPassTest, SoftShadowFadesAcrossItsEdgeAndHardOneDoesNot)
{
    for (int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode ? "soft" : "hard");
        ASSERT_TRUE(Make(kWidth, kHeight));
        BuildScene(1.0f);
        player->display.shadowmode = mode;
        const PixelImage image = Frame();
        // Walk along the row through a point under the box, from inside the shadow out past its edge at x = 15.
        const Pixel inside = Px({0, 0, 0}), outside = Px({40, 0, 0});
        const int32_t dark = Brightness(image.At(inside.x, inside.y));
        const int32_t bright = Brightness(image.At(outside.x, inside.y));
        ASSERT_LT(dark, bright / 4) << "full density blackens the floor";
        int32_t between = 0, previous = dark;
        bool rising = true;
        for (int32_t x = inside.x; x <= outside.x; ++x) {
            const int32_t b = Brightness(image.At(x, inside.y));
            if (b > dark + 20 && b < bright - 20) ++between;
            if (b + 6 < previous) rising = false;
            previous = b;
        }
        EXPECT_TRUE(rising) << "brightness only grows outwards";
        if (mode == 1)
            EXPECT_GE(between, 3) << "a soft edge spans several pixels";
        else
            EXPECT_LE(between, 1) << "a hard edge is a step";
    }
}

TEST_P(ShadowPassTest, SoftShadowDrawnFrameAfterFrameMatchesAFirstFrame)
{
    // Each step changes where the shadow falls or how large its rectangle is; a player that has drawn every step
    // before (its alpha texture kept, and larger than the rectangle now) must draw what a new player draws at once.
    struct Step {
        const char* name;
        float dx, dy;        // the box moved by
        int32_t viewport[4]; // width 0: the view stays as it is
    };
    const Step steps[] = {
        {"as built", 0, 0, {0, 0, 0, 0}},
        {"moved aside", 25, 0, {0, 0, 0, 0}},
        {"raised: a larger shadow", 0, 40, {0, 0, 0, 0}},
        {"lowered: a smaller one", 0, -60, {0, 0, 0, 0}},
        {"an offset viewport", 0, 0, {40, 25, 130, 110}},
        {"the whole drawable again", -25, 20, {0, 0, kWidth, kHeight}},
    };
    auto build = [this] {
        BuildScene(0.8f);
        player->display.shadowmode = 1;
    };
    auto move = [](kubModel& b, const Step& step) {
        b.localMatrix._41 += step.dx;
        b.localMatrix._42 += step.dy;
    };
    ASSERT_TRUE(Make(kWidth, kHeight));
    build();
    Frame(); // the context's first frame is not what is compared here
    std::unique_ptr<PassPlayer> kept = std::move(player);
    kubModel* keptBox = box;
    uint32_t texture = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        const Step& step = steps[i];
        if (step.viewport[2]) gl().setViewport(step.viewport[0], step.viewport[1], step.viewport[2], step.viewport[3]);
        move(*keptBox, step);
        player = std::move(kept);
        const PixelImage again = Frame();
        kept = std::move(player);
        if (i == 0) texture = kept->draw.shadowTexture.name;
        EXPECT_NE(texture, 0u);
        EXPECT_EQ(kept->draw.shadowTexture.name, texture) << "one texture serves every frame";

        build();
        for (size_t j = 0; j <= i; ++j)
            move(*box, steps[j]);
        const PixelImage first = Frame();
        EXPECT_EQ(first.Differences(again, 0), 0);
        const float x = box->localMatrix._41;
        EXPECT_LT(Brightness(At(first, {x, 0, 0})), Brightness(At(first, {x - 50, 0, 10})) - 60) << "a shadow";
    }

    // A name recorded for another context is not this context's texture: the frame makes its own.
    player->draw.shadowTexture = KeptTexture{12345, kWidth, kHeight, std::make_shared<GpuNameDeleter>(nullptr)};
    const PixelImage before = Frame();
    EXPECT_NE(player->draw.shadowTexture.name, 12345u);
    EXPECT_EQ(player->draw.shadowTexture.context, gl().gpuNameDeleter());
    build();
    for (const Step& step : steps)
        move(*box, step);
    EXPECT_EQ(Frame().Differences(before, 0), 0);
}

TEST_P(ShadowPassTest, VolumesFollowTheLightAndNotAMove)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    BuildScene();
    player->GenerateShadow();
    const LightListEntry& volume = box->attributes[0].lightLists[0];
    // Lit straight from above, only the bottom's four edges are the silhouette: four quads.
    EXPECT_EQ(volume.vertexCount, 16u);
    const uint32_t built = volume.id;
    EXPECT_NE(built, 0u);
    EXPECT_EQ(floor->attributes[0].lightLists[0].id, 0u) << "a part that is not a caster gets no volume";

    // Moving the model without turning it keeps its volume (a display list would be remade under a new name).
    box->localMatrix._41 += 30;
    box->verticesChanged = 0;
    const _D3DVECTOR before = box->lightEntries[0];
    player->GenerateShadow();
    EXPECT_TRUE(IsEqual(box->lightEntries[0], before));
    EXPECT_EQ(box->verticesChanged, 0u);

    // Turning the light by 90 degrees rebuilds: now a side's edges are the silhouette.
    light->localMatrix = IDENTITYMATRIX; // shines along +z
    player->GenerateShadow();
    EXPECT_FALSE(IsEqual(box->lightEntries[0], before));
    EXPECT_EQ(box->attributes[0].lightLists[0].vertexCount, 16u);

    // Changed vertices rebuild even for the same light.
    box->verticesChanged = 1;
    player->GenerateShadow();
    EXPECT_EQ(box->verticesChanged, 0u);
}

TEST_P(ShadowPassTest, VolumesEndBelowTheSceneAndFollowAMoveOrAChangedSceneBox)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    BuildScene(0.5f);
    player->display.shadowmode = 0;
    Frame();
    const LightListEntry& volume = box->attributes[0].lightLists[0];
    // Lit from above, the volume ends just under the floor (the lowest point of the scene), not far below it.
    EXPECT_LT(volume.low.y, 0.0f);
    EXPECT_GT(volume.low.y, -10.0f);
    EXPECT_FLOAT_EQ(volume.high.y, 70.0f) << "from the silhouette down";

    struct Step {
        const char* name;
        void (*change)(kubModel& box, kubModel& floor);
        _D3DVECTOR shadowed; // a floor point that must now lie in the shadow
        bool rebuilt;
    };
    const Step steps[] = {
        // Sideways the end plane stays where it was in the model's space: the volume is kept.
        {"moved sideways", [](kubModel& b, kubModel&) { b.localMatrix._41 += 20; }, {20, 0, 0}, false},
        // Raised, a volume kept from before would end above the floor.
        {"raised", [](kubModel& b, kubModel&) { b.localMatrix._42 += 60; }, {20, 0, 0}, true},
        // The floor lowered: the box is where it was, but the scene box reaches further down.
        {"floor lowered", [](kubModel&, kubModel& f) { f.localMatrix._42 -= 40; }, {20, -40, 0}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const float before[4] = {volume.endPlane[0], volume.endPlane[1], volume.endPlane[2], volume.endPlane[3]};
        step.change(*box, *floor);
        const PixelImage image = Frame();
        const bool same = std::equal(before, before + 4, volume.endPlane);
        EXPECT_EQ(!same, step.rebuilt) << "end plane " << volume.endPlane[3] << " was " << before[3];
        const Rgba lit = At(image, {step.shadowed.x + 70, step.shadowed.y, step.shadowed.z + 10});
        const Rgba under = At(image, step.shadowed);
        ASSERT_GT(Brightness(lit), 300) << "the floor is drawn: " << Describe(lit);
        EXPECT_TRUE(NearColour(under, lit.r / 2, lit.g / 2, lit.b / 2, 6)) << "shadowed " << Describe(under);
    }
}

TEST_P(ShadowPassTest, NothingIsBuiltOrDrawnWhenShadowsAreOff)
{
    struct Case {
        const char* name;
        void (*set)(CQenPlyr&);
    };
    const Case cases[] = {
        {"shadowmode 2", [](CQenPlyr& p) { p.display.shadowmode = 2; }},
        {"top view", [](CQenPlyr& p) { p.camera.topView = 1; }},
        {"hint 0x04", [](CQenPlyr& p) { p.display.renderinghint = 0x04; }},
        {"mini-map", [](CQenPlyr& p) { p.draw.layoutPass = 1; }},
        {"hint 0x01 while a button is held", [](CQenPlyr& p) { p.display.renderinghint = 0x01, p.input.leftDown = 1; }},
        {"light without shadow",
         [](CQenPlyr& p) {
             for (auto& o : p.objects.objects)
                 if (o && o->kind == KUB_LIGHT) static_cast<kubLight*>(o.get())->castShadow = 0;
         }},
        {"model without per-light entries",
         [](CQenPlyr& p) {
             for (auto& o : p.objects.objects)
                 if (o && o->kind == KUB_MODEL) static_cast<kubModel*>(o.get())->SetLightCount(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Make(kWidth, kHeight));
        BuildScene();
        c.set(*player);
        const int32_t layout = player->draw.layoutPass;
        player->draw.layoutPass = 0;
        gl().setCurrent(0);
        gl().clear(1);
        player->draw.drawPass = 1;
        player->Draw();
        player->draw.layoutPass = layout;
        player->DrawShadows();
        player->draw.layoutPass = 0;
        player->draw.drawPass = 2;
        player->Draw();
        const PixelImage image = fx->Present();
        const Rgba lit = At(image, kAway[0]);
        EXPECT_TRUE(NearColour(At(image, kUnder[0]), lit.r, lit.g, lit.b, 3)) << Describe(At(image, kUnder[0]));
        if (box->attributes[0].lightLists) {
            EXPECT_EQ(box->attributes[0].lightLists[0].id, 0u) << "no volume built";
        }
    }
}

TEST_P(ShadowPassTest, EachShadowLightDarkensWithItsOwnDensity)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    BuildScene(0.5f);
    // A second caster light from the side, its shadow on the floor to the left of the box.
    AddLight(*player, {-1, -1, 0}, true, 0.25f);
    for (auto& o : player->objects.objects)
        if (o && o->kind == KUB_MODEL) static_cast<kubModel*>(o.get())->SetLightCount(2);
    player->display.shadowmode = 0;
    const PixelImage image = Frame();
    const Rgba lit = At(image, kAway[0]);
    const Rgba below = At(image, {0, 0, 0});
    const Rgba aside = At(image, {-60, 0, 0}); // in the second light's shadow: x from -35 to -85
    EXPECT_TRUE(NearColour(below, lit.r / 2, lit.g / 2, lit.b / 2, 6)) << Describe(below);
    EXPECT_TRUE(NearColour(aside, lit.r * 3 / 4, lit.g * 3 / 4, lit.b * 3 / 4, 6)) << Describe(aside);
}

TEST(ShadowWorkBuffers, GrowForTheRectangleAndRefuseWhatCannotBeRead)
{
    TestPlayer p;
    EXPECT_TRUE(p.ReserveWorkBuffers(10, 10));
    uint8_t* first = p.draw.shadowBuffer;
    EXPECT_TRUE(p.ReserveWorkBuffers(5, 20)) << "as many pixels fit without a new allocation";
    EXPECT_EQ(p.draw.shadowBuffer, first);
    EXPECT_TRUE(p.ReserveWorkBuffers(30, 4));
    EXPECT_EQ(p.draw.workBufferPixels, 120u);
    p.draw.shadowBuffer2[119] = 1, p.draw.shadowBuffer[479] = 1,
    p.draw.mirrorBuffer[119] = 1; // all three hold the rectangle

    // Buffers freed elsewhere (the life cycle) are made again, whatever size was recorded.
    delete[] p.draw.mirrorBuffer;
    p.draw.mirrorBuffer = nullptr;
    EXPECT_TRUE(p.ReserveWorkBuffers(2, 2));
    EXPECT_NE(p.draw.mirrorBuffer, nullptr);

    for (auto size : {std::pair<int32_t, int32_t>{0, 10}, {10, -1}, {-5, -5}}) {
        EXPECT_FALSE(p.ReserveWorkBuffers(size.first, size.second)) << size.first << " x " << size.second;
    }
    EXPECT_TRUE(p.draw.shadowBuffer && p.draw.shadowBuffer2 && p.draw.mirrorBuffer)
        << "a refused size keeps what was there";
}

} // namespace

INSTANTIATE_FRAMEBUFFER_SUITE(ShadowPassTest);
