// Pixel read-backs of the shadow and mirror passes, and the image they draw back: a rectangle of the frame buffer being
// drawn, read through a single-sampled copy when that buffer is multisampled (a multisampled buffer cannot be read
// directly).
#pragma once

#include "Render/DrawState.h"
#include "ScreenRect.h"

#include <cstdint>

// Reads the rectangle in format and type (OpenGL values) into out, tightly packed; the stencil, depth or colour
// buffer is chosen by format. False, with out untouched, for an empty rectangle or when no single-sampled copy
// could be made.
bool ReadBackPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, void* out);

// Draws rect.width x rect.height pixels (rows bottom-up; format GL_RGBA or GL_ALPHA, bytes) over the window
// rectangle, which lies in viewport, as one textured quad blended as the state in force says; GL_ALPHA pixels are
// black with that alpha. Where textures must have power-of-two sides they are drawn as pixels instead. Matrices,
// lighting and texture state are left as they were. With kept (of the current context) the pixels go into that
// texture, made or grown as needed, instead of a texture made and deleted for this draw alone.
void DrawRectImage(const ScreenRect& rect, const ScreenRect& viewport, uint32_t format, const uint8_t* pixels,
                   bool anySize, KeptTexture* kept = nullptr);

// A 0..255 value of the work images, truncated like a plain cast and kept within the byte so an out-of-range
// density or reflection saturates instead of wrapping.
inline uint8_t AlphaByte(float value)
{
    return value >= 255.0f ? 255 : value > 0.0f ? uint8_t(int(value)) : 0;
}

// The soft shadow's alpha over area (window pixels, inside viewport): per pixel the number c of pixels of the 5 x 5
// block around it whose stencil is not zero, as c / 25 x 255 x density. Rows and columns past the viewport's edge
// repeat its edge pixel; pixels beside the area count as unshadowed (the area must hold every mark). stencil, counts
// (work space) and alpha hold area.width x area.height bytes each, rows bottom-up.
void SoftShadowMask(const uint8_t* stencil, const ScreenRect& area, const ScreenRect& viewport, float density,
                    uint8_t* counts, uint8_t* alpha);
