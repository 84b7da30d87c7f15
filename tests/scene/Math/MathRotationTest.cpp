/*
 * Checks the rotation helpers against each other and against hand-worked points. Native per-axis
 * rotations act on row vectors, and the D3DX-style rotations equal the native ones at the negated
 * angle. XYZ rotation is the product Rx·Ry·Rz, and ComputeMatrix applies pivot, rotation, scale
 * and position in a fixed order. MatrixToEuler, RotFromMatrix and ResolveMatrix recover the
 * angles, scale and position that built a matrix. RotXYZ and Transformed wrap the out-parameter
 * APIs so that results can be compared inline.
 */
#include "KubMath.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

// The factor 1.0f passes the angles through unchanged, so x, y and z are taken as radians.
_D3DMATRIX RotXYZ(float x, float y, float z)
{
    _D3DMATRIX m;
    D3DUtil_SetRotateXYZMatrix(m, {x, y, z}, 1.0f);
    return m;
}

// Takes the point by value, so TransformVector, which rewrites its argument in place, leaves the
// caller's vector untouched.
_D3DVECTOR Transformed(_D3DVECTOR p, const _D3DMATRIX& m)
{
    TransformVector(p, m);
    return p;
}

// kPi / 2 is used below to land exactly in gimbal lock, where MatrixToEuler returns y as the float
// 1.5707964.
constexpr float kPi = 3.14159265f;

} // namespace

TEST(MathRotation, NativeAxisRotationsTurnPointsAsRowVectors)
{
    // Each expected point is a unit axis turned by a = 0.3, written with c ≈ 0.955 and s ≈ 0.296.
    const float a = 0.3f, c = std::cos(a), s = std::sin(a);
    struct Case {
        const char* name;
        void (*build)(_D3DMATRIX&, float);
        _D3DVECTOR point, expected;
    };
    // With row vectors p' = p·M, so the image of +y is the matrix's second row; for X that row is
    // (0, c, -s).
    const Case cases[] = {
        {"x turns +y towards -z", D3DUtil_SetRotateXMatrix, {0, 1, 0}, {0, c, -s}},
        {"x turns +z towards +y", D3DUtil_SetRotateXMatrix, {0, 0, 1}, {0, s, c}},
        {"y turns +x towards +z", D3DUtil_SetRotateYMatrix, {1, 0, 0}, {c, 0, s}},
        {"z turns +x towards -y", D3DUtil_SetRotateZMatrix, {1, 0, 0}, {c, -s, 0}},
    };
    for (const Case& k : cases) {
        _D3DMATRIX m;
        // Every element is written: start from garbage.
        for (auto& row : m.m)
            for (float& v : row)
                v = 7.0f;
        k.build(m, a);
        EXPECT_TRUE(VectorNear(Transformed(k.point, m), k.expected, 1e-6f)) << k.name;
        // The builders must also write the homogeneous row and column; a surviving 7.0f in _44 or
        // _41 fails here.
        EXPECT_EQ(m._44, 1.0f) << k.name;
        EXPECT_EQ(m._41, 0.0f) << k.name;
    }
}

TEST(MathRotation, D3DXRotationsAreNativeRotationsOfTheNegatedAngle)
{
    struct Case {
        const char* name;
        D3DXMATRIX* (*d3dx)(D3DXMATRIX*, float);
        void (*native)(_D3DMATRIX&, float);
    };
    const Case cases[] = {
        {"x", D3DXMatrixRotationX, D3DUtil_SetRotateXMatrix},
        {"y", D3DXMatrixRotationY, D3DUtil_SetRotateYMatrix},
        {"z", D3DXMatrixRotationZ, D3DUtil_SetRotateZMatrix},
    };
    // Tolerance 0 demands bit-for-bit equality at every angle, including 0 and angles past pi/2.
    for (const Case& c : cases)
        for (float a : {0.0f, 0.4f, -1.2f, 2.9f}) {
            D3DXMATRIX d;
            _D3DMATRIX n;
            // Each D3DX helper returns its output pointer, so calls can be nested.
            EXPECT_EQ(c.d3dx(&d, a), &d) << c.name;
            c.native(n, -a);
            EXPECT_TRUE(MatrixNear(d, n, 0)) << c.name << " at " << a;
        }
    D3DXMATRIX d;
    D3DXMatrixRotationX(&d, 0.5f);
    // For a = 0.5 this is about 0.479; the native RotX puts -sin a in m23, the sign the negated
    // angle flips.
    EXPECT_FLOAT_EQ(d._23, std::sin(0.5f)) << "the D3DX layout has m23 = sin a";
}

