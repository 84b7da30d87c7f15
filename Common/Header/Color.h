// Packed 32-bit ARGB colours (0xAARRGGBB) and their float components (byte / 255).
#pragma once

#include <cstdint>

float GetAlpha(uint32_t color);
float GetRed(uint32_t color);
float GetGreen(uint32_t color);
float GetBlue(uint32_t color);

// x * 255 + 0.5 truncated toward zero, low 8 bits kept: out-of-range values wrap (2.0 gives 254);
// NaN and values beyond the 32-bit integer range give 0.
uint8_t SetColorBYTE(float x);
uint8_t FloatToBYTE(float x);

uint32_t SetColorDWORD(uint8_t r, uint8_t g, uint8_t b, uint8_t a); // (a << 24) | (r << 16) | (g << 8) | b
uint32_t SetColorDWORD(float r, float g, float b, float a);         // each channel as SetColorBYTE
