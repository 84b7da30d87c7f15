// The OpenGL renderer's own drawing around the scene: clearing with the background colour, image or splash and hint,
// the banner and label textures, accumulation, the mini-map and rendering into memory in tiles.
#include "KubMath.h"
#include "OffscreenGL.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Fixture for the overlay tests, without a SetUp: each test calls Make with the size it needs.
class OverlayTest : public OffscreenGLTest
{
protected:
    // The stencil value at a pixel of the drawing target.
    uint8_t Stencil(int32_t x, int32_t y)
    {
        // 0xEE is a marker that stays only if the read writes nothing.
        uint8_t value = 0xEE;
        // A multisampled stencil cannot be read directly, so the lower-left 8 x 8 is first copied
        // into the resolve framebuffer. Only pixels inside that square are valid.
        if (gl().isMSAA()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gl().msaaFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl().resolveFramebuffer);
            glBlitFramebuffer(0, 0, 8, 8, 0, 0, 8, 8, GL_STENCIL_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, gl().resolveFramebuffer);
        }
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
        // The framebuffer bindings changed, so the renderer is put back on its drawing target.
        gl().setCurrent(0);
        return value;
    }
};

INSTANTIATE_FRAMEBUFFER_SUITE(OverlayTest);

// width * height RGBA texels, all of one colour.
std::vector<uint8_t> Solid(int32_t width, int32_t height, Rgba colour)
{
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return pixels;
}

