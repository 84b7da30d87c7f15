/*
 * Checks the 4 x 4 matrix helpers in row-vector form, where a point times m1 * m2 passes through
 * m1 first and the translation sits in the fourth row. Local builders make translation and scaling
 * matrices. RandomAffine draws seeded rotate, scale and translate matrices, so the product,
 * inverse and transform identities can be checked over 200 samples within float tolerances. The
 * remaining tests use matrices worked by hand for singular inversion, projective division,
 * reflection, normalisation, and viewport projection and unprojection.
 */
#include "KubMath.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace
{

// Starts from identity and writes the offset into _41.._43, the fourth row, as row vectors need.
_D3DMATRIX Translation(float x, float y, float z)
{
    _D3DMATRIX m = IDENTITYMATRIX;
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// Sets only the diagonal, so a zero argument gives a matrix that flattens that axis.
_D3DMATRIX Scaling(float x, float y, float z)
{
    _D3DMATRIX m = IDENTITYMATRIX;
    m._11 = x;
    m._22 = y;
    m._33 = z;
    return m;
}

// A random rotation, scale and translation: well conditioned and with the fourth column (0, 0, 0, 1).
_D3DMATRIX RandomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f), scale(0.5f, 3.0f), offset(-50.0f, 50.0f);
    _D3DMATRIX m;
    const _D3DVECTOR angles = {angle(rng), angle(rng), angle(rng)};
    D3DUtil_SetRotateXYZMatrix(m, angles, 1.0f);
    // The third argument is a temporary copy of m, so the output is not also an input. The result
    // is S * R, which scales before it rotates. The translation is then multiplied on the right
    // and so applies last.
    MultiplyMatrix(m, Scaling(scale(rng), scale(rng), scale(rng)), _D3DMATRIX(m));
    MultiplyMatrix(m, Translation(offset(rng), offset(rng), offset(rng)));
    return m;
}

} // namespace

TEST(MathMatrix, ProductAppliesTheLeftTransformFirst)
{
    // Scale then move: (1, 1, 1) * S(2) = (2, 2, 2), then + (10, 0, 0).
    _D3DMATRIX m;
    MultiplyMatrix(m, Scaling(2, 2, 2), Translation(10, 0, 0));
    _D3DVECTOR p = {1, 1, 1};
    TransformVector(p, m);
    EXPECT_TRUE(VectorNear(p, {12, 2, 2}, 0));

    // The in-place form is m = m * a.
    _D3DMATRIX n = Scaling(2, 2, 2);
    MultiplyMatrix(n, Translation(10, 0, 0));
    EXPECT_TRUE(MatrixNear(n, m, 0));
}

TEST(MathMatrix, TransformOfProductEqualsChainedTransforms)
{
    std::mt19937 rng(101);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    // The generator is seeded, so any failing sample repeats on every run.
    for (int i = 0; i < 200; ++i) {
        const _D3DMATRIX a = RandomAffine(rng), b = RandomAffine(rng);
        const _D3DVECTOR p = {coord(rng), coord(rng), coord(rng)};
        _D3DMATRIX ab;
        MultiplyMatrix(ab, a, b);
        _D3DVECTOR viaProduct, chained;
        TransformVector(viaProduct, p, ab);
        TransformVector(chained, p, a);
        TransformVector(chained, b);
        EXPECT_TRUE(VectorNear(viaProduct, chained, 1e-2f)) << "sample " << i;
    }
}

