// The objects behind the Cocoa bridge's handles, private to the bridge. Every handle that CocRelease gives back is a
// CocObject; bitmaps are the pictures the bridge draws into and images are bitmaps read from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CocObject {
    virtual ~CocObject() = default;
};

// width x height RGBA pixels, premultiplied alpha, rows top-down (drawing coordinates have y upwards). The pixels
// are the bitmap's own or the caller's plane.
struct CocBitmap : CocObject {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> own;
    uint8_t* pixels = nullptr;

    uint8_t* At(int32_t x, int32_t yUp) { return pixels + (std::size_t(height - 1 - yUp) * width + x) * 4; }
};

// The bitmap behind a handle; null for null. Handles are trusted: they come from this bridge.
CocBitmap* AsBitmap(void* handle);

// ---- The current drawing (CocoaBitmap.cpp) ----
CocBitmap* CocDrawingBitmap();     // null outside Begin / End
const uint8_t* CocDrawingColour(); // premultiplied RGBA
bool CocDrawingAntialiased();
// Source-over of a premultiplied colour scaled by coverage (0..255); nothing outside the bitmap.
void CocBlendPixel(CocBitmap& bitmap, int32_t x, int32_t yUp, const uint8_t* colour, uint32_t coverage);

// ---- Text (CocoaText.cpp) ----
// Width and height in pixels of one line of UTF-8 text at a font size (the height is the font's line height).
void CocMeasureText(const char* utf8, float fontSize, float* width, float* height);
// True when some installed face can draw the character (Unicode code point).
bool CocFontHasGlyph(uint32_t codePoint);

// ---- Files ----
// The path of a resource file given as a path or a "file://" URL (not null).
std::string CocFilePath(const char* url);

// ---- Texts for fixed-size slots ----
// Copies text into destination of capacity bytes (at least 1) with its terminator, cut before a UTF-8 character
// that does not fit whole.
void CocCopyBounded(const std::string& text, char* destination, std::size_t capacity);