// Red, green, blue and white quadrants from the lower left, one texel each.
std::vector<uint8_t> Quadrants()
{
    // Texture rows start at the bottom: red, green on the bottom row and blue, white above.
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

// ---- Clearing -----------------------------------------------------------------------------------------------------

TEST_P(OverlayTest, ClearFlagsChooseDepthAndAccumulation)
{
    ASSERT_TRUE(Make(32, 24));
    glClearDepth(0.25);
    glClearStencil(7);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearDepth(1);
    glClearStencil(0);
    EXPECT_EQ(gl().clear(0), 0);
    EXPECT_NEAR(gl().getMaxZ(), 0.25f, 1e-6f) << "flag 0 keeps the depth";
    EXPECT_EQ(Stencil(3, 3), 0) << "the stencil is always cleared";
    gl().clear(1);
    EXPECT_EQ(gl().getMinZ(), 1.0f);

    if (gl().isMSAA()) return; // the frame never accumulates with multisampled frame buffers
    gl().clearAccum(0.5f, 0.5f, 0.5f, 1);
    gl().clear(5);
    gl().background(0, 0, 0);
    gl().clear(1);
    gl().accum(GL_RETURN, 1.0f);
    PixelImage image = fx->Present();
    EXPECT_TRUE(NearColour(image.At(5, 5), 128, 128, 128, 1)) << Describe(image.At(5, 5));
    gl().setCurrent(0);
    gl().background(1, 1, 1);
    gl().clear(1);
    gl().accum(GL_LOAD, 0.25f);
    gl().accum(GL_ACCUM, 0.25f);
    gl().clear(1); // keeps the accumulation
    gl().accum(GL_RETURN, 1.0f);
    image = fx->Present();
    EXPECT_TRUE(NearColour(image.At(5, 5), 128, 128, 128, 1)) << Describe(image.At(5, 5));
}

TEST_P(OverlayTest, SplashAndHintArePlacedAroundTheMiddle)
{
    // 640 x 240: the splash covers x 240..400 and y 60..180, the hint x 64..576 and y 44..76 (from the bottom).
    ASSERT_TRUE(Make(640, 240));
    const uint32_t blue = MakeTexture(1, 1, Solid(1, 1, {0, 0, 255, 255}));
    const uint32_t background = MakeTexture(1, 1, Solid(1, 1, {255, 255, 0, 255}));
    // The hint's first rows are its bottom ones: the lower half red, the upper half transparent.
    std::fill(gl().hintPixels.begin(), gl().hintPixels.end(), 0);
    for (size_t i = 0; i < gl().hintPixels.size() / 2; i += 4)
        gl().hintPixels[i] = gl().hintPixels[i + 3] = 255;
    // Each pass is run with and without a background image. Outside the splash and the hint the
    // expected colour is always (212, 207, 201), so neither black nor the yellow image may show
    // there.
    for (uint32_t image : {0u, background}) {
        gl().background(0, 0, 0);
        gl().background(image);
        gl().splash(blue);
        gl().clear(1);
        const PixelImage frame = fx->Present();
        const struct {
            int32_t x, y;
            Rgba colour;
        } probes[] = {
            {320, 120, {0, 0, 255}},     {241, 61, {0, 0, 255}},      {398, 178, {0, 0, 255}},
            {238, 120, {212, 207, 201}}, {320, 182, {212, 207, 201}}, {65, 45, {255, 0, 0}},
            {575, 59, {255, 0, 0}},      {100, 42, {212, 207, 201}},  {62, 50, {212, 207, 201}},
            {100, 70, {212, 207, 201}},  {100, 78, {212, 207, 201}},
        };
        for (const auto& p : probes)
            EXPECT_TRUE(NearColour(frame.At(p.x, p.y), p.colour.r, p.colour.g, p.colour.b, 1))
                << "at " << p.x << ", " << p.y << ": " << Describe(frame.At(p.x, p.y))
                << (image ? " with an image" : "");
        const int32_t red = frame.Count(0, 0, 640, 240, [](Rgba p) { return NearColour(p, 255, 0, 0, 1); });
        // 512 * 16 = 8192 red pixels: a 512-wide hint with its lower 16 rows red, and no red
        // anywhere else.
        EXPECT_EQ(red, 512 * 16);
    }
    // Clears the splash and the background image before the textures are deleted.
    gl().splash(0);
    gl().background(0u);
    glDeleteTextures(1, &blue);
    glDeleteTextures(1, &background);
}

// A 2 x 2 background image stretches over the whole view, one quadrant per quarter, and sits just
// in front of the far plane. sethdbguv picks a part of it: (0, 0) to (0.5, 0.5) is the red texel
// alone, so the whole frame turns red.
TEST_P(OverlayTest, TheBackgroundImageFillsTheViewBehindTheScene)
{
    ASSERT_TRUE(Make(40, 20));
    const uint32_t image = MakeTexture(2, 2, Quadrants());
    gl().background(image);
    EXPECT_EQ(gl().isbkimage(), 1);
    gl().clear(1);
    EXPECT_GT(gl().getMinZ(), 0.9999f) << "just in front of the far plane";
    PixelImage frame = fx->Present();
    EXPECT_TRUE(NearColour(frame.At(5, 5), 255, 0, 0, 0));
    EXPECT_TRUE(NearColour(frame.At(35, 5), 0, 255, 0, 0));
    EXPECT_TRUE(NearColour(frame.At(5, 15), 0, 0, 255, 0));
    EXPECT_TRUE(NearColour(frame.At(35, 15), 255, 255, 255, 0));

    gl().sethdbguv(0, 0, 0.5f, 0.5f);
    gl().setCurrent(0); // each frame starts on the drawing target
    gl().clear(1);
    frame = fx->Present();
    EXPECT_EQ(frame.Count(0, 0, 40, 20, [](Rgba p) { return NearColour(p, 255, 0, 0, 0); }), 40 * 20);

    // A name that is not a texture turns the image off.
    gl().background(12345u);
    EXPECT_EQ(gl().isbkimage(), 0) << "a name that is no texture";
    gl().background(image);
    // reset forgets the background image without deleting its texture.
    gl().reset();
    EXPECT_EQ(gl().backgroundTexture, 0u);
    EXPECT_TRUE(glIsTexture(image)) << "the image belongs to the texture cache";
    glDeleteTextures(1, &image);
}

// ---- Banner and label textures ------------------------------------------------------------------------------------

TEST_P(OverlayTest, EventAndSizeTexturesAreMadeOnceAndLoaded)
{
    ASSERT_TRUE(Make(16, 16));
    gl().event();
    const uint32_t banner = gl().eventTexture;
    ASSERT_NE(banner, 0u);
    gl().event();
    EXPECT_EQ(gl().eventTexture, banner);
    GLint bound = 0, filter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(uint32_t(bound), banner);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);

    const std::vector<uint8_t> first = Solid(256, 32, {1, 2, 3, 4}), second = Solid(256, 32, {9, 8, 7, 6});
    std::vector<uint8_t> back(first.size());
    gl().initsize(first.data());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, first);
    gl().startsize(second.data());
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(uint32_t(bound), gl().sizeTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, second);
    gl().endsize();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    gl().startsize(nullptr);
}

