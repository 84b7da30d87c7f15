// Wall ends meeting at the room plan's points: each point's list of the walls that start or end there, sorted by
// the angle at which they leave it, so the wall builder can find a wall end's neighbours on either side.

#include <algorithm>

#include "QenPlyr.h"

namespace
{

// The plan point at the other end of the connection's wall.
int32_t FarEnd(const kubSegment& segment, const kubConnection& c)
{
    return (c.end ^ 3) == 0 ? segment.start : segment.end;
}

} // namespace

void CQenPlyr::SetConnectionAngle(const kubConnection& first, kubConnection& c)
{
    const std::vector<kubPoint>& points = plan.planPoints2;
    const kubSegment& firstWall = plan.planSegments[first.segment];
    const kubPoint& at = points[first.end == 0 ? firstWall.start : firstWall.end];
    c.angle = at.GetAngle(points[FarEnd(firstWall, first)], points[FarEnd(plan.planSegments[c.segment], c)]);
}

void CQenPlyr::SetConnection()
{
    std::vector<kubPoint>& points = plan.planPoints2;
    const std::vector<kubSegment>& walls = plan.planSegments;
    for (size_t i = 0; i < points.size(); ++i) {
        std::vector<kubConnection>& list = points[i].connections;
        list.clear();
        for (size_t j = 0; j < walls.size(); ++j) {
            kubConnection entry;
            entry.segment = static_cast<int32_t>(j);
            // A wall that starts and ends here is listed once, as its start.
            if (walls[j].start == static_cast<int32_t>(i))
                entry.end = 0;
            else if (walls[j].end == static_cast<int32_t>(i))
                entry.end = 3;
            else
                continue;
            if (!list.empty()) SetConnectionAngle(list.front(), entry);
            list.push_back(entry);
        }
        std::sort(list.begin(), list.end(),
                  [](const kubConnection& a, const kubConnection& b) { return a.angle < b.angle; });
    }
}

void CQenPlyr::DeleteConnection()
{
    // The lists live only for a wall build: give their memory back too.
    for (kubPoint& point : plan.planPoints2)
        std::vector<kubConnection>().swap(point.connections);
}
