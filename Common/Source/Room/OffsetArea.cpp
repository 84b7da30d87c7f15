// The area a closed loop of walls encloses once each corner is moved in (or out) by half the walls' thickness: the
// floor area between the walls' faces rather than their centre lines.

#include <cmath>
#include <vector>

#include "QenPlyr.h"

float CQenPlyr::GetOffsetArea(int, const kubPoint* points, int segmentCount, const kubSegment* segments, int side)
{
    if (segmentCount <= 0) return -1;
    int n = segmentCount;
    for (int i = 0; i < segmentCount; ++i)
        if (segments[i].end == segments[0].start) {
            n = i + 1;
            break;
        }

    std::vector<kubPoint> moved(static_cast<std::size_t>(n));
    kubPoint previousNormal = kubPoint::CalcNormal(points[segments[n - 1].start], points[segments[n - 1].end]);
    for (int i = 0; i < n; ++i) {
        const kubPoint& p = points[segments[i].start];
        const kubPoint& q = points[segments[i].end];
        const float t = segments[i].thickness;
        const float tPrevious = segments[i == 0 ? n - 1 : i - 1].thickness;
        const kubPoint normal = kubPoint::CalcNormal(p, q);
        kubPoint d(q.x - p.x, q.y - p.y);
        d.Normalize();
        const float alpha = static_cast<float>(M_PI) - kubPoint().GetAngle(previousNormal, normal);
        const float sine = std::sin(alpha);
        const float k = std::fabs(sine) > 0.001f ? (tPrevious + t * std::cos(alpha)) / (2 * sine) : 0.0f;
        moved[i] = kubPoint(p.x - (k * d.x + t / 2 * normal.x) * side, p.y - (k * d.y + t / 2 * normal.y) * side);
        previousNormal = normal;
    }

    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const kubPoint& a = moved[i];
        const kubPoint& b = moved[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(sum / 2));
}
