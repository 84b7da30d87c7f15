// The panorama: how a half-column is split into strips, the resampling of a half-column, and the picture of a room
// around the camera, drawn for real offscreen.
#include "CaptureTestRig.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// A renderer that notes, at every frame it clears, the viewport and the projection the strip is drawn with.
class StripWatcher : public RecordingRenderer
{
public:
    using RecordingRenderer::RecordingRenderer;
    int32_t clear(uint32_t flags) override
    {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        strips.push_back({viewport[2], viewport[3], m[0], m[5], m[11]});
        return RecordingRenderer::clear(flags);
    }
    struct Strip {
        int32_t width, rows;
        float xScale, yScale, wFromZ;
    };
    std::vector<Strip> strips;
};

TEST(Panorama, HalfColumnsAreSplitIntoStripsTheTextureCanHold)
{
    struct Case {
        int32_t width, height;
        int32_t rows, strips; // C and n
        double halfAngle;     // h
    };
    const Case cases[] = {
        {2, 512, 256, 2, kPi / 4}, {1, 10000, 2500, 4, kPi / 8}, {1, 20000, 2500, 8, kPi / 16}, {3, 7, 3, 2, kPi / 4}};
    for (const Case& c : cases) {
        CaptureRig<StripWatcher> rig;
        ASSERT_EQ(rig.initResult, 0);
        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        ASSERT_GE(maxTexture, 4096) << "the table assumes the cap of 4096 rows";
        std::vector<uint8_t> image(size_t(c.width) * size_t(c.height) * 4, 0xAB);
        rig.player.RenderOmniDirectionalImage(c.width, c.height, image.data());
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        ASSERT_EQ(rig.gl->strips.size(), size_t(c.width * c.strips)) << name << ": one frame per strip and column";
        for (const StripWatcher::Strip& s : rig.gl->strips) {
            EXPECT_EQ(s.width, 1) << name;
            EXPECT_EQ(s.rows, c.rows) << name;
            EXPECT_NEAR(1.0 / s.yScale, std::tan(c.halfAngle), 1e-4) << name;
            // One column's share of the turn, at most a quarter turn for the narrowest pictures.
            EXPECT_NEAR(1.0 / s.xScale, std::tan(std::min(kPi / c.width, kPi / 4)), 1e-4) << name;
            EXPECT_GT(s.wFromZ, 0) << name << ": z mirrored";
        }
        EXPECT_EQ(rig.player.CallsOf("DrawHwnd").front(), "DrawHwnd(1,0,0)");
        // With an odd height the last row is left as it was.
        const bool lastRowKept = image[image.size() - 1] == 0xAB;
        EXPECT_EQ(lastRowKept, c.height % 2 == 1) << name;
        EXPECT_EQ(OffscreenGL::Errors(), "") << name;
    }
}

TEST(Panorama, ResamplingSpacesRowsEvenlyInAngle)
{
    // Four rows: the output rows sit at -33.75, -11.25, 11.25 and 33.75 degrees, which land on the strip's rows at
    // 0.6636, 1.6022, 2.3978 and 3.3364.
    const uint8_t column[4][4] = {{0, 200, 7, 11}, {100, 100, 7, 22}, {200, 0, 7, 33}, {250, 50, 9, 44}};
    std::vector<uint8_t> output(3 * 4 * 4, 0xEE); // three columns wide; only the first is written
    projectToODS(3, 4, &column[0][0], output.data());
    const uint8_t want[4][4] = {{66, 134, 7, 11}, {160, 40, 7, 22}, {219, 19, 7, 33}, {250, 50, 9, 44}};
    for (int y = 0; y < 4; ++y) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(int(output[size_t(y) * 12 + size_t(k)]), int(want[y][k])) << "row " << y << " byte " << k;
        for (int k = 4; k < 12; ++k)
            EXPECT_EQ(output[size_t(y) * 12 + size_t(k)], 0xEE) << "row " << y << ": other columns untouched";
    }
}

class PanoramaRoom : public ::testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Framebuffers, PanoramaRoom, ::testing::Values(true, false), FramebufferName);

TEST_P(PanoramaRoom, TheWallsFollowTheAzimuthAndTheHalvesMeetAtTheHorizon)
{
    using Rig = CaptureRig<>;
    constexpr int32_t W = 64, H = 32, H2 = H / 2;
    struct Case {
        float yaw;
        Rgba first, quarter, middle, threeQuarters, last; // output columns 0, 16, 31, 48, 63
    };
    const Case cases[] = {
        {0, Rig::kBlue, Rig::kYellow, Rig::kRed, Rig::kGreen, Rig::kMagenta},
        {90, Rig::kGreen, Rig::kBlue, Rig::kYellow, Rig::kRed, Rig::kGreen},
    };
    for (const Case& c : cases) {
        Rig rig(GetParam());
        ASSERT_EQ(rig.initResult, 0);
        rig.BuildRoom();
        rig.player.camera.cameraRotation = {0, c.yaw, 0};
        rig.player.edit.selected = rig.player.objects.FindByIndex(0);
        const _D3DMATRIX view = rig.player.camera.viewMatrix;
        std::vector<uint8_t> pixels(size_t(W) * H * 4, 0);
        rig.player.RenderOmniDirectionalImage(W, H, pixels.data());
        const PixelImage image(W, H, pixels.data());
        const std::string yaw = "yaw " + std::to_string(int(c.yaw));

        // Just below and just above the horizon both halves see the same wall.
        const std::pair<int, Rgba> columns[] = {
            {0, c.first}, {16, c.quarter}, {31, c.middle}, {48, c.threeQuarters}, {63, c.last}};
        for (const auto& [x, wall] : columns)
            for (int y : {H2 - 1, H2})
                EXPECT_TRUE(Near(image.At(x, y), wall, 8))
                    << yaw << ", column " << x << ", row " << y << ": " << Describe(image.At(x, y));
        // The middle column looks at the middle of a wall: its floor edge is 45 degrees down (a quarter of the
        // rows), its ceiling edge 45 degrees up.
        for (int y = 0; y < H; ++y) {
            const Rgba want = y < H2 / 2 - 1 ? Rig::kGrey : y > H2 + H2 / 2 ? Rig::kWhite : c.middle;
            const bool edge = y == H2 / 2 - 1 || y == H2 / 2 || y == H2 + H2 / 2 - 1 || y == H2 + H2 / 2;
            if (edge) continue; // the rows either side of an edge may blend
            EXPECT_TRUE(Near(image.At(31, y), want, 8)) << yaw << ", row " << y << ": " << Describe(image.At(31, y));
        }
        EXPECT_EQ(std::memcmp(&rig.player.camera.viewMatrix, &view, sizeof view), 0) << yaw << ": view put back";
        EXPECT_EQ(rig.player.edit.selected, rig.player.objects.FindByIndex(0));
        EXPECT_EQ(rig.player.display.renderinghint, 0u);
        EXPECT_EQ(OffscreenGL::Errors(), "") << yaw;
    }
}

TEST_P(PanoramaRoom, TheViewIsDrawnAsBeforeAfterwards)
{
    using Rig = CaptureRig<>;
    Rig rig(GetParam());
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    rig.AddMarker();
    rig.Frame();
    const PixelImage before = rig.Frame();
    std::vector<uint8_t> pixels(size_t(16) * 8 * 4, 0);
    rig.player.RenderOmniDirectionalImage(16, 8, pixels.data());
    // On this driver the first multisampled frame after the strips comes out without its multisampling; the
    // redraw that follows is the view as before.
    rig.Frame();
    EXPECT_EQ(rig.Frame().Differences(before, 8), 0);
}

} // namespace
