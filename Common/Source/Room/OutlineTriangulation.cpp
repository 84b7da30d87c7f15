// Triangles of a floor or ceiling outline.
// Sections: usable outlines; candidate diagonals; greedy choice; triangles.
#include "OutlineTriangulation.h"

#include <algorithm>
#include <cmath>

#include "Room/RoomLimits.h"

namespace
{

constexpr double kTolerance = 1e-6;

bool IsFinitePoint(const kubPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsUsablePoint(int32_t index, int pointCount, const kubPoint* points)
{
    return index >= 0 && index < pointCount && IsFinitePoint(points[index]);
}

} // namespace

// ---- usable outlines -------------------------------------------------------------------------------------------

bool OutlineIsUsable(int pointCount, const kubPoint* points, int edgeCount, const kubSegment* segments)
{
    // The work grows as the cube of the edge count; an outline with fewer than three edges encloses nothing.
    if (!points || !segments || edgeCount < 3 || edgeCount > kMostOutlinePoints) return false;
    for (int k = 0; k < edgeCount; ++k) {
        if (!IsUsablePoint(segments[k].start, pointCount, points) ||
            !IsUsablePoint(segments[k].end, pointCount, points))
            return false;
    }
    return true;
}

// ---- candidate diagonals ---------------------------------------------------------------------------------------

void OutlineTriangulator::GatherCandidates(const kubPoint* points, int edgeCount, const kubSegment* segments)
{
    candidates.clear();
    kubSegment diagonal;
    for (int i = 0; i + 1 < edgeCount; ++i) {
        const kubSegment& previous = segments[i == 0 ? edgeCount - 1 : i - 1];
        for (int j = i + 2; j < edgeCount; ++j) {
            // The diagonal from the first point to the last is edge n - 1 read backwards.
            if (i == 0 && j == edgeCount - 1) continue;
            diagonal.start = diagonal.control1 = segments[i].start;
            diagonal.end = diagonal.control2 = segments[j].start;
            // Only the corner the diagonal leaves is asked; the crossing tests judge the other end.
            if (!diagonal.IsBetween(segments[i], previous, points)) continue;
            diagonal.CalcLength(points);
            candidates.push_back({diagonal.length, i, j});
        }
    }
    // Shortest first; equal lengths keep the order they were made in, so every run chooses alike.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.length != b.length) return a.length < b.length;
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
}

// ---- greedy choice ---------------------------------------------------------------------------------------------

bool OutlineTriangulator::CrossesAccepted(const kubPoint* points, const kubSegment* segments,
                                          const kubSegment& diagonal, const Candidate& candidate)
{
    kubPoint crossing;
    auto crosses = [&](int k) { return diagonal.IsCross(points, segments[k], points, crossing) != 0; };
    if (search == Search::Plain) {
        for (int k = 0; k < accepted; ++k) {
            if (crosses(k)) return true;
        }
        return false;
    }
    // Only whether some accepted segment crosses matters, not which: the segments that stopped diagonals at the
    // same corners are the likely ones and are asked first.
    int32_t& atFrom = blocker[candidate.from];
    int32_t& atTo = blocker[candidate.to];
    const int32_t first = atFrom;
    const int32_t second = atTo;
    if (first >= 0 && crosses(first)) {
        atTo = first;
        return true;
    }
    if (second >= 0 && second != first && crosses(second)) {
        atFrom = second;
        return true;
    }
    for (int k = 0; k < accepted; ++k) {
        if (k != first && k != second && crosses(k)) {
            atFrom = atTo = k;
            return true;
        }
    }
    return false;
}

void OutlineTriangulator::ChooseDiagonals(const kubPoint* points, int edgeCount, kubSegment* segments)
{
    accepted = edgeCount;
    blocker.assign(edgeCount, -1);
    kubSegment diagonal;
    for (const Candidate& candidate : candidates) {
        const int32_t start = segments[candidate.from].start;
        const int32_t end = segments[candidate.to].start;
        diagonal.start = diagonal.control1 = start;
        diagonal.end = diagonal.control2 = end;
        if (CrossesAccepted(points, segments, diagonal, candidate)) continue;
        // At most n (n - 3) / 2 candidates follow the n edges: the slot is always within the caller's array.
        segments[accepted].initialize(start, start, end, end);
        segments[accepted].length = candidate.length;
        ++accepted;
    }
}

// ---- triangles -------------------------------------------------------------------------------------------------

bool OutlineTriangulator::TriangleWritten(int32_t p, int32_t q, int32_t r) const
{
    for (const OutlineTriangle& t : triangles) {
        const int32_t* c = t.corner;
        if ((c[0] == p && c[1] == q && c[2] == r) || (c[1] == p && c[2] == q && c[0] == r) ||
            (c[2] == p && c[0] == q && c[1] == r))
            return true;
    }
    return false;
}

bool OutlineTriangulator::AddTriangle(const kubPoint* points, int32_t p, int32_t q, int32_t r, int facing, int wanted)
{
    const kubPoint& a = points[p];
    const kubPoint& b = points[q];
    const kubPoint& c = points[r];
    double turn = (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x) -
                  (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y);
    // Floors clockwise, ceilings counter-clockwise; a flat triangle keeps the order it was found in.
    if (turn * facing < -kTolerance) std::swap(p, q);
    if (TriangleWritten(p, q, r)) return false;
    triangles.push_back({{p, q, r}});
    return static_cast<int>(triangles.size()) == wanted;
}

bool OutlineTriangulator::FindThird(const kubSegment* segments, int a, int b, int32_t p, int32_t r) const
{
    auto joins = [&](int c) {
        const kubSegment& s = segments[c];
        return c != a && c != b && ((s.start == r && s.end == p) || (s.start == p && s.end == r));
    };
    if (search == Search::Plain) {
        for (int c = 0; c < accepted; ++c) {
            if (joins(c)) return true;
        }
        return false;
    }
    auto first = std::lower_bound(incidences.begin(), incidences.end(), p,
                                  [](const Incidence& x, int32_t point) { return x.point < point; });
    for (auto it = first; it != incidences.end() && it->point == p; ++it) {
        if (joins(it->segment)) return true;
    }
    return false;
}

void OutlineTriangulator::FindTrianglesPlain(const kubPoint* points, const kubSegment* segments, int facing, int wanted)
{
    for (int a = 0; a < accepted; ++a) {
        const int32_t p = segments[a].start;
        const int32_t q = segments[a].end;
        for (int b = 0; b < accepted; ++b) {
            if (b == a) continue;
            int32_t r;
            if (segments[b].start == q)
                r = segments[b].end;
            else if (segments[b].end == q)
                r = segments[b].start;
            else
                continue;
            if (FindThird(segments, a, b, p, r) && AddTriangle(points, p, q, r, facing, wanted)) return;
        }
    }
}

void OutlineTriangulator::FindTrianglesPruned(const kubPoint* points, const kubSegment* segments, int facing,
                                              int wanted)
{
    // Each point's accepted segments in array order, so the search meets them as the plain one does.
    incidences.clear();
    for (int s = 0; s < accepted; ++s) {
        incidences.push_back({segments[s].start, s});
        if (segments[s].end != segments[s].start) incidences.push_back({segments[s].end, s});
    }
    std::sort(incidences.begin(), incidences.end(), [](const Incidence& x, const Incidence& y) {
        return x.point != y.point ? x.point < y.point : x.segment < y.segment;
    });
    for (int a = 0; a < accepted; ++a) {
        const int32_t p = segments[a].start;
        const int32_t q = segments[a].end;
        auto first = std::lower_bound(incidences.begin(), incidences.end(), q,
                                      [](const Incidence& x, int32_t point) { return x.point < point; });
        for (auto it = first; it != incidences.end() && it->point == q; ++it) {
            const int b = it->segment;
            if (b == a) continue;
            const int32_t r = segments[b].start == q ? segments[b].end : segments[b].start;
            if (FindThird(segments, a, b, p, r) && AddTriangle(points, p, q, r, facing, wanted)) return;
        }
    }
}

int OutlineTriangulator::Triangulate(const kubPoint* points, int edgeCount, kubSegment* segments, int facing)
{
    triangles.clear();
    GatherCandidates(points, edgeCount, segments);
    ChooseDiagonals(points, edgeCount, segments);
    const int wanted = edgeCount - 2;
    if (search == Search::Plain)
        FindTrianglesPlain(points, segments, facing, wanted);
    else
        FindTrianglesPruned(points, segments, facing, wanted);
    return static_cast<int>(triangles.size());
}