// ---- Mini-map -----------------------------------------------------------------------------------------------------

TEST_P(OverlayTest, MiniMapSitsTopLeftWithTheCameraArrow)
{
    ASSERT_TRUE(Make(300, 600));
    // The map is taken from a 128 x 128 region cleared to blue.
    gl().setViewport(0, 0, 128, 128);
    gl().background(0, 0, 1);
    gl().clear(1);
    gl().makeLayout(0, 0, 0, 10);
    const uint32_t first = gl().isLayout();
    ASSERT_NE(first, 0u);
    // Each new map deletes the texture of the previous one.
    gl().makeLayout(0, 0, 0, 10);
    EXPECT_FALSE(glIsTexture(first)) << "a map made again replaces the old texture";

    const struct {
        const char* name;
        _D3DVECTOR heading;
        // tipX and tipY lie 6 pixels from the map centre (50, 550) along the heading, and clearX
        // and clearY lie on the other side.
        int32_t tipX, tipY, clearX, clearY; // a pixel the arrow covers and one just beside it that stays map
    } cases[] = {
        {"looking along +z the arrow points up", {0, 0, 1}, 50, 556, 50, 545},
        {"looking along +x the arrow points right", {1, 0, 0}, 56, 550, 45, 550},
    };
    for (const auto& c : cases) {
        // A camera at the map's centre looking along the heading; the view is its inverse.
        _D3DMATRIX camera = IDENTITYMATRIX, view;
        // side is the heading turned about y, so the rows side, up and heading form a rotation;
        // the view is its inverse.
        const _D3DVECTOR side{c.heading.z, 0, -c.heading.x};
        camera._11 = side.x, camera._12 = side.y, camera._13 = side.z;
        camera._31 = c.heading.x, camera._32 = c.heading.y, camera._33 = c.heading.z;
        InvertMatrix(view, camera);
        gl().setCurrent(0);
        gl().setView(&view._11);
        gl().setViewport(0, 0, 300, 600);
        gl().background(0, 0, 0);
        gl().clear(1);
        gl().showLayout();
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending is left on";
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        // Turns off the blending that showLayout leaves on, so the next case starts without it.
        gl().blendEnable(0);
        const PixelImage frame = fx->Present();
        // A map of min(300, 600) / 3 = 100 pixels square at the top left.
        EXPECT_TRUE(NearColour(frame.At(3, 597), 0, 0, 255, 8)) << c.name << Describe(frame.At(3, 597));
        EXPECT_TRUE(NearColour(frame.At(97, 503), 0, 0, 255, 8)) << c.name;
        EXPECT_TRUE(NearColour(frame.At(103, 550), 0, 0, 0, 0)) << c.name;
        EXPECT_TRUE(NearColour(frame.At(50, 496), 0, 0, 0, 0)) << c.name;
        EXPECT_TRUE(NearColour(frame.At(c.tipX, c.tipY), 0, 255, 0, 40))
            << c.name << Describe(frame.At(c.tipX, c.tipY));
        EXPECT_TRUE(NearColour(frame.At(c.clearX, c.clearY), 0, 0, 255, 40)) << c.name;
    }
    // reset drops the map, and showLayout then draws nothing.
    gl().reset();
    EXPECT_EQ(gl().isLayout(), 0u);
    gl().showLayout(); // nothing without a map
}

