// Planar mirrors drawn for real: a red box in front of a grey mirror shows up mirrored behind the mirror's plane,
// with the mirror's surface laid over it as strongly as the technique and the part's reflection say.
#include "ShadowPassScene.h"

#include <string>

namespace
{

constexpr int32_t kWidth = 200, kHeight = 150;
constexpr PartRgb kMirrorColour{0, 0, 250};
constexpr PartRgb kBoxColour{250, 0, 0};

class MirrorPassTest : public OffscreenGLTest
{
protected:
    // The camera at the origin looks along +z at a mirror in the plane z = 100 facing it; the box stands between
    // them, to the right, so its reflection (z 120..140) is seen beside it through the mirror.
    // corners: the mirror's four corners, wound to face the camera; by default the plane z = 100 beyond the view.
    void BuildScene(float reflection, const std::vector<_D3DVECTOR>& corners = {{-200, -150, 100},
                                                                              {-200, 150, 100},
                                                                              {200, 150, 100},
                                                                              {200, -150, 100}})
    {
        player = std::make_unique<PassPlayer>(gl());
        std::vector<uint32_t> faces;
        AddQuadFaces(faces, 0, 1, 2, 3);
        mirror = AddMesh(*player, corners, faces, kMirrorColour);
        kubAttribute& part = mirror->attributes[0];
        part.mirror = 1;
        part.reflectionType = 3;
        part.reflection = reflection;
        AddBox(*player, {30, -10, 60}, {50, 10, 80}, kBoxColour);
        LookFrom(*player, {0, 0, 0}, 0);
    }

    PixelImage Frame()
    {
        gl().setCurrent(0);
        gl().clear(1);
        player->draw.drawPass = 0;
        player->Draw();
        return fx->Present();
    }

    Rgba At(const PixelImage& image, _D3DVECTOR point)
    {
        const Pixel p = PixelOf(gl(), point);
        return image.At(p.x, p.y);
    }