TEST(MathRotation, D3DXNamedHelpers)
{
    // Exact equality: 180 degrees converts to the truncated constant 3.141592f with no extra
    // rounding.
    EXPECT_EQ(D3DXToRadian(180.0f), 3.141592f);
    EXPECT_NE(D3DXToRadian(180.0f), static_cast<float>(M_PI)) << "the short constant, not the float nearest pi";

    D3DXMATRIX m, n, product;
    EXPECT_EQ(D3DXMatrixIdentity(&m), &m);
    EXPECT_TRUE(MatrixNear(m, IDENTITYMATRIX, 0));
    EXPECT_EQ(D3DXMatrixTranslation(&m, 1, 2, 3), &m);
    EXPECT_TRUE(VectorNear(Transformed({0, 0, 0}, m), {1, 2, 3}, 0));
    EXPECT_EQ(D3DXMatrixScaling(&n, 2, 3, 4), &n);
    EXPECT_TRUE(VectorNear(Transformed({1, 1, 1}, n), {2, 3, 4}, 0));
    // The product is n·m, so a row vector meets n first: (1,1,1) is scaled to (2,3,4), then moved
    // by (1,2,3) to (3,5,7).
    EXPECT_EQ(D3DXMatrixMultiply(&product, &n, &m), &product);
    EXPECT_TRUE(VectorNear(Transformed({1, 1, 1}, product), {3, 5, 7}, 0)) << "scale first, then move";

    const D3DXVECTOR3 a = {1, -5, 3}, b = {2, -6, 3};
    D3DXVECTOR3 lo, hi;
    // The inputs differ in x and y but tie in z, so 3 must come out of both min and max.
    EXPECT_EQ(D3DXVec3Minimize(&lo, &a, &b), &lo);
    EXPECT_EQ(D3DXVec3Maximize(&hi, &a, &b), &hi);
    EXPECT_TRUE(VectorNear(lo, {1, -6, 3}, 0));
    EXPECT_TRUE(VectorNear(hi, {2, -5, 3}, 0));
}

TEST(MathRotation, XYZRotationIsTheProductInThatOrder)
{
    _D3DMATRIX rx, ry, rz, expected, m;
    D3DUtil_SetRotateXMatrix(rx, 0.3f);
    D3DUtil_SetRotateYMatrix(ry, 0.4f);
    D3DUtil_SetRotateZMatrix(rz, 0.5f);
    // The three-argument form writes rx·ry, and the two-argument form appends rz on the right, so
    // with row vectors X acts first.
    MultiplyMatrix(expected, rx, ry);
    MultiplyMatrix(expected, rz);
    D3DUtil_SetRotateXYZMatrix(m, {0.3f, 0.4f, 0.5f}, 1.0f);
    EXPECT_TRUE(MatrixNear(m, expected, 0));

    // Degrees with the conversion factor give the same matrix.
    const float toRad = 0.017453292f;
    // Degrees times toRad reproduce the radian angles only to float rounding, hence 1e-6 instead
    // of 0.
    D3DUtil_SetRotateXYZMatrix(m, {0.3f / toRad, 0.4f / toRad, 0.5f / toRad}, toRad);
    EXPECT_TRUE(MatrixNear(m, expected, 1e-6f));
}

TEST(MathRotation, RotateAboutACentreKeepsTheCentreFixed)
{
    const _D3DVECTOR centre = {2, 3, 4};
    _D3DMATRIX m;
    // The point (3,3,4) is one unit along +x from the centre, and the first test shows native RotY
    // turns +x towards +z.
    D3DUtil_SetRotateCenterMatrix(m, {0, 90, 0}, centre, 0.017453292f);
    EXPECT_TRUE(VectorNear(Transformed(centre, m), centre, 1e-5f));
    // One unit along +x from the centre turns (about y) onto +z from it.
    EXPECT_TRUE(VectorNear(Transformed({3, 3, 4}, m), {2, 3, 5}, 1e-5f));
}

