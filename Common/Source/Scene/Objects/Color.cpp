/*
 * Converts between packed 32-bit colours, with alpha in the top byte and blue in the low byte, and
 * floats in 0..1. The getters scale one byte by 1/255; the setters round each float to a byte and
 * pack four of them.
 */
#include "Color.h"

float GetAlpha(uint32_t color)
{
    return static_cast<float>((color >> 24) & 0xFF) / 255.0f;
}

float GetRed(uint32_t color)
{
    return static_cast<float>((color >> 16) & 0xFF) / 255.0f;
}

float GetGreen(uint32_t color)
{
    return static_cast<float>((color >> 8) & 0xFF) / 255.0f;
}

float GetBlue(uint32_t color)
{
    return static_cast<float>(color & 0xFF) / 255.0f;
}

uint8_t SetColorBYTE(float x)
{
    // Adding 0.5 makes the truncation below round to nearest: 0.5 gives 128.0, so 128. Values past
    // 1 keep only their low byte: 1.5 gives 383.0, so 383 & 0xFF = 127.
    const float v = x * 255.0f + 0.5f;
    // Converting NaN or a float outside the int range is undefined; the hardware answer there has low byte 0.
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu);
}

uint8_t FloatToBYTE(float x)
{
    return SetColorBYTE(x);
}

uint32_t SetColorDWORD(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}

uint32_t SetColorDWORD(float r, float g, float b, float a)
{
    return SetColorDWORD(SetColorBYTE(r), SetColorBYTE(g), SetColorBYTE(b), SetColorBYTE(a));
}