TEST(MathMatrix, InverseTimesMatrixIsIdentity)
{
    std::mt19937 rng(102);
    std::uniform_real_distribution<float> element(-4.0f, 4.0f);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        _D3DMATRIX m = RandomAffine(rng);
        // Odd samples replace every element with a value in -4..4, so they include non-zero fourth
        // columns.
        if (i % 2) {
            // General matrices too, including a projective fourth column.
            for (auto& row : m.m)
                for (float& v : row)
                    v = element(rng);
        }
        _D3DMATRIX inv, left, right;
        // ASSERT stops the whole test at the first sample that the inverse rejects.
        ASSERT_EQ(InvertMatrix(inv, m), 1) << "sample " << i;
        // Float round-off grows with the size of the elements of m and of its inverse.
        float largestInv = 0.0f, largestM = 0.0f;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                largestInv = std::fmax(largestInv, std::fabs(inv.m[r][c]));
                largestM = std::fmax(largestM, std::fabs(m.m[r][c]));
            }
        // Skipped samples are not counted; the check at the end needs more than 180 of the 200 to
        // get past this bound.
        if (largestInv * largestM > 1e4f) continue; // too ill-conditioned for a float check
        ++checked;
        // For example, largest elements of 4 in m and 10 in the inverse give tol = 1e-6 * 16 * 40
        // = 6.4e-4.
        const float tol = 1e-6f * 16.0f * largestInv * largestM;
        MultiplyMatrix(left, inv, m);
        MultiplyMatrix(right, m, inv);
        EXPECT_TRUE(MatrixNear(left, IDENTITYMATRIX, tol)) << "inverse * m, sample " << i;
        EXPECT_TRUE(MatrixNear(right, IDENTITYMATRIX, tol)) << "m * inverse, sample " << i;
    }
    EXPECT_GT(checked, 180);
}

TEST(MathMatrix, InvertMayWriteOverItsInput)
{
    _D3DMATRIX m = Translation(1, 2, 3);
    // Input and output are the same matrix. The inverse of a pure translation is the opposite
    // translation.
    ASSERT_EQ(InvertMatrix(m, m), 1);
    EXPECT_TRUE(MatrixNear(m, Translation(-1, -2, -3), 0));
}

