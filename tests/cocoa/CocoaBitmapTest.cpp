// Drawing into the bridge's bitmaps: fills replace, frames lie inside, images scale, every write is clipped, and
// pictures load from PNG files.
#include "CocoaBridge.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{

// The pixel at (x, yUp) of a bitmap whose rows are stored top-down.
std::vector<uint8_t> Pixel(void* bitmap, int x, int yUp)
{
    int32_t w = 0, h = 0;
    CocGetBitmapSize(bitmap, &w, &h);
    const uint8_t* p = CocGetBitmapPixels(bitmap) + (size_t(h - 1 - yUp) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(CocoaBitmap, FillFrameAndClip)
{
    void* b = CocCreateBitmapWithBitmapDataPlanes(nullptr, 10, 8);
    ASSERT_NE(b, nullptr);
    CocBeginDrawToBitmap(b);
    CocSetColor(0.5f, 0.5f, 0.5f, 1.0f);
    CocFillRect(-5, -5, 100, 100); // clipped to the bitmap
    CocSetColor(0, 0, 0, 0);
    CocFillRect(0, 0, 2, 2); // a transparent fill clears
    CocSetColor(1, 0, 0, 1);
    CocFrameRect(4, 2, 4, 3);
    CocEndDrawToBitmap();
    CocFillRect(0, 0, 10, 8); // outside Begin / End nothing is drawn
    struct Probe {
        const char* name;
        int x, y;
        std::vector<uint8_t> rgba;
    } probes[] = {
        {"filled", 9, 7, {128, 128, 128, 255}},           {"cleared", 1, 1, {0, 0, 0, 0}},
        {"frame bottom-left", 4, 2, {255, 0, 0, 255}},    {"frame top-right", 7, 4, {255, 0, 0, 255}},
        {"inside the frame", 5, 3, {128, 128, 128, 255}}, {"right of the frame", 8, 3, {128, 128, 128, 255}},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(b, p.x, p.y), p.rgba) << p.name;
    CocRelease(b);
}

TEST(CocoaBitmap, CallerPlanesAndBadSizes)
{
    std::vector<uint8_t> plane(4 * 3 * 2, 7);
    uint8_t* planes = plane.data();
    void* b = CocCreateBitmapWithBitmapDataPlanes(&planes, 3, 2);
    CocBeginDrawToBitmap(b);
    CocSetColor(0, 1, 0, 1);
    CocFillRect(0, 1, 1, 1); // top row, first pixel
    CocEndDrawToBitmap();
    EXPECT_EQ(plane[0], 0);
    EXPECT_EQ(plane[1], 255);
    EXPECT_EQ(plane[4], 7) << "the rest untouched";
    CocRelease(b);
    for (auto size : {std::pair{0, 5}, std::pair{5, -1}, std::pair{20000, 1}})
        EXPECT_EQ(CocCreateBitmapWithBitmapDataPlanes(nullptr, size.first, size.second), nullptr);
    CocRelease(nullptr);
}

TEST(CocoaBitmap, ImagesScaleIntoTheirRectangleAndLoadFromPng)
{
    // A 2 x 1 PNG: red, then half-transparent blue.
    const std::string path = ::testing::TempDir() + "/two.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    const uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr));

    void* picture = CocCreateImageWithURL(("file://" + path).c_str());
    ASSERT_NE(picture, nullptr);
    void* b = CocCreateBitmapWithBitmapDataPlanes(nullptr, 8, 4);
    CocBeginDrawToBitmap(b);
    CocDrawImage(picture, 2, 1, 4, 2);
    CocDrawImage(picture, 6, 0, 100, 100); // clipped
    CocDrawImage(picture, 1e30f, 0, 1e-30f, 1);
    CocDrawImage(picture, 0, 0, std::numeric_limits<float>::infinity(), 1);
    CocFillRect(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1);
    CocEndDrawToBitmap();
    EXPECT_EQ(Pixel(b, 2, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(b, 5, 2), (std::vector<uint8_t>{0, 0, 128, 128})) << "premultiplied";
    EXPECT_EQ(Pixel(b, 1, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
    CocRelease(b);
    CocRelease(picture);
    std::remove(path.c_str());

    EXPECT_EQ(CocCreateImageWithURL("/no/such/file.png"), nullptr);
    EXPECT_EQ(CocCreateImageWithURL(nullptr), nullptr);
}

TEST(CocoaBitmap, InvertTurnsEachChannelToItsComplementInsideTheRectangleOnly)
{
    void* b = CocCreateBitmapWithBitmapDataPlanes(nullptr, 6, 4);
    CocBeginDrawToBitmap(b);
    CocSetColor(0.2f, 0.6f, 1.0f, 1.0f);
    CocFillRect(0, 0, 6, 4);
    CocSetColor(0, 0, 0, 0);
    CocFillRect(5, 3, 1, 1);    // one transparent pixel inside the inverted area
    CocSetColor(0, 0, 1, 1);    // the colour must not matter
    CocInvertRect(2, 1, 4, 10); // clipped at the top and right
    CocInvertRect(-1e30f, 0, 1e-30f, 1);
    CocInvertRect(0, std::numeric_limits<float>::quiet_NaN(), 1, 1);
    CocEndDrawToBitmap();
    CocInvertRect(0, 0, 6, 4); // no bitmap: nothing
    const std::vector<uint8_t> plain{51, 153, 255, 255}, inverted{204, 102, 0, 255};
    struct Probe {
        const char* name;
        int x, y;
        std::vector<uint8_t> rgba;
    } probes[] = {
        {"left of the rectangle", 1, 2, plain},
        {"below the rectangle", 3, 0, plain},
        {"corner inside", 2, 1, inverted},
        {"clipped edge inside", 5, 2, inverted},
        {"transparent becomes white", 5, 3, {255, 255, 255, 255}},
        {"far corner outside", 0, 3, plain},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(b, p.x, p.y), p.rgba) << p.name;

    // Twice gives the picture back.
    CocBeginDrawToBitmap(b);
    CocInvertRect(0, 0, 2, 4);
    CocInvertRect(0, 0, 2, 4);
    CocEndDrawToBitmap();
    EXPECT_EQ(Pixel(b, 0, 0), plain);
    CocRelease(b);
}

TEST(CocoaBitmap, BitmapOntoAPortIsScaledAndClipped)
{
    // A 2 x 2 picture (rows top-down): red, green / blue, white.
    void* picture = CocCreateBitmapWithBitmapDataPlanes(nullptr, 2, 2);
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(pixels, pixels + 16, const_cast<uint8_t*>(CocGetBitmapPixels(picture)));
    void* port = CocCreateBitmapWithBitmapDataPlanes(nullptr, 8, 8);
    CocDrawBitmapToPort(picture, port, 0, 0, 8, 8, 2, 1, 4, 6); // the clip leaves columns 2-5, rows 1-6
    CocDrawBitmapToPort(picture, nullptr, 0, 0, 8, 8, 0, 0, 8, 8);
    CocDrawBitmapToPort(nullptr, port, 0, 0, 8, 8, 0, 0, 8, 8);
    const std::vector<uint8_t> none{0, 0, 0, 0};
    struct Probe {
        const char* name;
        int x, y;
        std::vector<uint8_t> rgba;
    } probes[] = {
        {"top-left quarter", 2, 6, {255, 0, 0, 255}},
        {"top-right quarter", 5, 4, {0, 255, 0, 255}},
        {"bottom-left quarter", 3, 1, {0, 0, 255, 255}},
        {"bottom-right quarter", 4, 3, {255, 255, 255, 255}},
        {"left of the clip", 1, 4, none},
        {"right of the clip", 6, 4, none},
        {"below the clip", 3, 0, none},
        {"above the clip", 3, 7, none},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(port, p.x, p.y), p.rgba) << p.name;
    CocRelease(port);
    CocRelease(picture);
}

} // namespace
