/*
 * Checks the packed 32-bit colour helpers: reading channels as 0..1 floats from a word with alpha
 * in the top byte, turning a float channel into a byte, and packing four channels back.
 * FloatToBYTE and SetColorBYTE must agree on every input, including out-of-range and non-finite
 * ones.
 */
#include "Color.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Color, ComponentsOfAPackedColour)
{
    // The bytes are alpha 0x80 = 128, red 0xFF = 255, green 0x40 = 64 and blue 0, each divided by
    // 255.
    const uint32_t c = 0x80FF4000u;
    EXPECT_FLOAT_EQ(GetAlpha(c), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(GetRed(c), 1.0f);
    EXPECT_FLOAT_EQ(GetGreen(c), 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(GetBlue(c), 0.0f);
}

TEST(Color, FloatToByteRoundsAndWraps)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float in;
        int out;
    };
    // The expected values follow f·255 + 0.5, truncated toward zero to an int, with its low byte
    // kept; NaN, infinities and results outside the int range give 0. For example, 2.0 gives
    // 510.5, then 510 = 0x1FE, then 0xFE = 254.
    const Case cases[] = {
        {"0", 0.0f, 0},
        {"1", 1.0f, 255},
        {"0.5 rounds up (127.5 + 0.5 = 128)", 0.5f, 128},
        {"0.498", 0.498f, 127},
        {"2.0 wraps through the low byte", 2.0f, 254},
        {"-1.0 truncates toward zero, then wraps", -1.0f, 2}, // -254.5 -> -254 -> 0x02
        {"small negative truncates to 0", -0.001f, 0},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
        {"infinity", inf, 0},
        {"minus infinity", -inf, 0},
        {"beyond the integer range", 1e10f, 0},
        {"below the integer range", -1e10f, 0},
        {"top of the integer range", 8421504.0f, 128},  // 2147483520 = 0x7FFFFF80
        {"just past the integer range", 8421505.0f, 0}, // rounds to 2^31 + 128
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetColorBYTE(c.in), c.out) << c.name;
        EXPECT_EQ(FloatToBYTE(c.in), c.out) << c.name;
    }

    // Every byte survives the trip to a float component and back.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(SetColorBYTE(static_cast<float>(b) / 255.0f), b) << b;
}

TEST(Color, PackingFromBytesAndFloats)
{
    // The arguments go in r, g, b, a order, and alpha is packed into the top byte.
    EXPECT_EQ(SetColorDWORD(uint8_t{0x12}, uint8_t{0x34}, uint8_t{0x56}, uint8_t{0x78}), 0x78123456u);
    // 0.5 becomes 128 = 0x80 in the green byte.
    EXPECT_EQ(SetColorDWORD(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF8000u);
    EXPECT_EQ(SetColorDWORD(2.0f, 0.0f, 0.0f, 0.0f), 0x00FE0000u) << "channels wrap, they do not spill over";

    const uint32_t c = 0x7F10E0A0u;
    // Each channel is divided by 255 and then rounded back to the same byte, so the round trip is
    // exact.
    EXPECT_EQ(SetColorDWORD(GetRed(c), GetGreen(c), GetBlue(c), GetAlpha(c)), c) << "unpack then pack";
}
