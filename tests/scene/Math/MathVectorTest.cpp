/*
 * Checks the free vector functions: the setters, componentwise arithmetic in its out-parameter and
 * in-place forms, cross and dot products, length, normalisation, exact and tolerant comparison,
 * and the running min and max. ExpectVector compares each component with gtest's ULP-based float
 * check and tags any failure with the case name.
 */
#include "KubMath.h"

#include <gtest/gtest.h>

namespace
{

void ExpectVector(const _D3DVECTOR& v, float x, float y, float z, const char* name)
{
    EXPECT_FLOAT_EQ(v.x, x) << name;
    EXPECT_FLOAT_EQ(v.y, y) << name;
    EXPECT_FLOAT_EQ(v.z, z) << name;
}

} // namespace

TEST(MathVector, ComponentArithmetic)
{
    const _D3DVECTOR a = {1, 2, 3}, b = {4, -5, 6};
    _D3DVECTOR out, v;
    SetVector(v, 7);
    ExpectVector(v, 7, 7, 7, "set one value");
    SetVector(v, 1, 2, 3);
    ExpectVector(v, 1, 2, 3, "set three values");

    AddVector(out, a, b);
    ExpectVector(out, 5, -3, 9, "add");
    SubtractVector(out, a, b);
    ExpectVector(out, -3, 7, -3, "subtract");
    ScaleVector(out, a, 2);
    ExpectVector(out, 2, 4, 6, "scale");
    MultVector(out, a, b);
    ExpectVector(out, 4, -10, 18, "multiply");
    // The division is componentwise b / a: 4/1, -5/2 and 6/3.
    DivideVector(out, b, a);
    ExpectVector(out, 4, -2.5f, 2, "divide");

    // The in-place steps chain on v. Adding b gives (5,-3,9) and subtracting it returns (1,2,3);
    // negating and then multiplying by b gives (-4,10,-18).
    v = a;
    AddVector(v, b);
    ExpectVector(v, 5, -3, 9, "add in place");
    SubtractVector(v, b);
    ExpectVector(v, 1, 2, 3, "subtract in place");
    ScaleVector(v, -1);
    ExpectVector(v, -1, -2, -3, "scale in place");
    MultVector(v, b);
    ExpectVector(v, -4, 10, -18, "multiply in place");
}

TEST(MathVector, CrossDotAndLength)
{
    _D3DVECTOR c;
    CrossProduct(c, {1, 0, 0}, {0, 1, 0});
    ExpectVector(c, 0, 0, 1, "x cross y");
    CrossProduct(c, {1, 2, 3}, {4, 5, 6});
    // (1,2,3)×(4,5,6) = (2·6−3·5, 3·4−1·6, 1·5−2·4) = (-3,6,-3).
    ExpectVector(c, -3, 6, -3, "general cross");
    EXPECT_FLOAT_EQ(DotProduct({1, 2, 3}, {4, -5, 6}), 12.0f);
    // 2² + 3² + 6² = 49, whose root is 7.
    EXPECT_FLOAT_EQ(Magnitude({2, 3, 6}), 7.0f);

    _D3DVECTOR a = {1, 2, 3};
    // The output aliases the first input, and the result must still match the separate-output case
    // above.
    CrossProduct(a, a, {4, 5, 6});
    ExpectVector(a, -3, 6, -3, "cross into its own input");
}

TEST(MathVector, NormalizeLeavesTheZeroVector)
{
    _D3DVECTOR v = {2, 3, 6};
    VectorNormalize(v);
    ExpectVector(v, 2.0f / 7, 3.0f / 7, 6.0f / 7, "normalise in place");
    ExpectVector(Normalize({0, 0, -4}), 0, 0, -1, "normalised copy");

    _D3DVECTOR zero = {0, 0, 0};
    // A zero vector stays zero in both forms instead of being divided by its zero length.
    VectorNormalize(zero);
    ExpectVector(zero, 0, 0, 0, "zero in place");
    ExpectVector(Normalize(zero), 0, 0, 0, "zero copy");
}

TEST(MathVector, Comparisons)
{
    struct Case {
        const char* name;
        _D3DVECTOR a, b;
        int equal, nearlyEqual;
    };
    // IsEqualError allows up to 0.001 per component, so 0.0009 off passes and 0.0011 fails.
    // Negative zero counts as equal to zero in both checks.
    const Case cases[] = {
        {"identical", {1, 2, 3}, {1, 2, 3}, 1, 1},
        {"within 0.001", {1, 2, 3}, {1.0009f, 1.9991f, 3}, 0, 1},
        {"0.0011 apart in z", {1, 2, 3}, {1, 2, 3.0011f}, 0, 0},
        {"negative zero", {0, 0, 0}, {-0.0f, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEqual(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(IsEqualError(c.a, c.b), c.nearlyEqual) << c.name;
    }
}

TEST(MathVector, MinimumAndMaximumGrowABox)
{
    // Both corners start at a point inside the box. The minimum z ends at 0.5 and the maximum z at
    // 4, taken from different points.
    _D3DVECTOR lo = {1, 1, 1}, hi = {1, 1, 1};
    for (const _D3DVECTOR& p : {_D3DVECTOR{3, -2, 1}, _D3DVECTOR{-1, 5, 0.5f}, _D3DVECTOR{2, 0, 4}}) {
        GetMinimumVector(lo, p);
        GetMaximumVector(hi, p);
    }
    ExpectVector(lo, -1, -2, 0.5f, "minimum");
    ExpectVector(hi, 3, 5, 4, "maximum");
}
