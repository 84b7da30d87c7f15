// Printing through the bridge: the page is the imageable area's size at one pixel per point, white paper with the
// picture scaled into its rectangle (y down from the page's top), written where the host asked; the screen's
// resolution and the page bounds come from the platform.
#include "CocoaBridge.h"

#include "Print.h"
#include "SystemInfo.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Pixels of a decoded PNG, four bytes per pixel in R, G, B, A order with the top row first, which
// is why At takes y measured down from the top.
struct Decoded {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> At(int x, int yDown) const
    {
        // There is no bounds check, so x must be below width and yDown below height; for example
        // (3, 2) in a 200-wide image starts at byte (2 × 200 + 3) × 4 = 1612.
        const uint8_t* p = rgba.data() + (size_t(yDown) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Decodes with libpng's simplified API; a failure at either step gives an empty 0 x 0 result, so
// the size assertions fail instead of pixels being read.
Decoded Decode(const std::vector<uint8_t>& png)
{
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return d;
    // Set after the header is read so libpng converts whatever the file holds to 8-bit RGBA;
    // PNG_IMAGE_SIZE depends on it, so it must come before the resize.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, the layout At assumes.
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) return Decoded();
    d.width = image.width;
    d.height = image.height;
    return d;
}

class CocoaPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPrinting();
        SetPrintFolder("");
    }
    // The resolution test overrides the screen resolution, so it goes back to 72 x 72 here as well
    // as clearing the printed pages and the folder.
    void TearDown() override
    {
        ResetPrinting();
        SetPrintFolder("");
        SetScreenResolution(72, 72);
    }
};

TEST_F(CocoaPrint, PageIsTheImageableSizeWithThePictureAtItsRectangle)
{
    PrintSettings& settings = SharedPrintSettings();
    settings.imageableX = 10;
    settings.imageableY = 12;
    settings.imageableWidth = 200;
    settings.imageableHeight = 100;
    float x = -1, y = -1, w = -1, h = -1;
    CocGetImageablePageBounds(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{10, 12, 200, 100}));

    // A 2 x 2 picture: top row red, half-transparent blue; bottom row green, opaque black.
    void* picture = CocCreateBitmapWithBitmapDataPlanes(nullptr, 2, 2);
    // The bridge hands out a const pointer; the test writes through it to fill the picture.
    uint8_t* p = const_cast<uint8_t*>(CocGetBitmapPixels(picture));
    // The top-right expectation treats these bytes as premultiplied: blue 128 at alpha 128 over
    // white gives red and green 255 × 127 / 255 = 127 and blue 128 + 127 = 255.
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 0, 128, 128, 0, 255, 0, 255, 0, 0, 0, 255};
    std::copy(pixels, pixels + 16, p);
    const std::string folder = ::testing::TempDir();
    SetPrintFolder(folder);
    // The 2 x 2 picture is stretched over 40 x 30 points at (20, 10), so each source pixel covers
    // 20 x 15 page pixels: the top-left one fills x 20 to 39 and y 10 to 24, the bottom-right one
    // x 40 to 59 and y 25 to 39.
    ASSERT_TRUE(CocPrintImage(picture, 20, 10, 40, 30));
    CocRelease(picture);

    ASSERT_EQ(PrintedPageCount(), 1);
    const PrintedPage& page = LastPrintedPage();
    EXPECT_EQ(page.width, 200);
    EXPECT_EQ(page.height, 100);
    const Decoded d = Decode(page.png);
    ASSERT_EQ(d.width, 200u);
    ASSERT_EQ(d.height, 100u);
    struct Probe {
        const char* name;
        int x, y;
        std::vector<uint8_t> rgba;
    } probes[] = {
        {"paper above-left", 19, 9, {255, 255, 255, 255}},
        {"top-left quarter", 20, 10, {255, 0, 0, 255}},
        {"top-right quarter over white", 59, 10, {127, 127, 255, 255}},
        {"bottom-left quarter", 20, 39, {0, 255, 0, 255}},
        {"bottom-right quarter", 59, 39, {0, 0, 0, 255}},
        {"paper right of it", 60, 20, {255, 255, 255, 255}},
        {"paper below it", 30, 40, {255, 255, 255, 255}},
    };
    // The probes sit on the picture's corner pixels and one pixel outside its top-left, right and
    // bottom edges, so an off-by-one in the scaling shows up.
    for (const Probe& probe : probes)
        EXPECT_EQ(d.At(probe.x, probe.y), probe.rgba) << probe.name;

    // Written where the host asked, and the margins are left at zero.
    ASSERT_EQ(page.file, folder + "/page-1.png");
    std::ifstream in(page.file, std::ios::binary);
    // The file on disk must match the PNG kept in memory byte for byte.
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), page.png);
    EXPECT_EQ(
        (std::vector<float>{settings.leftMargin, settings.topMargin, settings.rightMargin, settings.bottomMargin}),
        (std::vector<float>{0, 0, 0, 0}));
    std::remove(page.file.c_str());
}

TEST_F(CocoaPrint, NothingPrintsWithoutAPictureOrAPlaceToWrite)
{
    EXPECT_FALSE(CocPrintImage(nullptr, 0, 0, 10, 10));
    void* picture = CocCreateBitmapWithBitmapDataPlanes(nullptr, 1, 1);
    // A folder that doesn't exist makes the print fail rather than being created.
    SetPrintFolder(::testing::TempDir() + "/no/such/folder");
    EXPECT_FALSE(CocPrintImage(picture, 0, 0, 10, 10));
    // With no imageable width the print fails even when pages stay in memory; none of the three
    // failures counts as a page.
    SharedPrintSettings().imageableWidth = 0;
    SetPrintFolder("");
    EXPECT_FALSE(CocPrintImage(picture, 0, 0, 10, 10)) << "no imageable area";
    EXPECT_EQ(PrintedPageCount(), 0);
    // ResetPrinting also restores a usable imageable area, since the same call then succeeds.
    ResetPrinting();
    EXPECT_TRUE(CocPrintImage(picture, 0, 0, 10, 10)) << "kept in memory without a folder";
    EXPECT_EQ(LastPrintedPage().file, "");
    CocRelease(picture);
}

TEST_F(CocoaPrint, ScreenResolutionIsThePlatformsValue)
{
    float h = 0, v = 0;
    CocGetScreenResolution(&h, &v);
    EXPECT_EQ(h, 72.0f);
    EXPECT_EQ(v, 72.0f);
    SetScreenResolution(144, 96);
    CocGetScreenResolution(&h, &v);
    EXPECT_EQ(h, 144.0f);
    EXPECT_EQ(v, 96.0f);
    // Null outputs are accepted and ignored.
    CocGetScreenResolution(nullptr, nullptr);
}

} // namespace
