/*
 * Checks the ray, segment, sphere and point-in-polygon tests, and the plane, foot and normal
 * helpers, against the unit right triangle kA, kB, kC and small lines worked by hand. Hits come
 * back as 1 or 0. Where a parameter t is returned, it is measured in multiples of the direction,
 * so an unnormalised direction scales it. Several outputs are preset to 99 or 42 to check that a
 * miss or a degenerate input leaves them unwritten.
 */
#include "KubMath.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The unit right triangle in the plane z = 0; (b - a) x (c - a) points to +z, its front side.
const _D3DVECTOR kA = {0, 0, 0}, kB = {1, 0, 0}, kC = {0, 1, 0};

} // namespace

TEST(MathIntersect, RayAgainstTriangle)
{
    struct Case {
        const char* name;
        _D3DVECTOR origin, dir;
        int twoSided, frontOnly;
        float t;
    };
    // Front means the ray runs against the +z normal: downward rays hit both forms, and upward
    // rays hit only the two-sided form. A triangle behind the origin still hits, with t = -1. With
    // origin z = 4 and direction -2, the ray reaches the plane at t = 2.
    const Case cases[] = {
        {"front face", {0.2f, 0.2f, 1}, {0, 0, -1}, 1, 1, 1},
        {"back face", {0.2f, 0.2f, -1}, {0, 0, 1}, 1, 0, 1},
        {"triangle behind the origin", {0.2f, 0.2f, -1}, {0, 0, -1}, 1, 1, -1},
        {"back face behind the origin", {0.2f, 0.2f, 1}, {0, 0, 1}, 1, 0, -1},
        {"unnormalised direction", {0.2f, 0.2f, 4}, {0, 0, -2}, 1, 1, 2},
        {"slanted ray", {0.1f, 0.1f, 1}, {0.1f, 0.1f, -1}, 1, 1, 1},
        {"corner a", {0, 0, 1}, {0, 0, -1}, 1, 1, 1},
        {"corner b", {1, 0, 1}, {0, 0, -1}, 1, 1, 1},
        {"corner c", {0, 1, 1}, {0, 0, -1}, 1, 1, 1},
        {"hypotenuse midpoint", {0.5f, 0.5f, 1}, {0, 0, -1}, 1, 1, 1},
        {"just past the hypotenuse", {0.501f, 0.5f, 1}, {0, 0, -1}, 0, 0, 0},
        {"just left of edge a-c", {-0.001f, 0.5f, 1}, {0, 0, -1}, 0, 0, 0},
        {"far outside", {2, 2, 1}, {0, 0, -1}, 0, 0, 0},
        {"parallel to the plane", {0.2f, 0.2f, 1}, {1, 0, 0}, 0, 0, 0},
        {"in the plane", {-1, 0.2f, 0}, {1, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float t = 99.0f, tFront = 99.0f;
        EXPECT_EQ(intersect_triangle(c.origin, c.dir, kA, kB, kC, t), c.twoSided) << c.name;
        EXPECT_EQ(intersect_fronttriangle(c.origin, c.dir, kA, kB, kC, tFront), c.frontOnly) << c.name;
        if (c.twoSided) {
            EXPECT_NEAR(t, c.t, 1e-6f) << c.name;
        } else {
            EXPECT_EQ(t, 99.0f) << c.name << ": t untouched on a miss";
        }
        if (c.frontOnly) {
            EXPECT_NEAR(tFront, c.t, 1e-6f) << c.name;
        }
    }

    float t;
    // Two equal corners enclose no area, so there is no hit.
    EXPECT_EQ(intersect_triangle({0, 0, 1}, {0, 0, -1}, kA, kB, kB, t), 0) << "degenerate triangle";
    // Swapping b and c turns the front side to -z, so the upward ray from below now hits the front
    // face.
    EXPECT_EQ(intersect_fronttriangle({0.2f, 0.2f, -1}, {0, 0, 1}, kA, kC, kB, t), 1) << "reversed winding";
}

TEST(MathIntersect, RayAgainstSegmentWithPickRadius)
{
    const _D3DVECTOR a = {0, 0, 0}, b = {10, 0, 0};
    struct Case {
        const char* name;
        _D3DVECTOR origin, dir;
        int hit;
        float t;
    };
    // The cases bracket a pick radius between 4.9 and 5.1 from the segment's line, with only a
    // small margin past each end: 10.005 hits, while 12 and -0.5 miss. In the oblique case, (2,
    // -3, -4) + 1 * (0, 3, 4) = (2, 0, 0), which is on the segment, so t = 1.
    const Case cases[] = {
        {"through the middle", {5, 0, -10}, {0, 0, 1}, 1, 10},
        {"4.9 beside the middle", {5, 4.9f, -10}, {0, 0, 1}, 1, 10},
        {"5.1 beside the middle", {5, 5.1f, -10}, {0, 0, 1}, 0, 0},
        {"unnormalised direction", {5, 1, -10}, {0, 0, 2}, 1, 5},
        {"oblique", {2, -3, -4}, {0, 3, 4}, 1, 1},
        {"beyond end b", {12, 0, -10}, {0, 0, 1}, 0, 0},
        {"inside the end margin", {10.005f, 0, -10}, {0, 0, 1}, 1, 10},
        {"before end a", {-0.5f, 0, -10}, {0, 0, 1}, 0, 0},
        {"segment behind the origin", {5, 0, 10}, {0, 0, 1}, 0, 0},
        {"parallel", {0, 1, 0}, {1, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        float t = 99.0f;
        EXPECT_EQ(intersect_line(c.origin, c.dir, a, b, t), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-4f) << c.name;
        }
    }

    // |n.x| = |n.y| > n.z = 0: the parameter must come from a non-zero component of n.
    float t = 99.0f;
    // The ray meets the diagonal at (5, 5, 0), ten units up from z = -10.
    EXPECT_EQ(intersect_line({5, 5, -10}, {0, 0, 1}, {0, 0, 0}, {10, 10, 0}, t), 1);
    EXPECT_NEAR(t, 10.0f, 1e-4f);
}

TEST(MathIntersect, PointInTriangleAndQuadrilateral)
{
    const _D3DVECTOR d = {0, 1, 0}, c = {1, 1, 0};
    struct Case {
        const char* name;
        _D3DVECTOR p;
        int inTriangle, inSquare;
    };
    // Corners and points on an edge count as outside, and a point 0.01 off the plane still counts
    // as inside. The point (0.75, 0.75) lies past the hypotenuse x + y = 1 but inside the square
    // a, b, c, d.
    const Case cases[] = {
        {"inside both", {0.25f, 0.25f, 0}, 1, 1}, {"inside the square only", {0.75f, 0.75f, 0}, 0, 1},
        {"own corner", {0, 0, 0}, 0, 0},          {"on a shared edge", {0.5f, 0, 0}, 0, 0},
        {"outside", {1.5f, 0.5f, 0}, 0, 0},       {"slightly off the plane", {0.25f, 0.25f, 0.01f}, 1, 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(isinvolved3(k.p, kA, kB, kC), k.inTriangle) << k.name;
        EXPECT_EQ(isinvolved3(k.p, kA, kC, kB), k.inTriangle) << k.name << ", reversed winding";
        EXPECT_EQ(isinvolved4(k.p, kA, kB, c, d), k.inSquare) << k.name;
    }
    // Three collinear corners enclose nothing, so even a point between them is outside.
    EXPECT_EQ(isinvolved3({0.5f, 0, 0}, kA, kB, {2, 0, 0}), 0) << "degenerate triangle";
}

TEST(MathIntersect, SphereAgainstSegment)
{
    const _D3DVECTOR a = {0, 0, 0}, b = {10, 0, 0};
    struct Case {
        const char* name;
        _D3DVECTOR centre;
        float r2;
        _D3DVECTOR a, b;
        int hit;
    };
    // A sphere touching the segment at exactly the radius counts as a hit. The centre (11, 0, 0)
    // lies 1 past b, within radius 2, yet 0 is expected, so a nearest point of the line beyond b
    // gives no hit. A zero-length segment gives 0 even when it sits at the centre.
    const Case cases[] = {
        {"touching at the radius", {5, 1, 0}, 1, a, b, 1},
        {"just out of reach", {5, 1, 0}, 0.99f, a, b, 0},
        {"the second argument is the squared radius", {5, 2, 0}, 4, a, b, 1},
        {"closest point beyond b", {11, 0, 0}, 4, a, b, 0},
        {"zero-length segment at the centre", {0, 0, 0}, 1, a, a, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutsphere(c.centre, c.r2, c.a, c.b), c.hit) << c.name;
}

TEST(MathIntersect, SphereAgainstTriangle)
{
    const _D3DVECTOR line = {2, 0, 0};
    struct Case {
        const char* name;
        _D3DVECTOR centre;
        float r;
        _D3DVECTOR c;
        int hit;
    };
    // Here the radius is not squared: a centre 0.5 above the face is within 1, while 1.5 is not.
    // The corner and edge cases reach the triangle sideways, in its plane, and corners with no
    // area are still tested by distance.
    const Case cases[] = {
        {"above the face", {0.2f, 0.2f, 0.5f}, 1, kC, 1},
        {"too high", {0.2f, 0.2f, 1.5f}, 1, kC, 0},
        {"beside corner b", {1.3f, -0.3f, 0}, 0.5f, kC, 1},
        {"beside the hypotenuse", {0.8f, 0.8f, 0}, 0.5f, kC, 1},
        {"in the plane but away", {2, 2, 0}, 0.5f, kC, 0},
        {"collinear corners, touching", {1.5f, 0.3f, 0}, 0.5f, line, 1},
        {"collinear corners, away", {1.5f, 3, 0}, 0.5f, line, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(insphere(k.centre, k.r, kA, kB, k.c), k.hit) << k.name;
}

TEST(MathIntersect, PlaneFromPoints)
{
    _D3DVECTOR n;
    float d = 0;
    // Points in the plane z = 2 give the unit normal +z and d = -2, so n . p + d = 0 holds on the
    // plane.
    ASSERT_EQ(PlaneFromPoints(n, d, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}), 1);
    EXPECT_TRUE(VectorNear(n, {0, 0, 1}, 1e-7f));
    EXPECT_FLOAT_EQ(d, -2.0f);

    // With arbitrary points, only the unit length of n and a zero residue at each point are
    // checked; both hold for either sign of n.
    const _D3DVECTOR p[3] = {{1, 2, 3}, {-4, 0.5f, 2}, {3, -1, -6}};
    ASSERT_EQ(PlaneFromPoints(n, d, p[0], p[1], p[2]), 1);
    EXPECT_NEAR(Magnitude(n), 1.0f, 1e-6f);
    for (const _D3DVECTOR& q : p)
        EXPECT_NEAR(DotProduct(n, q) + d, 0.0f, 1e-5f);

    d = 42.0f;
    // Collinear points answer 0 and zero n; the 42 preset shows that d is not written.
    EXPECT_EQ(PlaneFromPoints(n, d, {0, 0, 0}, {1, 1, 1}, {3, 3, 3}), 0);
    EXPECT_TRUE(VectorNear(n, {0, 0, 0}, 0));
    EXPECT_EQ(d, 42.0f) << "d untouched for collinear points";
}

TEST(MathIntersect, FootOfThePerpendicular)
{
    struct Case {
        const char* name;
        _D3DVECTOR a, b, p, foot;
        float t, dist;
    };
    // t is the position of the foot along a..b, with 0 at a and 1 at b, and it is not clamped:
    // (15, 3, 0) has its foot at t = 1.5. For a zero-length line the foot is a with t = 0, and
    // dist is |(0, 3, 4)| = 5.
    const Case cases[] = {
        {"middle", {0, 0, 0}, {10, 0, 0}, {5, 3, 4}, {5, 0, 0}, 0.5f, 5},
        {"beyond b: not clamped", {0, 0, 0}, {10, 0, 0}, {15, 3, 0}, {15, 0, 0}, 1.5f, 3},
        {"before a", {2, 0, 0}, {4, 0, 0}, {0, 0, 1}, {0, 0, 0}, -1, 1},
        {"zero-length line", {1, 1, 1}, {1, 1, 1}, {1, 4, 5}, {1, 1, 1}, 0, 5},
    };
    for (const Case& c : cases) {
        _D3DVECTOR f;
        float t, dist;
        GetFoot(f, t, dist, c.a, c.b, c.p);
        EXPECT_TRUE(VectorNear(f, c.foot, 1e-5f)) << c.name;
        EXPECT_NEAR(t, c.t, 1e-6f) << c.name;
        EXPECT_NEAR(dist, c.dist, 1e-5f) << c.name;
    }
}

TEST(MathIntersect, TriangleNormalAndArea)
{
    _D3DVECTOR n;
    // The return value is the area: legs 2 and 3 give 2 * 3 / 2 = 3. The normal has unit length
    // and points to +z for this winding.
    EXPECT_FLOAT_EQ(GetNormalVector(n, {0, 0, 0}, {2, 0, 0}, {0, 3, 0}), 3.0f);
    EXPECT_TRUE(VectorNear(n, {0, 0, 1}, 0));
    EXPECT_FLOAT_EQ(GetNormalVector(n, {0, 0, 0}, {0, 3, 0}, {2, 0, 0}), 3.0f);
    EXPECT_TRUE(VectorNear(n, {0, 0, -1}, 0)) << "reversed winding";
    EXPECT_EQ(GetNormalVector(n, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}), 0.0f);
    EXPECT_TRUE(VectorNear(n, {0, 0, 0}, 0)) << "a degenerate triangle has a zero normal, not NaN";
}