TEST(MathRotation, ComputeMatrixOrderAndPivot)
{
    const _D3DVECTOR zero = {0, 0, 0};
    struct Case {
        const char* name;
        _D3DVECTOR rotation, position, scale, pivot, point, expected;
    };
    // Together the cases fix the order. The point is taken relative to the pivot, turned with Y
    // before X using the negated-angle D3DX rotations, and scaled along the parent's axes. The
    // position is added last. For example, with pivot (1,0,0) the point (2,0,0) is offset +x,
    // which turns to -z and gives (1,0,-1).
    const Case cases[] = {
        // D3DX RotY(90) is native RotY(-90): +x goes to -z.
        {"rotation y", {0, 90, 0}, zero, {1, 1, 1}, zero, {1, 0, 0}, {0, 0, -1}},
        // Y acts before X: +x -> -z -> +y. (X first would leave +x alone, then give -z.)
        {"y before x", {90, 90, 0}, zero, {1, 1, 1}, zero, {1, 0, 0}, {0, 1, 0}},
        // The scale acts after the rotation, along the parent's axes.
        {"scale after rotation", {0, 90, 0}, zero, {1, 1, 3}, zero, {1, 0, 0}, {0, 0, -3}},
        {"position last", {0, 90, 0}, {10, 0, 0}, {1, 1, 3}, zero, {1, 0, 0}, {10, 0, -3}},
        {"pivot stays put", {30, 60, 90}, {10, 20, 30}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}, {11, 22, 33}},
        {"rotation about the pivot", {0, 90, 0}, zero, {1, 1, 1}, {1, 0, 0}, {2, 0, 0}, {1, 0, -1}},
    };
    for (const Case& c : cases) {
        _D3DMATRIX byRef, byPtr;
        ComputeMatrix(byRef, c.rotation, c.position, c.scale, c.pivot);
        // The pointer overload must give exactly the same matrix as the reference overload.
        ComputeMatrix(&byPtr, &c.rotation, &c.position, &c.scale, &c.pivot);
        EXPECT_TRUE(VectorNear(Transformed(c.point, byRef), c.expected, 1e-5f)) << c.name;
        EXPECT_TRUE(MatrixNear(byPtr, byRef, 0)) << c.name << ": pointer form";
    }

    // A null pivot is the zero pivot; a float scale is the uniform scale.
    const _D3DVECTOR rotation = {10, 20, 30}, position = {1, 2, 3}, scale = {2, 2, 2};
    _D3DMATRIX withNull, withZero, withFloat;
    ComputeMatrix(&withNull, &rotation, &position, &scale, nullptr);
    ComputeMatrix(withZero, rotation, position, scale, zero);
    ComputeMatrix(withFloat, rotation, position, 2.0f, zero);
    EXPECT_TRUE(MatrixNear(withNull, withZero, 0));
    EXPECT_TRUE(MatrixNear(withFloat, withZero, 0));
}

TEST(MathRotation, MatrixToEulerKnownCases)
{
    _D3DVECTOR e;
    MatrixToEuler(e, RotXYZ(0.3f, 0.4f, 0.5f));
    // Away from gimbal lock the three XYZ angles come back within 1e-6.
    EXPECT_TRUE(VectorNear(e, {0.3f, 0.4f, 0.5f}, 1e-6f));

    _D3DMATRIX ry;
    D3DUtil_SetRotateYMatrix(ry, kPi / 2);
    MatrixToEuler(e, ry);
    // With cos y ≈ 0 the x and z terms cannot be separated, so x is read from atan2(m32, m22) and
    // z is zero.
    EXPECT_TRUE(VectorNear(e, {std::atan2(ry._32, ry._22), 1.5707964f, 0}, 0)) << "gimbal lock at +90";

    // m11 < 0: y leaves -pi/2..pi/2 so that z stays within it.
    MatrixToEuler(e, RotXYZ(0.2f, 2.5f, 0.3f));
    EXPECT_TRUE(VectorNear(e, {0.2f, 2.5f, 0.3f}, 1e-5f));
    // The mirrored case checks the branch for y past -pi/2 as well as past +pi/2.
    MatrixToEuler(e, RotXYZ(-0.2f, -2.5f, -0.3f));
    EXPECT_TRUE(VectorNear(e, {-0.2f, -2.5f, -0.3f}, 1e-5f));

    // In gimbal lock only x + z (or x - z) is known; x carries it and the matrix is rebuilt exactly.
    struct Case {
        const char* name;
        float x, y, z, expectedX;
    };
    // Only x + z is recoverable at y = +90, and only x - z at -90. With z forced to 0, x becomes
    // 0.7 + 0.2 = 0.9 or 0.7 - 0.2 = 0.5.
    const Case locked[] = {
        {"y = +90", 0.7f, kPi / 2, 0.2f, 0.9f},
        {"y = -90", 0.7f, -kPi / 2, 0.2f, 0.5f},
    };
    for (const Case& c : locked) {
        const _D3DMATRIX m = RotXYZ(c.x, c.y, c.z);
        MatrixToEuler(e, m);
        EXPECT_NEAR(e.x, c.expectedX, 1e-5f) << c.name;
        EXPECT_EQ(e.z, 0.0f) << c.name;
        // Rebuilding from (x, ±pi/2, 0) must reproduce the original matrix, which shows that the
        // lost sum or difference went wholly into x.
        EXPECT_TRUE(MatrixNear(RotXYZ(e.x, e.y, e.z), m, 1e-5f)) << c.name;
    }
}

