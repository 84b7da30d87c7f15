// What the plan view's size labels and the banners share: their bitmaps are painted top row first and handed to
// OpenGL, whose images start at the bottom row.
#pragma once

#include <cstdint>

namespace banner
{

// Exchanges row k with row height - 1 - k of width x height RGBA pixels, in place; nothing for null.
void FlipRows(uint8_t* pixels, int32_t width, int32_t height);

} // namespace banner
