// Pixel read-backs of the shadow and mirror passes, and the image they draw back: a rectangle of the frame buffer being
// drawn, read through a single-sampled copy when that buffer is multisampled (a multisampled buffer cannot be read
// directly).
#pragma once

#include <cstdint>

// Reads the rectangle in format and type (OpenGL values) into out, tightly packed; the stencil, depth or colour
// buffer is chosen by format. False, with out untouched, for an empty rectangle or when no single-sampled copy
// could be made.
bool ReadBackPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, void* out);

// Draws width x height RGBA pixels (rows bottom-up) over the viewport from its lower-left corner, blended as the
// state in force says; both matrices are left as they were.
void DrawViewImage(int32_t width, int32_t height, const uint8_t* rgba);

// A 0..255 value of the work images, truncated like a plain cast and kept within the byte so an out-of-range
// density or reflection saturates instead of wrapping.
inline uint8_t AlphaByte(float value)
{
    return value >= 255.0f ? 255 : value > 0.0f ? uint8_t(int(value)) : 0;
}

// The GL viewport as x, y, width, height: the rectangle a pass reads and redraws (a tile of an off-screen render
// is its own viewport, not the window).
void CurrentViewport(int32_t rect[4]);
