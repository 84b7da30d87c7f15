// Picking and collision geometry: ray against triangle and segment, point in polygon, sphere tests,
// planes, feet of perpendiculars and triangle normals.
#include "KubMath.h"

#include <cmath>

namespace
{

// Tolerance for the ray-triangle determinant and barycentric bounds, and for a near-zero cross
// product in intersect_line.
constexpr float kEps = 1e-6f;
// intersect_line rejects any segment whose perpendicular distance from the ray's line is more than
// 5 units.
constexpr float kPickRadius = 5.0f;
// Slack on both the segment parameter s and the ray parameter t in intersect_line, so hits exactly
// at an end still count.
constexpr float kSegmentMargin = 0.001f;

_D3DVECTOR Sub(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

_D3DVECTOR Cross(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    _D3DVECTOR r;
    CrossProduct(r, a, b);
    return r;
}

float SquaredDistance(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    const _D3DVECTOR d = Sub(a, b);
    return DotProduct(d, d);
}

// Shared by the two-sided and the front-only test; only the determinant check differs.
int RayTriangle(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b,
                const _D3DVECTOR& c, float& t, bool frontOnly)
{
    // Möller–Trumbore test: det = e1·(dir×e2) equals -dir·(e1×e2), so it is zero when the ray runs
    // parallel to the triangle plane and positive when dir points against the normal (b-a)×(c-a).
    const _D3DVECTOR e1 = Sub(b, a), e2 = Sub(c, a);
    const _D3DVECTOR h = Cross(dir, e2);
    const float det = DotProduct(e1, h);
    // The front-only test rejects det below kEps, so the triangle counts only when seen from the
    // side its normal (b-a)×(c-a) points to; the two-sided test rejects only |det| <= kEps.
    if (frontOnly ? det < kEps : (det >= -kEps && det <= kEps)) return 0;
    const float inv = 1.0f / det;
    const _D3DVECTOR s = Sub(o, a);
    // u is the barycentric weight of b; the kEps margins let a hit exactly on an edge count.
    const float u = DotProduct(s, h) * inv;
    if (u < -kEps || u - 1.0f > kEps) return 0;
    const _D3DVECTOR q = Cross(s, e1);
    const float v = DotProduct(dir, q) * inv;
    // v is the weight of c; u + v <= 1 (within kEps) keeps the point on the inner side of edge bc.
    if (v < -kEps || u + v - 1.0f > kEps) return 0;
    // t is measured in lengths of dir and its sign is not checked, so a triangle behind o also
    // returns 1 with a negative t.
    t = DotProduct(e2, q) * inv;
    return 1;
}

// Any k other than 0 or 1 reads z.
float Component(const _D3DVECTOR& v, int k)
{
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

} // namespace

int intersect_triangle(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b,
                       const _D3DVECTOR& c, float& t)
{
    return RayTriangle(o, dir, a, b, c, t, false);
}

int intersect_fronttriangle(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b,
                            const _D3DVECTOR& c, float& t)
{
    return RayTriangle(o, dir, a, b, c, t, true);
}

int intersect_line(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b, float& t)
{
    const _D3DVECTOR e = Sub(b, a);
    const _D3DVECTOR n = Cross(dir, e);
    const float len = Magnitude(n);
    // A near-zero n means the ray and the segment are parallel, and no single closest point
    // exists.
    if (len < kEps) return 0;
    const _D3DVECTOR m = {n.x / len, n.y / len, n.z / len};
    // Signed distance between the ray's line and the segment's line along the unit common normal
    // m.
    const float dist = DotProduct(Sub(o, a), m);
    if (std::fabs(dist) > kPickRadius) return 0;
    // w = a - o + dist·m removes the perpendicular offset, so o + t·dir and a + s·e meet exactly.
    const _D3DVECTOR w = {a.x - o.x + dist * m.x, a.y - o.y + dist * m.y, a.z - o.z + dist * m.z};

    // Solve t dir - s e = w on the largest component of n; ties go to the earlier one, so the divisor
    // is never a smaller (possibly zero) component.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const int k = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
    const float nk = Component(n, k);
    // Crossing t·dir - s·e = w with e drops s: t·n_k = (w×e)_k. Example: o=(0,0,0), dir=(1,0,0),
    // a=(2,-1,1), b=(2,1,1) give n=(0,0,2), dist=-1, w=(2,-1,0), k=2, t=4/2=2 and s=1/2=0.5, so
    // the function returns 1.
    t = Component(Cross(w, e), k) / nk;
    const float s = Component(Cross(w, dir), k) / nk;
    // s outside 0..1 (with margin) puts the closest point beyond an end of the segment; t below
    // the margin puts it behind the ray origin.
    if (s < -kSegmentMargin || s > 1.0f + kSegmentMargin) return 0;
    return t >= -kSegmentMargin ? 1 : 0;
}

// Inside, the three edge-by-point cross products point the same way. The test is strict, so a
// point on an edge or a corner, or a degenerate triangle, gives 0.
int isinvolved3(const _D3DVECTOR& p, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    const _D3DVECTOR nab = Cross(Sub(b, a), Sub(p, a));
    const _D3DVECTOR nbc = Cross(Sub(c, b), Sub(p, b));
    const _D3DVECTOR nca = Cross(Sub(a, c), Sub(p, c));
    return DotProduct(nab, nbc) > 0.0f && DotProduct(nbc, nca) > 0.0f;
}

// Same test for a quadrilateral, walking its corners in the order given.
int isinvolved4(const _D3DVECTOR& p, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c, const _D3DVECTOR& d)
{
    const _D3DVECTOR nab = Cross(Sub(b, a), Sub(p, a));
    const _D3DVECTOR nbc = Cross(Sub(c, b), Sub(p, b));
    const _D3DVECTOR ncd = Cross(Sub(d, c), Sub(p, c));
    const _D3DVECTOR nda = Cross(Sub(a, d), Sub(p, d));
    return DotProduct(nab, nbc) > 0.0f && DotProduct(nbc, ncd) > 0.0f && DotProduct(ncd, nda) > 0.0f;
}

// r2 is the squared radius. A zero-length segment gives 0. A centre that projects beyond either
// end also gives 0, because the corners are tested separately by insphere.
int cutsphere(const _D3DVECTOR& centre, float r2, const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    const _D3DVECTOR e = Sub(b, a);
    const float ee = DotProduct(e, e);
    if (ee == 0.0f) return 0;
    const float t = DotProduct(Sub(centre, a), e) / ee;
    if (t < 0.0f || t > 1.0f) return 0;
    const _D3DVECTOR closest = {a.x + t * e.x, a.y + t * e.y, a.z + t * e.z};
    return SquaredDistance(closest, centre) <= r2;
}

int insphere(const _D3DVECTOR& centre, float r, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    // A collinear triangle has no plane and no inside: only its corners and edges can touch the sphere.
    _D3DVECTOR n;
    float d = 0.0f;
    if (PlaneFromPoints(n, d, a, b, c)) {
        // Signed distance from the plane n·p + d = 0. If it is more than r, every corner and edge
        // is farther too, so 0 is returned at once.
        const float dist = DotProduct(n, centre) + d;
        if (std::fabs(dist) > r) return 0;
        const _D3DVECTOR foot = {centre.x - dist * n.x, centre.y - dist * n.y, centre.z - dist * n.z};
        // The foot of the perpendicular inside the triangle means the sphere cuts the face itself.
        if (isinvolved3(foot, a, b, c)) return 1;
    }
    const float r2 = r * r;
    // Any corner strictly inside the sphere counts. The edge tests below use <=, so a sphere just
    // touching an edge still returns 1.
    if (r2 > SquaredDistance(centre, a) || r2 > SquaredDistance(centre, b) || r2 > SquaredDistance(centre, c)) return 1;
    return cutsphere(centre, r2, a, b) || cutsphere(centre, r2, b, c) || cutsphere(centre, r2, c, a);
}

int PlaneFromPoints(_D3DVECTOR& n, float& d, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    // The expanded (b-a)×(c-a).
    const _D3DVECTOR cr = {(b.z - c.z) * a.y + (c.z - a.z) * b.y + (a.z - b.z) * c.y,
                           (b.x - c.x) * a.z + (c.x - a.x) * b.z + (a.x - b.x) * c.z,
                           (b.y - c.y) * a.x + (c.y - a.y) * b.x + (a.y - b.y) * c.x};
    const float len = Magnitude(cr);
    // Collinear or coincident points give a zero vector; n is set to it, d is left unchanged and 0
    // is returned.
    if (len == 0.0f) {
        n = cr;
        return 0;
    }
    const _D3DVECTOR unit = {cr.x / len, cr.y / len, cr.z / len};
    // d makes n·a + d = 0, so the plane is n·p + d = 0 with unit n.
    d = -DotProduct(unit, a);
    n = unit;
    return 1;
}

void GetFoot(_D3DVECTOR& f, float& t, float& dist, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& p)
{
    const _D3DVECTOR e = Sub(b, a);
    const float ee = DotProduct(e, e);
    float param = 0.0f;
    _D3DVECTOR foot = a;
    if (ee != 0.0f) {
        // t is the unclamped parameter along a→b, so the foot may lie beyond either end. When a
        // equals b, the foot is a and t is 0.
        param = DotProduct(Sub(p, a), e) / ee;
        foot = {(1.0f - param) * a.x + param * b.x, (1.0f - param) * a.y + param * b.y,
                (1.0f - param) * a.z + param * b.z};
    }
    dist = std::sqrt(SquaredDistance(foot, p));
    t = param;
    f = foot;
}

float GetNormalVector(_D3DVECTOR& n, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    const _D3DVECTOR cr = Cross(Sub(b, a), Sub(c, a));
    const float len = Magnitude(cr);
    n = len != 0.0f ? _D3DVECTOR{cr.x / len, cr.y / len, cr.z / len} : cr;
    // Returns the triangle's area, half the cross product's length. A degenerate triangle gives a
    // zero normal and area 0.
    return len / 2.0f;
}
