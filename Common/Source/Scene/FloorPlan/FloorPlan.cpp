// Floor-plan points and wall centre lines.
// Sections: point operations; segment set-up and sorting; Bezier curve; directions and angles; crossings;
// polyline of a curve.
#include "FloorPlan.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double TwoPi = 6.283185307179586;

kubPoint Difference(const kubPoint& a, const kubPoint& b)
{
    return kubPoint(a.x - b.x, a.y - b.y);
}

} // namespace

// ---- point operations ------------------------------------------------------------------------------------------

float kubPoint::CalcLength(const kubPoint& a, const kubPoint& b)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

void kubPoint::Rotate(kubPoint& out, const kubPoint& p, float angle)
{
    double c = std::cos(static_cast<double>(angle));
    double s = std::sin(static_cast<double>(angle));
    double px = p.x;
    double py = p.y;
    out.x = static_cast<float>(c * px - s * py);
    out.y = static_cast<float>(s * px + c * py);
}

void kubPoint::Rotate(kubPoint& p, float angle)
{
    Rotate(p, p, angle);
}

void kubPoint::RotateCenter(kubPoint& out, const kubPoint& p, const kubPoint& centre, float angle)
{
    kubPoint offset(p.x - centre.x, p.y - centre.y);
    Rotate(offset, angle);
    float cx = centre.x;
    float cy = centre.y;
    out.x = cx + offset.x;
    out.y = cy + offset.y;
}

void kubPoint::RotateCenter(kubPoint& p, const kubPoint& centre, float angle)
{
    RotateCenter(p, p, centre, angle);
}

int kubPoint::GetIntersection(const kubPoint& a, const kubPoint& b, const kubPoint& c, const kubPoint& d, float& s,
                              float& u)
{
    float d1x = b.x - a.x, d1y = b.y - a.y;
    float d2x = d.x - c.x, d2y = d.y - c.y;
    float p = d1x * d2y;
    float q = d1y * d2x;
    float m = std::max(std::fabs(p), std::fabs(q));
    // Relative test, so that long and short walls are judged alike.
    if (m == 0 || std::fabs((p - q) / m) < 1e-6) return 0;
    float rx = c.x - a.x, ry = c.y - a.y;
    float den = p - q;
    s = (rx * d2y - ry * d2x) / den;
    u = (rx * d1y - ry * d1x) / den;
    return 1;
}

kubPoint kubPoint::CalcNormal(const kubPoint& a, const kubPoint& b)
{
    kubPoint n(b.y - a.y, -(b.x - a.x));
    n.Normalize();
    return n;
}

void kubPoint::Scale(kubPoint& p, float f)
{
    p = kubPoint(f * p.x, f * p.y);
}

void kubPoint::Subtract(kubPoint& p, const kubPoint& q)
{
    p = kubPoint(p.x - q.x, p.y - q.y);
}

int kubPoint::IsOn(const kubPoint& a, const kubPoint& b, float tol, kubPoint& foot, float& dist) const
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
    if (t < 0 || t > 1) return 0;
    foot.x = a.x + t * dx;
    foot.y = a.y + t * dy;
    dist = CalcLength(*this, foot);
    return dist < tol ? 1 : 0;
}

float kubPoint::GetAngle(const kubPoint& a, const kubPoint& b, float* /*unused*/) const
{
    float ax = a.x - x, ay = a.y - y;
    float bx = b.x - x, by = b.y - y;
    double angle = std::atan2(static_cast<double>(ay * bx - ax * by), static_cast<double>(ax * bx + ay * by));
    if (angle < 0) angle += TwoPi;
    return static_cast<float>(angle);
}

float kubPoint::Magnitude() const
{
    return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y)));
}

void kubPoint::Normalize()
{
    float len = Magnitude();
    if (len > 1e-6) {
        x /= len;
        y /= len;
    }
}

// ---- segment set-up and sorting --------------------------------------------------------------------------------

int kubSegment::initialize(int32_t s, int32_t c1, int32_t c2, int32_t e)
{
    start = s;
    control1 = c1;
    control2 = c2;
    end = e;
    divisions = 0;
    firstVertex = 0;
    faceVertexFloats = 0;
    length = 0;
    thickness = 0;
    for (int k = 0; k < 4; ++k) {
        facePositions[k] = 0;
        builderValues[k] = 0;
        builderLinks[k] = -1;
    }
    rowCount = 0;
    columnCount = 0;
    band1Above = band1Below = band2Above = band2Below = 0;
    band3Above = band3Below = band4Above = band4Below = 0;
    topFaces = bottomFaces = 0;
    return 0;
}

