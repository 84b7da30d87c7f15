/*
 * Pins down, with tables of input and expected output, how the angle helpers work in degrees:
 * wrapping by a single turn of 360, rounding to a step, snapping near a multiple of 90 within a
 * tolerance, and turning a direction into pitch and yaw. Each row carries its input, so a failure
 * message names the case. The vector overloads are checked to act on each component separately.
 */
#include "KubMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MathAngle, ClampAngleAddsOrSubtractsOnce)
{
    struct Case {
        float in, out;
    };
    // Only one turn of 360 is added or removed, so 800 becomes 440 and -400 becomes -40, not 80
    // and 320. 360 itself maps to 0, so the result stays below 360 when the input is within one
    // turn.
    const Case cases[] = {{-30, 330}, {360, 0}, {0, 0}, {359.5f, 359.5f}, {800, 440}, {-400, -40}, {719, 359}};
    for (const Case& c : cases) {
        float a = c.in;
        ClampAngle(a);
        EXPECT_EQ(a, c.out) << "ClampAngle(" << c.in << ")";
    }
    // The vector form works per component; z = 10 is already in range and is left as it was.
    _D3DVECTOR v = {-30, 360, 10};
    ClampAngle(v);
    EXPECT_EQ(v.x, 330.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 10.0f);
}

TEST(MathAngle, SnapValueRoundsHalvesAwayFromZero)
{
    struct Case {
        float in, step, out;
    };
    // The value is divided by the step before rounding. For example, 7.5 / 5 = 1.5 rounds away
    // from zero to 2, which gives 10, and -7.5 gives -10.
    const Case cases[] = {
        {-2.5f, 1, -3}, {2.4f, 1, 2},  {2.5f, 1, 3},    {-2.4f, 1, -2},
        {7, 5, 5},      {7.5f, 5, 10}, {-7.5f, 5, -10}, {0, 5, 0},
    };
    for (const Case& c : cases) {
        float v = c.in;
        SnapValue(v, c.step);
        EXPECT_EQ(v, c.out) << "SnapValue(" << c.in << ", " << c.step << ")";
    }
}

TEST(MathAngle, SnapTo90)
{
    struct Case {
        const char* name;
        float in, tol, out;
    };
    const Case cases[] = {
        {"up from the 270..360 band gives 0, not 360", 350, 15, 0},
        {"up to 90", 100, 15, 90},
        {"up to 270", 265, 15, 270},
        {"down to 270", 280, 15, 270},
        {"down from the -270..-360 band gives 0", -355, 15, 0},
        {"negative, towards zero", -95, 10, -90},
        {"negative, away from zero", -170, 15, -180},
        {"outside the tolerance", 45, 10, 45},
        {"beyond 360: base plus 90, no wrapping", 445, 10, 450},
        {"beyond 360, outside the tolerance", 440, 10, 440},
        {"the tolerance is inclusive", 10, 10, 0},
    };
    for (const Case& c : cases) {
        float a = c.in;
        SnapTo90(a, c.tol);
        EXPECT_EQ(a, c.out) << "SnapTo90(" << c.in << ", " << c.tol << ")";
    }
    _D3DVECTOR v = {350, 100, 45};
    SnapTo90(v, 15);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 90.0f);
    EXPECT_EQ(v.z, 45.0f);

    // Huge and NaN angles stay in float arithmetic (no integer conversion to overflow).
    float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
    SnapTo90(huge, 15);
    SnapTo90(nan, 15);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(MathAngle, RotationAngleOfADirection)
{
    struct Case {
        const char* name;
        _D3DVECTOR to, degrees;
    };
    const Case cases[] = {
        {"ahead along +z", {0, 0, 1}, {0, 0, 0}},     {"right, +x", {1, 0, 0}, {0, 90, 0}},
        {"left, -x", {-1, 0, 0}, {0, 270, 0}},        {"behind, -z", {0, 0, -1}, {0, 180, 0}},
        {"up at 45 degrees", {0, 1, 1}, {315, 0, 0}}, {"down at 45 degrees", {0, -1, 1}, {45, 0, 0}},
    };
    // A start point off the origin shows that only the difference to - from is used. Pitch comes
    // out in x and yaw in y, both wrapped into 0..360, so rising at 45 degrees gives a pitch of
    // 315.
    const _D3DVECTOR from = {1, 2, 3};
    for (const Case& c : cases) {
        _D3DVECTOR e;
        GetRotationAngle(e, from, {from.x + c.to.x, from.y + c.to.y, from.z + c.to.z});
        EXPECT_NEAR(e.x, c.degrees.x, 1e-4f) << c.name;
        EXPECT_NEAR(e.y, c.degrees.y, 1e-4f) << c.name;
        EXPECT_EQ(e.z, 0.0f) << c.name;
    }
}