TEST(MathMatrix, SingularMatrixAnswersZeroAndLeavesTheAdjugate)
{
    // The matrices are written row by row, so zeroRow is diag(2, 3, 0, 1). Its adjugate has one
    // non-zero entry, at the zero diagonal slot, equal to the product of the others: 2 * 3 * 1 =
    // 6.
    const _D3DMATRIX zeroRow = {{{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}};
    const _D3DMATRIX zeroRowAdjugate = {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}}};
    const _D3DMATRIX zero = {};
    const _D3DMATRIX equalRows = {{{1, 2, 3, 0, 1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    struct Case {
        const char* name;
        const _D3DMATRIX& m;
        const _D3DMATRIX* adjugate; // null: only m * adjugate = det * I = 0 is checked
    };
    const Case cases[] = {
        {"zero third row", zeroRow, &zeroRowAdjugate},
        {"zero matrix", zero, &zero},
        {"two equal rows", equalRows, nullptr},
    };
    for (const Case& c : cases) {
        _D3DMATRIX out, product;
        // For a singular matrix the answer is 0 and out holds the unscaled adjugate, so m * out =
        // det * I = 0.
        EXPECT_EQ(InvertMatrix(out, c.m), 0) << c.name;
        if (c.adjugate) {
            EXPECT_TRUE(MatrixNear(out, *c.adjugate, 0)) << c.name;
        }
        MultiplyMatrix(product, c.m, out);
        EXPECT_TRUE(MatrixNear(product, zero, 0)) << c.name << ": m * adjugate";
    }
}

TEST(MathMatrix, TransposeSwapsRowsAndColumns)
{
    _D3DMATRIX m;
    // Element (i / 4, i % 4) holds i, so every entry is distinct and any misplaced one shows.
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = static_cast<float>(i);
    _D3DMATRIX t;
    TransposeMatrix(t, m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(t.m[i][j], m.m[j][i]) << i << "," << j;
    TransposeMatrix(t, t);
    EXPECT_TRUE(MatrixNear(t, m, 0)) << "transposing twice in place";
}

TEST(MathMatrix, ThreePointTransforms)
{
    // Rows: x -> (2, 0, 0, 0), y -> (0, 3, 0, 0), z -> (0, 0, 4, 1), translation (5, 6, 7), m44 = 2.
    const _D3DMATRIX projective = {{{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 1, 5, 6, 7, 2}}};
    const _D3DMATRIX affine = {{{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1}}};
    const _D3DVECTOR p = {1, 1, 2};
    struct Case {
        const char* name;
        void (*transform)(_D3DVECTOR&, const _D3DVECTOR&, const _D3DMATRIX&);
        const _D3DMATRIX& m;
        _D3DVECTOR expected;
    };
    // With p = (1, 1, 2), the vector form gives (2 + 5, 3 + 6, 8 + 7) = (7, 9, 15). The coord form
    // divides by w = 2 * 1 + 2 = 4. The normal form drops the translation row, which gives (2, 3,
    // 8).
    const Case cases[] = {
        {"vector ignores the fourth column", TransformVector, projective, {7, 9, 15}},
        {"coord divides by w = z + m44 = 4", TransformCoord, projective, {1.75f, 2.25f, 3.75f}},
        {"coord equals vector for an affine matrix", TransformCoord, affine, {7, 9, 15}},
        {"normal uses the 3 x 3 block only", TransformNormal, projective, {2, 3, 8}},
    };
    for (const Case& c : cases) {
        _D3DVECTOR out;
        c.transform(out, p, c.m);
        EXPECT_TRUE(VectorNear(out, c.expected, 1e-6f)) << c.name;
    }

    // In-place forms give the same answers.
    _D3DVECTOR v = p, w = p, n = p;
    TransformVector(v, projective);
    TransformCoord(w, projective);
    TransformNormal(n, projective);
    EXPECT_TRUE(VectorNear(v, cases[0].expected, 0));
    EXPECT_TRUE(VectorNear(w, cases[1].expected, 1e-6f));
    EXPECT_TRUE(VectorNear(n, cases[3].expected, 0));

    _D3DVECTOR d3dx;
    // The D3DX-named form returns its output pointer and here matches TransformVector, not
    // TransformCoord.
    EXPECT_EQ(D3DXVec3TransformCoord(&d3dx, &p, &projective), &d3dx);
    EXPECT_TRUE(VectorNear(d3dx, cases[0].expected, 0)) << "the D3DX-named form does not divide";
}

TEST(MathMatrix, NormalizeMatrixKeepsOnlyTheRotation)
{
    _D3DMATRIX rotation, m;
    D3DUtil_SetRotateXYZMatrix(rotation, {0.3f, -0.7f, 1.1f}, 1.0f);
    // m = S * R * T, with a fourth-column entry added afterwards. Normalising must remove the
    // scale and the translation but keep _14, as the expected matrix shows.
    MultiplyMatrix(m, Scaling(2, 5, 0.25f), rotation);
    MultiplyMatrix(m, Translation(4, 5, 6));
    m._14 = 0.5f;
    NormalizeMatrix(m);
    _D3DMATRIX expected = rotation;
    expected._14 = 0.5f;
    EXPECT_TRUE(MatrixNear(m, expected, 1e-6f));
}

TEST(MathMatrix, ReflectionMirrorsPointsInThePlane)
{
    // The plane y = 2, as n . p + d = 0 with n = (0, 1, 0), d = -2.
    _D3DMATRIX r;
    MatrixReflect(r, {0, 1, 0}, -2.0f);
    _D3DVECTOR onPlane = {3, 2, -1}, above = {1, 5, 1};
    TransformVector(onPlane, r);
    TransformVector(above, r);
    EXPECT_TRUE(VectorNear(onPlane, {3, 2, -1}, 1e-6f));
    // (1, 5, 1) is 3 above y = 2, so it lands 3 below, at y = -1; points on the plane stay where
    // they are.
    EXPECT_TRUE(VectorNear(above, {1, -1, 1}, 1e-6f));

    // A slanted plane: reflecting twice gives the identity.
    const float k = 1.0f / std::sqrt(3.0f);
    MatrixReflect(r, {k, k, k}, 1.5f);
    _D3DMATRIX twice;
    MultiplyMatrix(twice, r, r);
    // A reflection is its own inverse, and the fourth column keeps 0 at _14 and 1 at _44.
    EXPECT_TRUE(MatrixNear(twice, IDENTITYMATRIX, 1e-5f));
    EXPECT_EQ(r._14, 0.0f);
    EXPECT_EQ(r._44, 1.0f);
}

TEST(MathMatrix, ScaleToZeroLooksAtEachOfTheFirstThreeRows)
{
    struct Case {
        const char* name;
        _D3DMATRIX m;
        int expected;
    };
    // Together the cases put the limit for a row's length between 0.0005 and 0.0011; a row of
    // length 0 also counts as zero.
    const Case cases[] = {
        {"identity", IDENTITYMATRIX, 0},
        {"first row short", Scaling(0.0005f, 1, 1), 1},
        {"third row short", Scaling(1, 1, 0), 1},
        {"row just long enough", Scaling(1, 0.0011f, 1), 0},
        {"translation does not count", Translation(0, 0, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsScaleToZero(c.m), c.expected) << c.name;
}

TEST(MathMatrix, ProjectionMapsDeviceCornersToPixelsWithYDown)
{
    // The viewport is given as x, y, width, height.
    const int viewport[4] = {10, 20, 640, 480};
    _D3DMATRIX p;
    EXPECT_EQ(D3DUtil_SetProjectionMatrix(p, IDENTITYMATRIX, IDENTITYMATRIX, IDENTITYMATRIX, viewport), 0);
    struct Case {
        const char* name;
        _D3DVECTOR ndc, window;
    };
    // NDC x from -1 to 1 spans 10..650. Y is flipped, so +1 is the top at 20 and -1 the bottom at
    // 500. Z from -1..1 maps to 0..1, and the centre lands at (330, 260, 0.5).
    const Case cases[] = {
        {"top left near", {-1, 1, -1}, {10, 20, 0}},      {"top right far", {1, 1, 1}, {650, 20, 1}},
        {"bottom left near", {-1, -1, -1}, {10, 500, 0}}, {"bottom right far", {1, -1, 1}, {650, 500, 1}},
        {"centre", {0, 0, 0}, {330, 260, 0.5f}},
    };
    for (const Case& c : cases) {
        _D3DVECTOR w;
        TransformCoord(w, c.ndc, p);
        EXPECT_TRUE(VectorNear(w, c.window, 1e-4f)) << c.name;
    }
}

TEST(MathMatrix, ProjectionThroughCameraAndUnprojectionRoundTrip)
{
    // A perspective projection in row-vector form (90 degrees vertical, square, near 1, far 101).
    const float zn = 1.0f, zf = 101.0f;
    // This matrix looks down -z: it sends eye-space z = -1 to depth -1 and z = -101 to depth +1.
    _D3DMATRIX proj = {};
    proj._11 = 1.0f;
    proj._22 = 1.0f;
    proj._33 = (zf + zn) / (zn - zf);
    proj._34 = -1.0f;
    proj._43 = 2.0f * zf * zn / (zn - zf);
    const _D3DMATRIX world = Translation(0, 0, -5);
    const _D3DMATRIX view = Translation(1, 0, 0);
    const int viewport[4] = {0, 0, 200, 100};

    _D3DMATRIX p, u;
    // World adds -5 to z and view adds 1 to x, so object (-1, 0, 4) lands at (0, 0, -1) in eye
    // space.
    D3DUtil_SetProjectionMatrix(p, world, view, proj, viewport);
    EXPECT_EQ(D3DUtil_SetUnProjectionMatrix(u, world, view, proj, viewport), 0);

    struct Case {
        const char* name;
        _D3DVECTOR object, window;
    };
    const Case cases[] = {
        // Object (-1, 0, 4) lands on the eye axis at the near plane: window centre, depth 0.
        {"near plane centre", {-1, 0, 4}, {100, 50, 0}},
        {"far plane centre", {-1, 0, -96}, {100, 50, 1}},
        // Above the axis at 45 degrees: the top edge of the window.
        {"top edge", {-1, 2, 3}, {100, 0, -1}},
    };
    for (const Case& c : cases) {
        _D3DVECTOR w, back;
        TransformCoord(w, c.object, p);
        EXPECT_NEAR(w.x, c.window.x, 1e-3f) << c.name;
        EXPECT_NEAR(w.y, c.window.y, 1e-3f) << c.name;
        if (c.window.z >= 0) {
            EXPECT_NEAR(w.z, c.window.z, 1e-4f) << c.name;
        }
        // Unprojecting the window point must give back the object point.
        TransformCoord(back, w, u);
        EXPECT_TRUE(VectorNear(back, c.object, 2e-2f)) << c.name << " unprojected";
    }
}