kubCurveKind kubSegment::Kind() const
{
    bool straightStart = start == control1;
    bool straightEnd = control2 == end;
    if (straightStart && straightEnd) return kubCurveKind::Straight;
    if (straightEnd) return kubCurveKind::QuadraticControl1;
    if (straightStart) return kubCurveKind::QuadraticControl2;
    return kubCurveKind::Cubic;
}

void kubSegment::CalcLength(const kubPoint* points)
{
    length = kubPoint::CalcLength(points[start], points[end]);
}

int kubSegment::length_compare(const kubSegment& a, const kubSegment& b)
{
    return a.length >= b.length ? 1 : -1;
}

void kubSegment::SortByLength(kubSegment* first, kubSegment* last)
{
    // A NaN length sorts last, so the order stays a strict weak one whatever the plan holds.
    std::stable_sort(first, last, [](const kubSegment& a, const kubSegment& b) {
        return a.length < b.length || (!std::isnan(a.length) && std::isnan(b.length));
    });
}

void kubSegment::SortByLength(std::vector<kubSegment>& segments)
{
    SortByLength(segments.data(), segments.data() + segments.size());
}

// ---- Bezier curve ----------------------------------------------------------------------------------------------

kubPoint kubSegment::CalcBezier(float t, const kubPoint* points) const
{
    const kubPoint& p0 = points[start];
    const kubPoint& p3 = points[end];
    float s = 1 - t;
    switch (Kind()) {
    case kubCurveKind::Cubic: {
        const kubPoint& p1 = points[control1];
        const kubPoint& p2 = points[control2];
        double b0 = std::pow(static_cast<double>(s), 3.0);
        float b1 = 3 * s * s * t;
        float b2 = 3 * s * t * t;
        double b3 = std::pow(static_cast<double>(t), 3.0);
        return kubPoint(static_cast<float>(p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3),
                        static_cast<float>(p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3));
    }
    case kubCurveKind::QuadraticControl1:
    case kubCurveKind::QuadraticControl2: {
        const kubPoint& c = points[Kind() == kubCurveKind::QuadraticControl1 ? control1 : control2];
        float b0 = s * s, b1 = 2 * s * t, b2 = t * t;
        return kubPoint(p0.x * b0 + c.x * b1 + p3.x * b2, p0.y * b0 + c.y * b1 + p3.y * b2);
    }
    case kubCurveKind::Straight:
        break;
    }
    const kubPoint& p1 = points[control1];
    return kubPoint(p1.x * s + p3.x * t, p1.y * s + p3.y * t);
}

kubPoint kubSegment::CalcBezierd(float t, const kubPoint* points) const
{
    const kubPoint& p0 = points[start];
    const kubPoint& p3 = points[end];
    float s = 1 - t;
    kubPoint d;
    switch (Kind()) {
    case kubCurveKind::Cubic: {
        const kubPoint& p1 = points[control1];
        const kubPoint& p2 = points[control2];
        float b0 = -3 * s * s;
        float b1 = 3 * (1 - 4 * t + 3 * t * t);
        float b2 = 3 * t * (2 - 3 * t);
        float b3 = 3 * t * t;
        d = kubPoint(p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3, p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3);
        break;
    }
    case kubCurveKind::QuadraticControl1:
    case kubCurveKind::QuadraticControl2: {
        const kubPoint& c = points[Kind() == kubCurveKind::QuadraticControl1 ? control1 : control2];
        float b0 = -2 * s, b1 = 2 * (1 - 2 * t), b2 = 2 * t;
        d = kubPoint(p0.x * b0 + c.x * b1 + p3.x * b2, p0.y * b0 + c.y * b1 + p3.y * b2);
        break;
    }
    case kubCurveKind::Straight:
        d = Difference(p3, points[control1]);
        break;
    }
    d.Normalize();
    return d;
}

// ---- directions and angles -------------------------------------------------------------------------------------

kubPoint kubSegment::CalcNormal(const kubPoint* points) const
{
    return kubPoint::CalcNormal(points[start], points[end]);
}

kubPoint kubSegment::GetDirection(int side, const kubPoint* points) const
{
    kubPoint d = Difference(points[end], points[start]);
    d.Normalize();
    switch (side) {
    case 0:
        return kubPoint(-d.x, -d.y);
    case 1:
        return kubPoint(d.y, -d.x);
    case 2:
        return kubPoint(-d.y, d.x);
    default:
        return d;
    }
}