// ---- Rendering into memory ----------------------------------------------------------------------------------------

struct Scene {
    // Context passed to renderToMemory. Draw matches its callback (context, phase, reserved),
    // counts each call, clears, and draws the list if there is one; a null list gives background
    // only.
    ThreeDLibGL* gl = nullptr;
    DISPLAYLIST* list = nullptr;
    int calls = 0;

    static void Draw(void* self, int32_t phase, int32_t reserved)
    {
        auto* s = static_cast<Scene*>(self);
        EXPECT_EQ(phase, 1);
        EXPECT_EQ(reserved, 0);
        ++s->calls;
        s->gl->clear(1);
        if (!s->list) return;
        s->gl->setWorld(&IDENTITYMATRIX._11);
        s->gl->callList(s->list, GL_RENDER, 4, 0);
    }
};

// Four quads in different colours and at different depths.
TestMesh ColouredQuads()
{
    TestMesh mesh;
    mesh.AddQuad(-30, -20, 4, 6, 40, {255, 0, 0, 255});
    mesh.AddQuad(-3, -9, 25, 21, 35, {0, 255, 0, 255});
    mesh.AddQuad(-8, 2, 12, 12, 30, {0, 0, 255, 255});
    mesh.AddQuad(10.3f, -14.7f, 31, -3.2f, 50, {255, 255, 0, 255});
    return mesh;
}

// A 641 x 481 image rendered in tiles from a 64 x 48 view must match, within 2 per channel, one
// 641 x 481 render for each projection. Afterwards the drawable, the projection lock and the 64 x
// 48 viewport must all be back.
TEST_P(OverlayTest, RenderToMemoryInTilesEqualsOneRenderOfThatSize)
{
    const struct {
        const char* name;
        long mode;
        float nearZ;
    } cases[] = {{"perspective", 0, 1}, {"perspective, near plane at 10", 0, 10}, {"parallel", 1, 1}};
    for (const auto& c : cases) {
        auto setUp = [&](ThreeDLibGL& g, int32_t width, int32_t height) {
            float angle = 50, aspect = 1, nearZ = c.nearZ, farZ = 1000;
            // The setter arguments are lvalues because setPers takes them by reference or pointer.
            g.setPers(angle, aspect, nearZ, farZ);
            g.setViewport(0, 0, width, height);
            g.setFloorCeiling(-30, 100);
            g.setReference(30); // the camera stands 30 above the floor
            g.setPrjMode(c.mode);
            g.background(0.2f, 0.2f, 0.2f);
        };
        PixelImage expected;
        {
            // One render of the whole size; the mesh goes while its context is current.
            OffscreenGL whole(641, 481, GetParam());
            ASSERT_EQ(whole.initResult, 0);
            whole.gl().setView(&IDENTITYMATRIX._11);
            setUp(whole.gl(), 641, 481);
            TestMesh mesh = ColouredQuads();
            Scene onScreen{&whole.gl(), &mesh.List(true)};
            Scene::Draw(&onScreen, 1, 0);
            expected = whole.Present();
            // frameErrors collects any GL errors of the whole render; it must be empty.
            EXPECT_EQ(whole.frameErrors, "") << c.name;
        }

        // The same in tiles from a small view.
        ASSERT_TRUE(Make(64, 48));
        setUp(gl(), 64, 48);
        // Saved to show that renderToMemory restores the renderer's drawable.
        void* drawable = gl().getDC();
        TestMesh mesh = ColouredQuads();
        Scene tiles{&gl(), &mesh.List(true)};
        std::vector<uint8_t> pixels(641 * 481 * 4, 0);
        gl().renderToMemory(641, 481, pixels.data(), &Scene::Draw, &tiles);
        // The tiles are 640 x 480 whatever the view size, so 641 x 481 needs 2 x 2 = 4 callbacks.
        EXPECT_EQ(tiles.calls, 4) << c.name;
        const PixelImage memory(641, 481, pixels.data());
        EXPECT_EQ(memory.Differences(expected, 2), 0) << c.name;
        // More than 1000 blue pixels shows the scene was drawn, so two background-only images
        // cannot match by chance.
        EXPECT_GT(memory.Count(0, 0, 641, 481, [](Rgba p) { return NearColour(p, 0, 0, 255, 0); }), 1000) << c.name;
        EXPECT_EQ(gl().getDC(), drawable) << c.name << ": the drawable comes back";
        EXPECT_EQ(gl().projectionLocked, 0);
        int32_t x, y, w, h;
        gl().getViewport(&x, &y, &w, &h);
        EXPECT_EQ(w, 64) << c.name;
        EXPECT_EQ(h, 48) << c.name;
    }
}

