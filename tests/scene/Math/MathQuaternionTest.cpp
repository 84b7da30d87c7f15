/*
 * Checks the quaternion helpers mostly by turning each quaternion into a matrix and comparing the
 * result with the matrix helpers. The checks cover axis rotations, products, Euler angles, matrix
 * round trips and the trackball turn. Random unit quaternions come from seeded generators, so each
 * sample repeats. The scalar helpers cosinv and Gauss close the file with direct value tables.
 */
#include "KubMath.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

::testing::AssertionResult QuaternionNear(const Quaternion& a, const Quaternion& e, float tol)
{
    // The comparison goes component by component, so q and -q, which are the same rotation, count
    // as different; the round-trip cases therefore also fix the sign.
    if (std::fabs(a.x - e.x) <= tol && std::fabs(a.y - e.y) <= tol && std::fabs(a.z - e.z) <= tol &&
        std::fabs(a.w - e.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << "), expected ("
                                         << e.x << ", " << e.y << ", " << e.z << ", " << e.w << ")";
}

Quaternion RandomUnit(std::mt19937& rng)
{
    std::uniform_real_distribution<float> c(-1.0f, 1.0f);
    // Four components drawn from -1..1 are scaled to unit length.
    Quaternion q = {c(rng), c(rng), c(rng), c(rng)};
    QuaternionNormalize(q);
    return q;
}

_D3DMATRIX ToMatrix(const Quaternion& q)
{
    _D3DMATRIX m;
    QuaternionToMatrix(m, q);
    return m;
}

} // namespace

TEST(MathQuaternion, AngleAxisGivesTheNativeAxisRotations)
{
    struct Case {
        const char* name;
        _D3DVECTOR axis;
        void (*native)(_D3DMATRIX&, float);
    };
    const Case cases[] = {
        {"x", {1, 0, 0}, D3DUtil_SetRotateXMatrix},
        {"y", {0, 1, 0}, D3DUtil_SetRotateYMatrix},
        {"z", {0, 0, 1}, D3DUtil_SetRotateZMatrix},
    };
    for (const Case& c : cases)
        for (float a : {0.0f, 0.5f, -1.3f, 3.0f}) {
            Quaternion q;
            AngleAxisToQuaternion(q, a, c.axis.x, c.axis.y, c.axis.z);
            _D3DMATRIX expected;
            c.native(expected, a);
            // The angle-axis quaternion's matrix must equal the native single-axis rotation for
            // angles of either sign, up to 3 radians.
            EXPECT_TRUE(MatrixNear(ToMatrix(q), expected, 1e-6f)) << c.name << " at " << a;
        }

    Quaternion q;
    AngleAxisToQuaternion(q, 1.0f, 0, 2, 0);
    // For angle 1 about (0, 2, 0), the expected y is -2 * sin(0.5): the axis is scaled by minus
    // the sine of half the angle, and its length 2 is kept.
    EXPECT_FLOAT_EQ(q.y, -2.0f * std::sin(0.5f)) << "the axis is not normalised";
}

TEST(MathQuaternion, ProductMatchesTheMatrixProduct)
{
    std::mt19937 rng(104);
    for (int i = 0; i < 200; ++i) {
        const Quaternion a = RandomUnit(rng), b = RandomUnit(rng);
        Quaternion ab;
        MultiplyQuaternion(ab, a, b);
        _D3DMATRIX expected;
        MultiplyMatrix(expected, ToMatrix(a), ToMatrix(b));
        // The quaternion product keeps the matrix order: the matrix of a * b equals matrix(a) *
        // matrix(b).
        EXPECT_TRUE(MatrixNear(ToMatrix(ab), expected, 1e-5f)) << "sample " << i;
    }
}

TEST(MathQuaternion, ComposedAxisTurnsGiveTheirEulerAngles)
{
    Quaternion qx, qy, qz, xy, xyz;
    AngleAxisToQuaternion(qx, 0.3f, 1, 0, 0);
    AngleAxisToQuaternion(qy, 0.4f, 0, 1, 0);
    AngleAxisToQuaternion(qz, 0.5f, 0, 0, 1);
    MultiplyQuaternion(xy, qx, qy);
    MultiplyQuaternion(xyz, xy, qz);
    _D3DVECTOR e;
    // Turning about x, then y, then z by 0.3, 0.4 and 0.5 gives back those angles in radians, in
    // that order.
    QuaternionToEuler(e, xyz);
    EXPECT_TRUE(VectorNear(e, {0.3f, 0.4f, 0.5f}, 1e-5f));
}

TEST(MathQuaternion, MatrixToQuaternionRoundTripsOnEveryBranch)
{
    struct Case {
        const char* name;
        Quaternion q;
    };
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"identity (positive trace)", {0, 0, 0, 1}},       {"quarter turn (positive trace)", {r, 0, 0, r}},
        {"half turn about x (m11 largest)", {1, 0, 0, 0}}, {"half turn about y (m22 largest)", {0, 1, 0, 0}},
        {"half turn about z (m33 largest)", {0, 0, 1, 0}}, {"half turn about a slanted axis", {0.6f, 0, 0.8f, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q;
        MatrixToQuaternion(q, ToMatrix(c.q));
        EXPECT_TRUE(QuaternionNear(q, c.q, 1e-6f)) << c.name;
    }

    std::mt19937 rng(105);
    for (int i = 0; i < 200; ++i) {
        const _D3DMATRIX m = ToMatrix(RandomUnit(rng));
        Quaternion q;
        MatrixToQuaternion(q, m);
        // Near a half turn the trace t is tiny and the trace branch (taken while t > 0) divides by its root:
        // round-off grows as 1 / t there.
        const float t = m._11 + m._22 + m._33 + 1.0f;
        EXPECT_TRUE(MatrixNear(ToMatrix(q), m, 1e-5f + 1e-6f / t)) << "sample " << i << ", t " << t;
    }
}

TEST(MathQuaternion, NormAndNormalize)
{
    Quaternion q = {1, 2, 2, 4};
    // The norm is the length, not its square: 1 + 4 + 4 + 16 = 25, whose root is 5.
    EXPECT_FLOAT_EQ(QuaternionNorm(q), 5.0f);
    QuaternionNormalize(q);
    EXPECT_TRUE(QuaternionNear(q, {0.2f, 0.4f, 0.4f, 0.8f}, 1e-7f));

    Quaternion zero = {0, 0, 0, 0};
    QuaternionNormalize(zero);
    EXPECT_TRUE(QuaternionNear(zero, {0, 0, 0, 0}, 0)) << "a zero quaternion stays zero, not NaN";

    Quaternion set;
    SetQuaternion(set, 1, 2, 3, 4);
    EXPECT_TRUE(QuaternionNear(set, {1, 2, 3, 4}, 0));
}

TEST(MathQuaternion, TrackballTurnsTheFirstDirectionOntoTheSecond)
{
    struct Case {
        const char* name;
        _D3DVECTOR p1, p2;
    };
    const Case cases[] = {
        {"x onto y", {1, 0, 0}, {0, 1, 0}},
        {"lengths do not matter", {3, 0, 0}, {0, 0, 0.5f}},
        {"small turn", {0, 0, 1}, {0.01f, 0, 1}},
        {"oblique", {1, 2, 3}, {-2, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        Quaternion q;
        Trackball(q, c.p1, c.p2);
        // The result is a unit quaternion that turns the unit p1 onto the unit p2, whatever the
        // lengths of the inputs.
        EXPECT_NEAR(QuaternionNorm(q), 1.0f, 1e-6f) << c.name;
        _D3DVECTOR turned;
        TransformNormal(turned, Normalize(c.p1), ToMatrix(q));
        EXPECT_TRUE(VectorNear(turned, Normalize(c.p2), 1e-5f)) << c.name;
    }

    Quaternion q;
    Trackball(q, {1, 2, 3}, {1, 2, 3});
    EXPECT_TRUE(QuaternionNear(q, {0, 0, 0, 1}, 0)) << "equal points: no turn";

    // Opposite directions: no cross product, so a half turn about the fallback axis y.
    Trackball(q, {1, 0, 0}, {-1, 0, 0});
    EXPECT_TRUE(QuaternionNear(q, {0, 1, 0, 0}, 1e-6f));
}

TEST(MathQuaternion, ScalarHelpers)
{
    struct Case {
        const char* name;
        double v, expected;
    };
    const double pi = 3.141592653589793;
    // cosinv clamps its input to -1..1, so 1.5 gives 0 and -1.5 gives pi. The tolerance scales
    // with the expected value, so the cases that expect 0 must match exactly.
    const Case cases[] = {
        {"above 1", 1.5, 0},
        {"1", 1, 0},
        {"below -1", -1.5, pi},
        {"-1", -1, pi},
        {"0", 0, pi / 2},
        {"0.9 (arc sine branch)", 0.9, std::acos(0.9)},
        {"-0.9", -0.9, std::acos(-0.9)},
        {"0.5 (arc cosine branch)", 0.5, pi / 3},
        // Near 1 the complement keeps its digits: acos(1 - x) is about sqrt(2x).
        {"1 - 1e-12", 1 - 1e-12, std::sqrt(2e-12)},
        {"-1 + 1e-12", -1 + 1e-12, pi - std::sqrt(2e-12)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cosinv(c.v), c.expected, std::fabs(c.expected) * 1e-4) << c.name;

    // The Gauss values follow exp(-x * x / (2 s * s)): x = 2 with s = 2 gives exp(-4 / 8) =
    // exp(-0.5), and x = -6 gives exp(-36 / 8) = exp(-4.5).
    EXPECT_EQ(Gauss(0.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Gauss(2.0f, 2.0f), std::exp(-0.5f));
    EXPECT_FLOAT_EQ(Gauss(-6.0f, 2.0f), std::exp(-4.5f));
}