    std::unique_ptr<PassPlayer> player;
    kubModel* mirror = nullptr;
};

const _D3DVECTOR kReflectedBox{40, 0, 130}; // the box's centre mirrored in z = 100
const _D3DVECTOR kBareMirror{-40, 0, 100};  // mirror with nothing in front of it

TEST_P(MirrorPassTest, ObjectInFrontAppearsMirroredWithTheSurfaceOverIt)
{
    struct Case {
        const char* name;
        int32_t mode;
        float range;
        float reflection;
        float surfaceShare; // how much of the mirror's colour covers the reflected box
        int32_t viewport[4];
    };
    // Mode 1 fades with the eye distance of the reflected surface (about 120 units here): k = 1 - 120 / range.
    const Case cases[] = {
        {"stencil, full reflection", 0, 600, 1.0f, 0.0f, {0, 0, 0, 0}},
        {"stencil, reflection 0.3", 0, 600, 0.3f, 0.7f, {0, 0, 0, 0}},
        {"faded, near the mirror", 1, 600, 1.0f, 120.0f / 600.0f, {0, 0, 0, 0}},
        {"faded, beyond the range", 1, 100, 1.0f, 1.0f, {0, 0, 0, 0}},
        {"stencil in an offset viewport", 0, 600, 1.0f, 0.0f, {30, 20, 150, 115}},
        {"faded in an offset viewport", 1, 600, 1.0f, 120.0f / 600.0f, {30, 20, 150, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Make(kWidth, kHeight));
        if (c.viewport[2]) gl().setViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        BuildScene(c.reflection);
        player->display.mirrormode = c.mode;
        player->display.mirrorrange = c.range;
        const PixelImage image = Frame();

        const Rgba bare = At(image, kBareMirror);
        EXPECT_TRUE(NearColour(bare, 0, 0, 250, 4)) << "plain mirror " << Describe(bare);
        const Rgba box = At(image, {40, 0, 60});
        EXPECT_TRUE(NearColour(box, 250, 0, 0, 4)) << "the box itself " << Describe(box);
        const Rgba reflected = At(image, kReflectedBox);
        const float s = c.surfaceShare;
        EXPECT_TRUE(NearColour(reflected, uint8_t(250 * (1 - s)), 0, uint8_t(250 * s), 8))
            << "reflected box " << Describe(reflected);
        // The reflection stays on its own side: nothing red at the mirrored place of the empty left side.
        EXPECT_LT(At(image, {-40, 0, 130}).r, 10);
    }
}

TEST_P(MirrorPassTest, AMirrorPartlyOffTheViewOrReachingBehindTheCamera)
{
    struct Case {
        const char* name;
        std::vector<_D3DVECTOR> corners;
        _D3DVECTOR reflected; // a point of the box's reflection, seen through the mirror
        _D3DVECTOR bare;      // a point of the mirror with nothing in front of it
        _D3DVECTOR outside;   // a point beside the mirror that shows the empty background
    };
    const Case cases[] = {
        // The right half of the wall at z = 100, running off the right edge of the view.
        {"wall off the right edge", {{0, -40, 100}, {0, 40, 100}, {300, 40, 100}, {300, -40, 100}}, {40, 0, 130},
         {10, 30, 100}, {-30, 0, 100}},
        // A floor mirror at y = -20 from behind the camera far ahead: the box's reflection hangs below it.
        {"floor under the camera", {{-200, -20, -100}, {-200, -20, 300}, {200, -20, 300}, {200, -20, -100}},
         {40, -30, 75}, {-40, -20, 60}, {-40, 20, 150}},
    };
    for (const Case& c : cases)
        for (int32_t mode : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (mode ? ", faded" : ", stencil"));
            ASSERT_TRUE(Make(kWidth, kHeight));
            BuildScene(1.0f, c.corners);
            player->display.mirrormode = mode;
            // The fade leaves the near reflection almost whole and shows the plain surface where nothing is.
            player->display.mirrorrange = 6000.0f;
            const PixelImage image = Frame();
            const Rgba reflected = At(image, c.reflected);
            EXPECT_TRUE(NearColour(reflected, 250, 0, 0, 8)) << "reflected box " << Describe(reflected);
            const Rgba bare = At(image, c.bare);
            EXPECT_TRUE(NearColour(bare, 0, 0, 250, 4)) << "plain mirror " << Describe(bare);
            EXPECT_EQ(Brightness(At(image, c.outside)), 0) << "beside the mirror " << Describe(At(image, c.outside));
            const Rgba box = At(image, {40, 0, 60});
            EXPECT_TRUE(NearColour(box, 250, 0, 0, 4)) << "the box itself " << Describe(box);
        }
}

TEST_P(MirrorPassTest, CameraBehindTheMirrorDrawsNothingOfIt)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    BuildScene(1.0f);
    LookFrom(*player, {0, 0, 200}, 0, 180); // behind the plane, looking back at it
    const PixelImage image = Frame();
    const Rgba atMirror = At(image, {-40, 0, 100});
    EXPECT_EQ(Brightness(atMirror), 0) << Describe(atMirror);
    // The box behind the mirror (seen from here) is still drawn.
    const Rgba box = At(image, {40, 0, 80});
    EXPECT_TRUE(NearColour(box, 250, 0, 0, 4)) << Describe(box);
}

TEST_P(MirrorPassTest, APartWithFewerThanThreeCornersDrawsNoMirror)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    BuildScene(1.0f);
    kubAttribute& part = mirror->attributes[0];
    for (uint32_t corners : {0u, 2u}) {
        part.displayList->cornerCount = corners;
        const PixelImage image = Frame();
        const Rgba reflected = At(image, kReflectedBox);
        EXPECT_LT(reflected.r, 10) << corners << " corners: " << Describe(reflected);
    }
    part.displayList->cornerCount = 6;
}

TEST_P(MirrorPassTest, LeavesTheViewAndPassesAsItFoundThem)
{
    ASSERT_TRUE(Make(kWidth, kHeight));
    BuildScene(0.5f);
    for (int32_t mode : {0, 1}) {
        player->display.mirrormode = mode;
        const _D3DMATRIX view = player->camera.viewMatrix;
        player->draw.drawPass = 0;
        player->draw.translucencyPass = 0;
        gl().setCurrent(0);
        gl().clear(1);
        player->Draw();
        EXPECT_EQ(0, std::memcmp(&view, &player->camera.viewMatrix, sizeof view)) << "mode " << mode;
        EXPECT_EQ(player->draw.mirrorPass, 0);
        EXPECT_EQ(player->draw.currentMirror, &mirror->attributes[0]);
        GLint stencil = -1;
        glGetIntegerv(GL_STENCIL_TEST, &stencil);
        EXPECT_EQ(stencil, 0);
        GLboolean clip = GL_TRUE;
        glGetBooleanv(GL_CLIP_PLANE0, &clip);
        EXPECT_EQ(clip, GL_FALSE);
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(depthFunc, GL_LEQUAL);
        fx->Present();
    }
}

} // namespace

INSTANTIATE_FRAMEBUFFER_SUITE(MirrorPassTest);
