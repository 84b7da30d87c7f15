// Text of the Cocoa bridge: Shift-JIS text drawn into the current bitmap with FreeType and a DejaVu bold face (the
// stand-in for the system's bold sans-serif), Japanese characters from an installed Japanese face (characters no
// face has are left out), wrapped within its rectangle from the top, centred on request, outlined in white on
// request; and the measure of one line of UTF-8 text.
//
// Sections: the faces | code points and lines | drawing | measuring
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

// ---- The faces ----

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Japanese faces of the usual Debian font packages, the first one installed serving the characters DejaVu lacks.
const char* const kJapaneseFontFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
    "/usr/share/fonts/truetype/takao-gothic/TakaoPGothic.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

struct Glyph {
    FT_Face face = nullptr;
    FT_UInt index = 0;
};

class Faces
{
public:
    Faces()
    {
        if (FT_Init_FreeType(&library)) {
            library = nullptr;
            return;
        }
        AddFirst(kFontFiles);
        if (!faces.empty()) AddFirst(kJapaneseFontFiles);
    }
    ~Faces()
    {
        for (FT_Face face : faces)
            FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // The main face at a pixel size (every face is set to it); null when no font could be loaded or the size is
    // unusable.
    FT_Face At(float size)
    {
        if (faces.empty() || !(size >= 1.0f) || size > 1000.0f) return nullptr;
        const FT_UInt pixels = FT_UInt(std::lround(size));
        if (pixels != current) {
            for (FT_Face face : faces)
                if (FT_Set_Pixel_Sizes(face, 0, pixels)) return nullptr;
            current = pixels;
        }
        return faces.front();
    }
    // The first face that has the character; a null face when none has it.
    Glyph Find(char32_t cp) const
    {
        for (FT_Face face : faces)
            if (const FT_UInt index = FT_Get_Char_Index(face, cp)) return {face, index};
        return {};
    }

private:
    template <size_t N> void AddFirst(const char* const (&files)[N])
    {
        for (const char* file : files) {
            FT_Face face = nullptr;
            if (!FT_New_Face(library, file, 0, &face)) {
                faces.push_back(face);
                return;
            }
        }
    }

    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    FT_UInt current = 0;
};

Faces& TheFaces()
{
    static Faces faces;
    return faces;
}

// ---- Code points and lines ----

// Code points of valid UTF-8 (ShiftJisToUtf8 only gives valid text).
std::u32string CodePoints(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// The characters some face can draw, and line feeds; the others are left out rather than drawn as boxes.
std::u32string Drawable(const std::u32string& text)
{
    std::u32string out;
    for (char32_t cp : text)
        if (cp == U'\n' || TheFaces().Find(cp).face) out.push_back(cp);
    return out;
}

int32_t Advance(char32_t cp)
{
    const Glyph glyph = TheFaces().Find(cp);
    if (!glyph.face || FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT)) return 0;
    return int32_t(glyph.face->glyph->advance.x >> 6);
}

struct Line {
    std::u32string text;
    int32_t width = 0;
};

// Lines within width: breaks at line feeds, then after the last blank that fits, else before the character that
// does not fit (at least one character per line).
std::vector<Line> Wrap(const std::u32string& text, float width)
{
    std::vector<Line> lines(1);
    size_t lastBlank = std::u32string::npos;
    for (char32_t cp : text) {
        Line& line = lines.back();
        if (cp == U'\n') {
            lines.emplace_back();
            lastBlank = std::u32string::npos;
            continue;
        }
        const int32_t advance = Advance(cp);
        if (!line.text.empty() && line.width + advance > width) {
            Line next;
            if (cp != U' ' && lastBlank != std::u32string::npos) {
                next.text = line.text.substr(lastBlank + 1);
                line.text.erase(lastBlank);
            }
            line.width = 0;
            for (char32_t c : line.text)
                line.width += Advance(c);
            for (char32_t c : next.text)
                next.width += Advance(c);
            lines.push_back(next);
            lastBlank = std::u32string::npos;
            if (cp == U' ') continue;
        }
        Line& current = lines.back();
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

void DrawLine(CocBitmap& b, const Line& line, int32_t penX, int32_t baseline, const Clip& clip, const uint8_t* colour,
              bool antialias)
{
    const FT_Int32 flags =
        FT_LOAD_RENDER | (antialias ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    for (char32_t cp : line.text) {
        const Glyph glyph = TheFaces().Find(cp);
        if (!glyph.face || FT_Load_Glyph(glyph.face, glyph.index, flags)) continue;
        const FT_GlyphSlot g = glyph.face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (uint32_t row = 0; row < bm.rows; ++row) {
            const int32_t y = baseline + g->bitmap_top - 1 - int32_t(row);
            if (y < clip.y0 || y >= clip.y1) continue;
            const unsigned char* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
            for (uint32_t col = 0; col < bm.width; ++col) {
                const int32_t x = penX + g->bitmap_left + int32_t(col);
                if (x < clip.x0 || x >= clip.x1) continue;
                uint32_t coverage;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else
                    coverage = src[col];
                CocBlendPixel(b, x, y, colour, coverage);
            }
        }
        penX += int32_t(g->advance.x >> 6);
    }
}

void DrawLines(FT_Face face, CocBitmap& b, const std::vector<Line>& lines, float x, float y, float width, float height,
               bool centred, const uint8_t* colour, bool antialias)
{
    const Clip clip{std::max<int32_t>(0, Pixel(std::floor(x))), std::max<int32_t>(0, Pixel(std::floor(y))),
                    std::min<int32_t>(b.width, Pixel(std::ceil(double(x) + width))),
                    std::min<int32_t>(b.height, Pixel(std::ceil(double(y) + height)))};
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    const int32_t lineHeight = int32_t(face->size->metrics.height >> 6);
    const int32_t ascender = int32_t(face->size->metrics.ascender >> 6);
    const int32_t top = Pixel(std::round(double(y) + height));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t baseline = top - int32_t(i) * lineHeight - ascender;
        if (baseline + ascender <= clip.y0) break;
        const float offset = centred ? (width - float(lines[i].width)) * 0.5f : 0.0f;
        DrawLine(b, lines[i], Pixel(std::round(double(x) + offset)), baseline, clip, colour, antialias);
    }
}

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
    CocSetAntialias(antialiased);
    CocBitmap* b = CocDrawingBitmap();
    if (!b || !text) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return;
    std::string utf8;
    if (!ShiftJisToUtf8(text, utf8)) return;
    FT_Face face = TheFaces().At(fontSize);
    if (!face) return;
    if (verticallyCentred) {
        y += (height - fontSize) * 0.5f;
        height = fontSize;
    }
    const std::vector<Line> lines = Wrap(Drawable(CodePoints(utf8)), width);
    const bool smooth = antialiased != 0;
    if (outlined) {
        static const int kOffsets[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
        const uint8_t white[4] = {255, 255, 255, 255};
        for (const auto& d : kOffsets)
            DrawLines(face, *b, lines, x + d[0], y + d[1], width, height, centred, white, smooth);
    }
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    const uint8_t colour[4] = {Channel(red * a), Channel(green * a), Channel(blue * a), Channel(a)};
    DrawLines(face, *b, lines, x, y, width, height, centred, colour, smooth);
}

// ---- Measuring ----

void CocMeasureText(const char* utf8, float fontSize, float* width, float* height)
{
    float w = 0, h = 0;
    if (FT_Face face = TheFaces().At(fontSize)) {
        h = float(face->size->metrics.height >> 6);
        if (utf8)
            for (char32_t cp : Drawable(CodePoints(utf8)))
                w += float(Advance(cp));
    }
    if (width) *width = w;
    if (height) *height = h;
}

bool CocFontHasGlyph(uint32_t codePoint)
{
    return TheFaces().Find(char32_t(codePoint)).face != nullptr;
}