float kubSegment::GetAngle(const kubSegment& other, const kubPoint* points) const
{
    kubPoint origin;
    return origin.GetAngle(CalcBezierd(1, points), other.CalcBezierd(0, points));
}

int kubSegment::IsBetween(const kubSegment& a, const kubSegment& b, const kubPoint* points) const
{
    const kubPoint& p = points[start];
    float toB = p.GetAngle(points[a.end], points[b.start]);
    float toThis = p.GetAngle(points[a.end], points[end]);
    return toThis > 1e-6 && toB - 1e-6 > toThis ? 1 : 0;
}

// ---- crossings -------------------------------------------------------------------------------------------------

int kubSegment::IsCross(const kubPoint* points, const kubSegment& other, const kubPoint* otherPoints,
                        kubPoint& crossing) const
{
    const double eps = 1e-6;
    double sign = 0; // +1 shared start or end, -1 the start of one is the end of the other, 0 nothing shared
    // Indexes only mean the same point when both segments index the same array.
    if (points == otherPoints) {
        if ((start == other.start && end == other.end) || (start == other.end && end == other.start)) return 1;
        if (start == other.start || end == other.end)
            sign = 1;
        else if (start == other.end || end == other.start)
            sign = -1;
    }

    const kubPoint& p0 = points[start];
    const kubPoint& p3 = points[end];
    const kubPoint& q0 = otherPoints[other.start];
    const kubPoint& q3 = otherPoints[other.end];
    double d1x = static_cast<double>(p3.x) - p0.x, d1y = static_cast<double>(p3.y) - p0.y;
    double d2x = static_cast<double>(q3.x) - q0.x, d2y = static_cast<double>(q3.y) - q0.y;

    if (sign != 0) {
        // Walls meeting at a point cross only when they leave it in the same direction.
        double angle = std::atan2(sign * (d1x * d2y - d1y * d2x), sign * (d1x * d2x + d1y * d2y));
        return std::fabs(angle) <= eps ? 1 : 0;
    }

    double den = d2x * d1y - d1x * d2y;
    double rx = static_cast<double>(q0.x) - p0.x, ry = static_cast<double>(q0.y) - p0.y;
    double numA = d2x * ry - rx * d2y;
    double numB = ry * d1x - rx * d1y;
    if (std::fabs(den) < eps) {
        if (!(std::fabs(numA) < eps && std::fabs(numB) < eps)) return 0;
        double t0, t3;
        if (std::fabs(d1x) > std::fabs(d1y)) {
            t0 = (q0.x - p0.x) / d1x;
            t3 = (q3.x - p0.x) / d1x;
        } else {
            t0 = (q0.y - p0.y) / d1y;
            t3 = (q3.y - p0.y) / d1y;
        }
        if ((t0 < 0 && t3 < 0) || (t0 > 1 && t3 > 1)) return 0;
        return 1;
    }
    double ua = numA / den;
    double ub = numB / den;
    if (!(ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1)) return 0;
    crossing.x = static_cast<float>(q0.x + ub * d2x);
    crossing.y = static_cast<float>(q0.y + ub * d2y);
    return 1;
}

// ---- polyline of a curve ---------------------------------------------------------------------------------------

void kubSegment::Divide(int& count, kubPoint* out, const kubPoint* points) const
{
    const int samples = 32;
    out[0] = points[start];
    count = 1;
    int i = 0;
    while (i <= samples - 2) {
        float ti = static_cast<float>(i) / samples;
        kubPoint a = CalcBezier(ti, points);
        int j = i + 1;
        for (; j <= samples - 1; ++j) {
            float tj = static_cast<float>(j) / samples;
            kubPoint b = CalcBezier(tj, points);
            kubPoint m = CalcBezier((ti + tj) / 2, points);
            kubPoint d = Difference(b, a);
            float len = d.Magnitude();
            if (len > 1e-6) {
                d.x /= len * len;
                d.y /= len * len;
            }
            kubPoint e = Difference(m, a);
            // Distance of the mid-parameter point from the chord, relative to the chord's length.
            if (std::fabs(e.y * d.x - e.x * d.y) > 0.00625) {
                out[count++] = b;
                break;
            }
        }
        i = j + 1;
    }
    out[count] = points[end];
}
