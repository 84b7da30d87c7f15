// Text of the Cocoa bridge: Shift-JIS text drawn into the current bitmap with FreeType and a DejaVu bold face (the
// stand-in for the system's bold sans-serif), wrapped within its rectangle from the top, centred on request,
// outlined in white on request; and the measure of one line of UTF-8 text.
//
// Sections: the face | code points and lines | drawing | measuring
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include "TextEncoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// ---- The face ----

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Wraps one FreeType library and one face for the whole process, loaded from the first entry of
// kFontFiles that opens. The pixel size last applied is cached, so repeated calls to At with the
// same rounded size skip FT_Set_Pixel_Sizes.
class Face
{
public:
    Face()
    {
        // If the library cannot start, both handles stay null, so At returns null and every
        // drawing or measuring call does nothing.
        if (FT_Init_FreeType(&library)) {
            library = nullptr;
            return;
        }
        // FT_New_Face returns zero on success, so the loop stops at the first file that opens,
        // trying the bold file before the regular one.
        for (const char* file : kFontFiles)
            if (!FT_New_Face(library, file, 0, &face)) return;
        // Every file failed, so the face is reset to null and At reports that no font is loaded.
        face = nullptr;
    }
    ~Face()
    {
        // The face is released before the library that owns it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // The face at a pixel size; null when no font could be loaded or the size is unusable.
    FT_Face At(float size)
    {
        // The negated comparison also rejects NaN, because NaN >= 1 is false. Accepted sizes run
        // from 1 to 1000 pixels.
        if (!face || !(size >= 1.0f) || size > 1000.0f) return nullptr;
        // Rounds to whole pixels: 11.5 becomes 12 and 11.4 becomes 11.
        const FT_UInt pixels = FT_UInt(std::lround(size));
        // The face is resized only when the rounded size differs from the cached one. The cache
        // starts at 0, which no accepted size rounds to. A failed resize leaves the cache
        // unchanged, so the next call tries again.
        if (pixels != current) {
            if (FT_Set_Pixel_Sizes(face, 0, pixels)) return nullptr;
            current = pixels;
        }
        return face;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_UInt current = 0;
};

// A function-local static, built on first use and shared by drawing and measuring, so a size set
// by one is seen by the other.
Face& TheFace()
{
    static Face face;
    return face;
}

// ---- Code points and lines ----

// Code points of valid UTF-8 (ShiftJisToUtf8 only gives valid text).
std::u32string CodePoints(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length. For example, "é" is C3 A9: length 2, a start of
        // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // The bound on i + k stops at the end of a sequence cut short. i then passes the size and
        // the outer loop ends.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// The horizontal advance in whole pixels. advance.x is 26.6 fixed point, so >> 6 drops the
// fraction: 640 becomes 10. A glyph that fails to load counts as zero width.
int32_t Advance(FT_Face face, char32_t cp)
{
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) return 0;
    return int32_t(face->glyph->advance.x >> 6);
}

// One wrapped line: its code points and the sum of their pixel advances.
struct Line {
    std::u32string text;
    int32_t width = 0;
};

// Lines within width: breaks at line feeds, then after the last blank that fits, else before the character that
// does not fit (at least one character per line).
std::vector<Line> Wrap(FT_Face face, const std::u32string& text, float width)
{
    // Starts with one empty line so lines.back() is valid for the first character. Empty text
    // yields a single empty line.
    std::vector<Line> lines(1);
    // The index of the latest space within the current line, or npos when there is none.
    size_t lastBlank = std::u32string::npos;
    for (char32_t cp : text) {
        Line& line = lines.back();
        // A line feed starts a new line and is not stored. No break position carries over to the
        // new line.
        if (cp == U'\n') {
            lines.emplace_back();
            lastBlank = std::u32string::npos;
            continue;
        }
        const int32_t advance = Advance(face, cp);
        // A break happens only on a non-empty line, so a character wider than the box still gets a
        // line of its own.
        if (!line.text.empty() && line.width + advance > width) {
            Line next;
            // The text after the last space moves to the new line, and the space leaves the old
            // one. For example, "ab cd" with "d" overflowing gives lastBlank 2, so "ab c" splits
            // into "ab" and "c".
            if (cp != U' ' && lastBlank != std::u32string::npos) {
                next.text = line.text.substr(lastBlank + 1);
                line.text.erase(lastBlank);
            }
            // Both widths are recounted from glyph advances, because the split moved characters
            // between the lines.
            line.width = 0;
            for (char32_t c : line.text)
                line.width += Advance(face, c);
            for (char32_t c : next.text)
                next.width += Advance(face, c);
            lines.push_back(next);
            lastBlank = std::u32string::npos;
            // A space that forced the break is dropped rather than starting the new line.
            if (cp == U' ') continue;
        }
        // The reference is fetched again because push_back may have reallocated the vector, which
        // would leave the earlier reference dangling.
        Line& current = lines.back();
        // Taken before the push, so the index is the blank's own position in current.text.
        if (cp == U' ') lastBlank = current.text.size();
        current.text.push_back(cp);
        current.width += advance;
    }
    return lines;
}

// ---- Drawing ----

// A coordinate as a whole pixel, held far enough inside int32 that glyph offsets added to it cannot overflow.
int32_t Pixel(double value)
{
    return int32_t(std::clamp(value, -1e8, 1e8));
}

struct Clip {
    int32_t x0, y0, x1, y1; // pixels [x0, x1) x [y0, y1), y upwards
};

void DrawLine(FT_Face face, CocBitmap& b, const Line& line, int32_t penX, int32_t baseline, const Clip& clip,
              const uint8_t* colour, bool antialias)
{
    const FT_Int32 flags =
        FT_LOAD_RENDER | (antialias ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    for (char32_t cp : line.text) {
        if (FT_Load_Char(face, cp, flags)) continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (uint32_t row = 0; row < bm.rows; ++row) {
            // Glyph rows run downwards from bitmap_top while y runs upwards, so row 0 lands at
            // baseline + bitmap_top - 1 and later rows go lower.
            const int32_t y = baseline + g->bitmap_top - 1 - int32_t(row);
            if (y < clip.y0 || y >= clip.y1) continue;
            // FreeType's pitch may be negative, so the offset is computed as a signed ptrdiff_t.
            const unsigned char* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
            for (uint32_t col = 0; col < bm.width; ++col) {
                const int32_t x = penX + g->bitmap_left + int32_t(col);
                if (x < clip.x0 || x >= clip.x1) continue;
                uint32_t coverage;
                // Monochrome rows pack 8 pixels per byte, high bit first. Column 10 reads byte 1
                // with mask 0x20.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else
                    coverage = src[col];
                CocBlendPixel(b, x, y, colour, coverage);
            }
        }
        // The pen moves by the same whole-pixel advance that Wrap summed, so drawn widths match
        // the measured ones.
        penX += int32_t(g->advance.x >> 6);
    }
}

void DrawLines(FT_Face face, CocBitmap& b, const std::vector<Line>& lines, float x, float y, float width, float height,
               bool centred, const uint8_t* colour, bool antialias)
{
    // The rectangle is rounded outwards to whole pixels and cut to the bitmap. For example, x 2.5
    // with width 3 covers columns [2, 6).
    const Clip clip{std::max<int32_t>(0, Pixel(std::floor(x))), std::max<int32_t>(0, Pixel(std::floor(y))),
                    std::min<int32_t>(b.width, Pixel(std::ceil(double(x) + width))),
                    std::min<int32_t>(b.height, Pixel(std::ceil(double(y) + height)))};
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    const int32_t lineHeight = int32_t(face->size->metrics.height >> 6);
    const int32_t ascender = int32_t(face->size->metrics.ascender >> 6);
    // Lines are laid out from the top edge y + height downwards, because y rises upwards. The
    // first baseline sits one ascender below the top.
    const int32_t top = Pixel(std::round(double(y) + height));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t baseline = top - int32_t(i) * lineHeight - ascender;
        // For example, with top 100, line height 14 and ascender 11, the baselines are 89, 75 and
        // so on. Once a line's top is at or below the clip's bottom, every later line is lower
        // too.
        if (baseline + ascender <= clip.y0) break;
        // Half the spare width. It is negative for a line wider than the box, which shifts the
        // line left.
        const float offset = centred ? (width - float(lines[i].width)) * 0.5f : 0.0f;
        DrawLine(face, b, lines[i], Pixel(std::round(double(x) + offset)), baseline, clip, colour, antialias);
    }
}

// Maps 0..1 to 0..255 with rounding. Negative, zero and NaN values give 0.
uint8_t Channel(float value)
{
    if (!(value > 0.0f)) return 0;
    return value >= 1.0f ? 255 : uint8_t(std::lround(value * 255.0f));
}

} // namespace

void CocDrawText(float x, float y, float width, float height, const char* text, float red, float green, float blue,
                 float alpha, float fontSize, uint8_t centred, uint8_t verticallyCentred, uint8_t antialiased,
                 uint8_t outlined)
{
    // Applied before any early return, so the antialias setting changes even when nothing is
    // drawn.
    CocSetAntialias(antialiased);
    CocBitmap* b = CocDrawingBitmap();
    if (!b || !text) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return;
    std::string utf8;
    if (!ShiftJisToUtf8(text, utf8)) return;
    FT_Face face = TheFace().At(fontSize);
    if (!face) return;
    // The box shrinks to one font size, raised by half the spare height. For example, height 30
    // and size 12 give y += 9 and height 12.
    if (verticallyCentred) {
        y += (height - fontSize) * 0.5f;
        height = fontSize;
    }
    // Wrapped once, then reused by the eight outline passes and the fill.
    const std::vector<Line> lines = Wrap(face, CodePoints(utf8), width);
    const bool smooth = antialiased != 0;
    // Eight white copies, each shifted one pixel, are drawn first so the fill drawn afterwards
    // sits on a white rim.
    if (outlined) {
        static const int kOffsets[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
        const uint8_t white[4] = {255, 255, 255, 255};
        for (const auto& d : kOffsets)
            DrawLines(face, *b, lines, x + d[0], y + d[1], width, height, centred, white, smooth);
    }
    // The colour is premultiplied by alpha: red 1 at alpha 0.5 gives {128, 0, 0, 128}. A NaN alpha
    // gives a fully transparent colour.
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    const uint8_t colour[4] = {Channel(red * a), Channel(green * a), Channel(blue * a), Channel(a)};
    DrawLines(face, *b, lines, x, y, width, height, centred, colour, smooth);
}

// ---- Measuring ----

void CocMeasureText(const char* utf8, float fontSize, float* width, float* height)
{
    // Measures a single line with no wrapping. Height is the face's line height, and both results
    // are 0 when no font is usable.
    float w = 0, h = 0;
    if (FT_Face face = TheFace().At(fontSize)) {
        h = float(face->size->metrics.height >> 6);
        if (utf8)
            for (char32_t cp : CodePoints(utf8))
                w += float(Advance(face, cp));
    }
    if (width) *width = w;
    if (height) *height = h;
}
