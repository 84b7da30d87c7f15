// The pixel work of the texture filters and generated maps, on RGBA bytes in memory (rows as stored, four bytes a
// pixel). The Texture operations read their pages back, run these and upload the result.
#pragma once

#include <cstddef>
#include <cstdint>

// Side of each face of the normalisation cube map.
constexpr int32_t kNormalizeMapSide = 128;

// The byte of a normal-map component v in [-1, 1]: (int)(v x 127.5 + 127.5).
uint8_t EncodeNormalComponent(float v);
// Writes the three encoded components and 255 as alpha into bytes[0..3].
void vec2tex(float x, float y, float z, uint8_t* bytes);

// One colour byte c under the filter parameter p: 1 difference, 2 multiply, 3 dodge, 4 burn, anything else add;
// clamped to 0..255. Works in 64 bits, so no parameter overflows.
uint8_t FilterByte(int c, int p, int mode);
// FilterByte on the red, green and blue bytes of count pixels; alpha is left as it is.
void FilterPixels(uint8_t* rgba, size_t count, int red, int green, int blue, int mode);

// dst (width x height) becomes the normal map of src's brightness R + G + B: a Sobel slope from the 3 x 3
// neighbours, coordinates held inside the image.
void NormalMapPixels(const uint8_t* src, int32_t width, int32_t height, uint8_t* dst);

// dst becomes src blurred with the 5 x 5 binomial kernel (sum 256, truncated), neighbours outside counting as 0.
void GaussianPixels(const uint8_t* src, int32_t width, int32_t height, uint8_t* dst);

// The alpha of rgba becomes the alpha summed over the box of side k = (size with its lowest bit cleared) + 1 around
// each pixel, divided by k x k even where the box is cut by the image's edges; colours stay. A side below 1 counts
// as 1. False (nothing changed) without memory for the summed-area table.
bool BoxBlurAlpha(uint8_t* rgba, int32_t width, int32_t height, int size);

// Face f (0..5: +x, -x, +y, -y, +z, -z) of the normalisation cube map into out (side x side RGBA).
void NormalizeMapFace(int face, uint8_t* out);