// The background image is cut per tile like the scene, so each corner of the 641 x 481 image shows
// its own quadrant. The lone pixel at (640, 480) comes from the 1 x 1 corner tile. backgroundUV
// keeps the last tile's lower-left corner: 640 / 641 and 480 / 481.
TEST_P(OverlayTest, RenderToMemoryCutsTheBackgroundLikeTheScene)
{
    ASSERT_TRUE(Make(32, 32));
    const uint32_t image = MakeTexture(2, 2, Quadrants());
    gl().background(image);
    Scene empty{&gl(), nullptr};
    std::vector<uint8_t> pixels(641 * 481 * 4, 0);
    gl().renderToMemory(641, 481, pixels.data(), &Scene::Draw, &empty);
    const PixelImage memory(641, 481, pixels.data());
    EXPECT_TRUE(NearColour(memory.At(10, 10), 255, 0, 0, 0));
    EXPECT_TRUE(NearColour(memory.At(630, 10), 0, 255, 0, 0));
    EXPECT_TRUE(NearColour(memory.At(10, 470), 0, 0, 255, 0));
    EXPECT_TRUE(NearColour(memory.At(640, 480), 255, 255, 255, 0)) << "the one-pixel corner tile";
    EXPECT_FLOAT_EQ(gl().backgroundUV[0], 640.0f / 641.0f) << "the last tile's rectangle stays";
    EXPECT_FLOAT_EQ(gl().backgroundUV[1], 480.0f / 481.0f);
    glDeleteTextures(1, &image);
}

// Callbacks equal ceil(w / 640) * ceil(h / 480). For example, 1281 x 1 gives 3 * 1 and 1 x 961
// gives 1 * 3. A width of 0, a negative height, null pixels or a null callback must give no calls
// at all.
TEST_P(OverlayTest, RenderToMemoryCountsTilesAndRefusesBadArguments)
{
    ASSERT_TRUE(Make(16, 16));
    Scene scene{&gl(), nullptr};
    // Big enough for every case: 1281 * 481 texels cover 1281 x 1 and 1 x 961.
    std::vector<uint8_t> pixels(1281 * 481 * 4, 0);
    const struct {
        int32_t w, h;
        int calls;
    } cases[] = {{640, 480, 1}, {641, 481, 4}, {1281, 1, 3}, {1, 961, 3}};
    for (const auto& c : cases) {
        scene.calls = 0;
        gl().renderToMemory(c.w, c.h, pixels.data(), &Scene::Draw, &scene);
        EXPECT_EQ(scene.calls, c.calls) << c.w << " x " << c.h;
    }
    scene.calls = 0;
    gl().renderToMemory(0, 10, pixels.data(), &Scene::Draw, &scene);
    gl().renderToMemory(10, -1, pixels.data(), &Scene::Draw, &scene);
    gl().renderToMemory(10, 10, nullptr, &Scene::Draw, &scene);
    gl().renderToMemory(10, 10, pixels.data(), nullptr, &scene);
    EXPECT_EQ(scene.calls, 0);
}

} // namespace