TEST(MathRotation, EulerRoundTripsAwayFromGimbalLock)
{
    // A fixed seed makes the 500 samples repeatable. z stays within ±1.5 because MatrixToEuler
    // keeps z in -pi/2..pi/2, and wider z would come back as an equivalent triple.
    std::mt19937 rng(103);
    std::uniform_real_distribution<float> full(-3.1f, 3.1f), half(-1.5f, 1.5f);
    for (int i = 0; i < 500; ++i) {
        const float x = full(rng), y = full(rng), z = half(rng);
        // Skips samples within about 3 degrees of gimbal lock, where x and z trade off and the
        // tolerance could not hold.
        if (std::fabs(std::cos(y)) < 0.05f) continue;
        _D3DVECTOR e, degrees;
        MatrixToEuler(e, RotXYZ(x, y, z));
        EXPECT_TRUE(VectorNear(e, {x, y, z}, 2e-3f)) << "sample " << i;
        RotFromMatrix(degrees, RotXYZ(x, y, z));
        // 57.29578 is 180/pi as a float. Tolerance 0 demands the very same products
        // MatrixToEuler's radians give under that factor.
        EXPECT_TRUE(VectorNear(degrees, {e.x * 57.29578f, e.y * 57.29578f, e.z * 57.29578f}, 0)) << "sample " << i;
    }
}

TEST(MathRotation, ResolveMatrixSplitsPositionRotationAndScale)
{
    struct Case {
        const char* name;
        _D3DVECTOR scale, degrees, position;
    };
    const Case cases[] = {
        {"uniform scale, turned about y", {2, 2, 2}, {0, 30, 0}, {1, 2, 3}},
        {"non-uniform scale, turned about all axes", {1, 2, 3}, {10, 20, 30}, {-4, 5, -6}},
        {"negative angles", {0.5f, 4, 1}, {-40, -70, -15}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Builds m = S·R·T, so a row vector is scaled, then turned, then moved. The translation
        // lands in row four untouched, which is why position is compared exactly.
        _D3DMATRIX m, s = IDENTITYMATRIX, t = IDENTITYMATRIX, r;
        s._11 = c.scale.x;
        s._22 = c.scale.y;
        s._33 = c.scale.z;
        t._41 = c.position.x;
        t._42 = c.position.y;
        t._43 = c.position.z;
        D3DUtil_SetRotateXYZMatrix(r, c.degrees, 0.017453292f);
        MultiplyMatrix(m, s, r);
        MultiplyMatrix(m, t);

        _D3DVECTOR position, rotation, scale;
        ResolveMatrix(position, rotation, scale, m);
        EXPECT_TRUE(VectorNear(position, c.position, 0)) << c.name;
        EXPECT_TRUE(VectorNear(scale, c.scale, 1e-5f)) << c.name;
        // Angles come back in degrees, and the negative case must return the negative angles
        // rather than an equivalent positive turn.
        EXPECT_TRUE(VectorNear(rotation, c.degrees, 1e-3f)) << c.name;
    }
}
