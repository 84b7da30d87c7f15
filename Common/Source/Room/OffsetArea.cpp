// A closed loop of walls with each corner moved in (or out) by half the walls' thickness: the area it then encloses
// (the floor between the walls' faces rather than their centre lines), and the moved points themselves.

#include <cmath>
#include <functional>
#include <vector>

#include "QenPlyr.h"

namespace
{

// The loop: segment 0 up to the first segment that ends where segment 0 starts (all of them when none does).
int LoopLength(int segmentCount, const kubSegment* segments)
{
    for (int i = 0; i < segmentCount; ++i)
        if (segments[i].end == segments[0].start) return i + 1;
    return segmentCount;
}

// Hands the moved start point of each of the n loop segments to moved(i, point), in order. The last segment ends at
// lastEnd, taken before the first point is handed over, so moved may write over the points.
void MoveLoopCorners(const kubPoint* points, int n, const kubSegment* segments, const kubPoint& lastEnd, int side,
                     const std::function<void(int, const kubPoint&)>& moved)
{
    kubPoint previousNormal = kubPoint::CalcNormal(points[segments[n - 1].start], lastEnd);
    for (int i = 0; i < n; ++i) {
        const kubPoint& p = points[segments[i].start];
        const kubPoint& q = i == n - 1 ? lastEnd : points[segments[i].end];
        const float t = segments[i].thickness;
        const float tPrevious = segments[i == 0 ? n - 1 : i - 1].thickness;
        const kubPoint normal = kubPoint::CalcNormal(p, q);
        kubPoint d(q.x - p.x, q.y - p.y);
        d.Normalize();
        const float alpha = static_cast<float>(M_PI) - kubPoint().GetAngle(previousNormal, normal);
        const float sine = std::sin(alpha);
        // Consecutive walls in one line: the corner only moves across them.
        const float k = std::fabs(sine) > 0.001f ? (tPrevious + t * std::cos(alpha)) / (2 * sine) : 0.0f;
        moved(i, kubPoint(p.x - (k * d.x + t / 2 * normal.x) * side, p.y - (k * d.y + t / 2 * normal.y) * side));
        previousNormal = normal;
    }
}

} // namespace

float CQenPlyr::GetOffsetArea(int, const kubPoint* points, int segmentCount, const kubSegment* segments, int side)
{
    if (segmentCount <= 0) return -1;
    const int n = LoopLength(segmentCount, segments);
    std::vector<kubPoint> moved(static_cast<std::size_t>(n));
    MoveLoopCorners(points, n, segments, points[segments[n - 1].end], side,
                    [&](int i, const kubPoint& point) { moved[i] = point; });

    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const kubPoint& a = moved[i];
        const kubPoint& b = moved[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(sum / 2));
}

void CQenPlyr::OffsetSegmentPoints(int, kubPoint* outPoints, const kubPoint* inPoints, int segmentCount,
                                   kubSegment* segments, int side)
{
    if (segmentCount <= 0) return;
    const int n = LoopLength(segmentCount, segments);
    // The loop closes on segment 0's start as it was, though the output may be the input.
    const kubPoint loopStart(inPoints[segments[0].start].x, inPoints[segments[0].start].y);
    MoveLoopCorners(inPoints, n, segments, loopStart, side, [&](int i, const kubPoint& point) {
        outPoints[segments[i].start].x = point.x;
        outPoints[segments[i].start].y = point.y;
    });
    for (int i = 0; i < n; ++i)
        segments[i].CalcLength(outPoints);
}
