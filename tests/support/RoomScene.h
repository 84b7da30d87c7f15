// Small room scenes built in code, without a renderer: a JSON-form room skeleton whose walls follow a closed plan,
// and a free-standing wall panel with its own two-point plan.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QenPlyr.h"
#include "SceneObject.h"

namespace roomscene
{

struct Corner {
    float x;
    float y;
};

// A room of straight walls through corners (in order, closed back to the first), each thick and high; the walls are
// the skeleton's models in slots 0 to corners - 1, named "wall<k>". False when the skeleton is refused.
inline bool MakeRoom(CQenPlyr& p, const std::vector<Corner>& corners, float thickness, float height)
{
    const int count = static_cast<int>(corners.size());
    if (!p.CreateScene2(count, 0, 0)) return false;
    p.plan.planPoints2.clear();
    p.plan.planSegments.clear();
    for (const Corner& c : corners)
        p.plan.planPoints2.emplace_back(c.x, c.y);
    for (int k = 0; k < count; ++k) {
        const int end = (k + 1) % count;
        kubSegment segment(k, k, end, end);
        segment.thickness = thickness;
        segment.CalcLength(p.plan.planPoints2.data());
        p.plan.planSegments.push_back(segment);
        kubModel& wall = *static_cast<kubModel*>(p.objects.FindByIndex(k));
        wall.thickness = thickness;
        wall.height = height;
        const std::string name = "wall" + std::to_string(k);
        std::strncpy(wall.name, name.c_str(), sizeof wall.name - 1);
    }
    p.plan.planPoints = p.plan.planPoints2;
    return true;
}

// The 400 x 300 room with its four walls 10 thick and 240 high.
inline bool MakeBoxRoom(CQenPlyr& p)
{
    return MakeRoom(p, {{0, 0}, {400, 0}, {400, 300}, {0, 300}}, 10, 240);
}

// A panel width long along x, centred on its origin, in a new slot at the end of the table; null when no slot can
// be had.
inline kubModel* AddPanel(CQenPlyr& p, float width, float height, float thickness)
{
    if (!p.objects.ReAllocate(p.objects.nextSlot + 1)) return nullptr;
    kubModel* panel = p.objects.AddModel(static_cast<int32_t>(p.scene.files.size()), 0);
    if (!panel || !panel->Create(10, 0, nullptr)) return nullptr;
    panel->roomKind = RoomKindWallPanel;
    std::strncpy(panel->name, "panel", sizeof panel->name - 1);
    panel->pointCount = 2;
    panel->points.reset(new kubPoint[2]{{-width / 2, 0}, {width / 2, 0}});
    panel->segmentCount = 1;
    panel->segments.reset(new kubSegment[1]{kubSegment(0, 0, 1, 1)});
    panel->segments[0].thickness = thickness;
    panel->segments[0].CalcLength(panel->points.get());
    panel->height = height;
    panel->thickness = thickness;
    return panel;
}

} // namespace roomscene
