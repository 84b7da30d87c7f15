// Text drawn into bitmaps: inside its rectangle only, centred and vertically centred on request, outlined in
// white, Shift-JIS decoded, and nothing for bytes that are not Shift-JIS.
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0, white = 0;
};

// Where the drawn pixels lie (y upwards), how many, and how many are white.
Box Drawn(void* bitmap)
{
    int32_t w = 0, h = 0;
    CocGetBitmapSize(bitmap, &w, &h);
    const uint8_t* p = CocGetBitmapPixels(bitmap);
    Box box;
    for (int32_t row = 0; row < h; ++row)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* px = p + (size_t(row) * w + x) * 4;
            if (px[3] == 0) continue;
            const int y = h - 1 - row;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
            ++box.count;
            if (px[0] == 255 && px[1] == 255 && px[2] == 255) ++box.white;
        }
    return box;
}

Box Draw(const char* text, float x, float y, float width, float height, uint8_t centred, uint8_t vertical,
         uint8_t outline)
{
    void* b = CocCreateBitmapWithBitmapDataPlanes(nullptr, 256, 32);
    CocBeginDrawToBitmap(b);
    CocDrawText(x, y, width, height, text, 0, 0, 0, 1, 16, centred, vertical, 1, outline);
    CocEndDrawToBitmap();
    const Box box = Drawn(b);
    CocRelease(b);
    return box;
}

TEST(CocoaText, TextStaysInsideItsRectangle)
{
    const Box box = Draw("Wide text that runs far beyond", 10, 4, 60, 24, 0, 0, 0);
    ASSERT_GT(box.count, 0);
    EXPECT_GE(box.minX, 10);
    EXPECT_LT(box.maxX, 70);
    EXPECT_GE(box.minY, 4);
    EXPECT_LT(box.maxY, 28);
}

TEST(CocoaText, CentringAndVerticalCentring)
{
    const Box left = Draw("Hi", 0, 0, 256, 32, 0, 1, 0);
    const Box centred = Draw("Hi", 0, 0, 256, 32, 1, 1, 0);
    ASSERT_GT(centred.count, 0);
    EXPECT_LT(left.minX, 10);
    EXPECT_NEAR((centred.minX + centred.maxX) / 2.0, 128.0, 4.0);
    // One line of size 16 in the middle: its box runs from y 8 to 24.
    EXPECT_GE(centred.minY, 8);
    EXPECT_LT(centred.maxY, 24);
}

TEST(CocoaText, OutlineDrawsWhiteAroundTheText)
{
    const Box plain = Draw("Hi", 0, 0, 256, 32, 1, 1, 0);
    const Box outlined = Draw("Hi", 0, 0, 256, 32, 1, 1, 1);
    EXPECT_EQ(plain.white, 0);
    EXPECT_GT(outlined.white, 0);
    EXPECT_GT(outlined.count, plain.count);
}

TEST(CocoaText, ShiftJisIsDecodedAndBadBytesDrawNothing)
{
    // One double-byte character (0x93 0xFA) is one glyph, narrower than two.
    const Box one = Draw("\x93\xFA", 0, 0, 256, 32, 0, 0, 0);
    const Box two = Draw("\x93\xFA\x93\xFA", 0, 0, 256, 32, 0, 0, 0);
    EXPECT_LE(one.count * 2, two.count + 2);
    EXPECT_EQ(Draw("\x81", 0, 0, 256, 32, 0, 0, 0).count, 0) << "a lead byte without its second byte";
    EXPECT_EQ(Draw(nullptr, 0, 0, 256, 32, 0, 0, 0).count, 0);
}

TEST(CocoaText, OutsideABitmapNothingIsDrawn)
{
    CocDrawText(0, 0, 10, 10, "x", 0, 0, 0, 1, 12, 0, 0, 1, 0);
    void* b = CocCreateBitmapWithBitmapDataPlanes(nullptr, 4, 4);
    CocBeginDrawToBitmap(b);
    CocDrawText(1e30f, -1e30f, 1e30f, 1e30f, "x", 0, 0, 0, 1, 12, 1, 1, 1, 1);
    CocDrawText(0, 0, 4, 4, "x", 0, 0, 0, 1, -3, 0, 0, 1, 0);
    CocEndDrawToBitmap();
    EXPECT_EQ(Drawn(b).count, 0);
    CocRelease(b);
}

// Pixels of the text drawn into a 256 x 32 bitmap, left-aligned and vertically centred.
std::vector<uint8_t> Picture(const char* text)
{
    void* b = CocCreateBitmapWithBitmapDataPlanes(nullptr, 256, 32);
    CocBeginDrawToBitmap(b);
    CocDrawText(0, 0, 256, 32, text, 0, 0, 0, 1, 16, 0, 1, 1, 0);
    CocEndDrawToBitmap();
    std::vector<uint8_t> pixels(CocGetBitmapPixels(b), CocGetBitmapPixels(b) + 256 * 32 * 4);
    CocRelease(b);
    return pixels;
}

TEST(CocoaText, JapaneseCharactersComeFromAJapaneseFaceOrAreLeftOut)
{
    // A double-byte character every face set has (Greek alpha, 0x83 0xBF) is one glyph: two are twice the ink.
    const Box alpha = Draw("\x83\xBF", 0, 0, 256, 32, 0, 1, 0);
    const Box alphas = Draw("\x83\xBF\x83\xBF", 0, 0, 256, 32, 0, 1, 0);
    ASSERT_GT(alpha.count, 0);
    EXPECT_NEAR(alphas.count, 2 * alpha.count, 4);

    // 0x93 0xFA is one kanji: one glyph of about the font's size from a Japanese face when one is installed;
    // otherwise it is left out, not drawn as a box, and the text around it closes up.
    const Box kanji = Draw("\x93\xFA", 0, 0, 256, 32, 0, 1, 0);
    if (CocFontHasGlyph(0x65E5)) {
        ASSERT_GT(kanji.count, 0);
        EXPECT_LE(kanji.maxX - kanji.minX + 1, 17) << "one character wide, not two";
        EXPECT_GE(kanji.maxX - kanji.minX + 1, 8);
        EXPECT_NE(Picture("A\x93\xFA"
                          "B"),
                  Picture("AB"));
    } else {
        EXPECT_EQ(kanji.count, 0);
        EXPECT_EQ(Picture("A\x93\xFA"
                          "B"),
                  Picture("AB"));
    }
}

} // namespace
