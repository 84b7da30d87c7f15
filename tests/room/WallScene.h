// A player holding a small room plan and its wall models, built in code for the wall tests: room walls in slots
// 0.. in segment order (so a wall's object number is its segment index), free-standing panels and fixtures after
// them, the light-map images in the texture cache and a renderer that draws nothing.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "KubMath.h"
#include "Room/WallParts.h"
#include "SceneObject.h"
#include "TestPlayer.h"

struct PlanWall {
    int start;
    int end;
    float thickness;
};

class WallScene
{
public:
    TestPlayer p;

    // Room walls over the plan points (x, y), each of the given height.
    WallScene(const std::vector<kubPoint>& points, const std::vector<PlanWall>& walls, float height = 240)
    {
        p.renderer = new FakeThreeDLib;
        for (const char* image : {"wall00.jpg", "wall01.jpg", "wall02.jpg", "wall03.jpg", "ceiling00.jpg"})
            p.textures.Add((std::string("room/") + image).c_str(), false);
        p.objects.ReAllocate(64);
        p.plan.planPoints2 = points;
        for (const PlanWall& w : walls) {
            kubSegment segment(w.start, w.start, w.end, w.end);
            segment.thickness = w.thickness;
            segment.CalcLength(p.plan.planPoints2.data());
            p.plan.planSegments.push_back(segment);
            kubModel* wall =
                NewWall(("wall" + std::to_string(p.plan.planSegments.size() - 1)).c_str(), height, w.thickness);
            wall->roomKind = RoomKindWall;
        }
    }

    kubModel* Wall(int i) { return static_cast<kubModel*>(p.objects.FindByIndex(i)); }

    // Builds room wall i the way the room builder does, connection lists filled around it.
    void Build(int i)
    {
        p.SetConnection();
        p.BuildWall(Wall(i), i, static_cast<int>(p.plan.planSegments.size()), p.plan.planSegments.data(),
                    static_cast<int>(p.plan.planPoints2.size()), p.plan.planPoints2.data());
        p.DeleteConnection();
    }
    void BuildAll()
    {
        for (size_t i = 0; i < p.plan.planSegments.size(); ++i)
            Build(static_cast<int>(i));
    }

    // A free-standing panel of the given size: its own plan from (-width/2, 0) to (width/2, 0).
    kubModel* AddPanel(float width, float height, float thickness)
    {
        kubModel* panel = NewWall("panel", height, thickness);
        panel->roomKind = RoomKindWallPanel;
        panel->pointCount = 2;
        panel->points.reset(new kubPoint[2]{kubPoint(-width / 2, 0), kubPoint(width / 2, 0)});
        panel->segmentCount = 1;
        panel->segments.reset(new kubSegment[1]{kubSegment(0, 0, 1, 1)});
        panel->segments[0].thickness = thickness;
        panel->segments[0].CalcLength(panel->points.get());
        return panel;
    }
    void BuildPanel(kubModel* panel) { p.BuildWall(panel, 0, 1, panel->segments.get(), 2, panel->points.get()); }

    // A fixture file: one model per box (in the wall's frame: x along the chord from its midpoint, y up, z across),
    // named as given, attached to the wall. Answers the file's first object.
    kubModel* AddFixture(kubModel* wall,
                         const std::vector<std::pair<const char*, std::pair<_D3DVECTOR, _D3DVECTOR>>>& parts)
    {
        KUBDATA file;
        file.firstObject = static_cast<int32_t>(p.objects.nextSlot);
        file.objectCount = static_cast<int32_t>(parts.size());
        file.rootObject = file.firstObject;
        const int32_t fileIndex = static_cast<int32_t>(p.scene.files.size());
        p.scene.files.push_back(file);
        kubModel* first = nullptr;
        for (const auto& part : parts) {
            kubModel* m = p.objects.AddModel(fileIndex, 0);
            std::strncpy(m->name, part.first, sizeof m->name - 1);
            m->boxMin = part.second.first;
            m->boxMax = part.second.second;
            m->wallParentIndex = static_cast<int32_t>(wall->objectIndex);
            if (!first) first = m;
        }
        return first;
    }

    // Box of a rectangular fixture through the whole thickness, in wall-face coordinates (from the wall's start).
    static std::pair<_D3DVECTOR, _D3DVECTOR> Through(float wallLength, float left, float bottom, float right, float top)
    {
        return {{left - wallLength / 2, bottom, -50}, {right - wallLength / 2, top, 50}};
    }

private:
    kubModel* NewWall(const char* name, float height, float thickness)
    {
        kubModel* wall = p.objects.AddModel(-1, -1);
        std::strncpy(wall->name, name, sizeof wall->name - 1);
        wall->Create(WallPartCount, 0, nullptr);
        NameWallParts(*wall);
        wall->height = height;
        wall->thickness = thickness;
        return wall;
    }
};

// Sum of the areas of a part's triangles.
inline float PartArea(const kubModel& wall, int part)
{
    const DISPLAYLIST& list = *wall.attributes[part].displayList;
    double area = 0;
    for (uint32_t k = 0; k + 2 < list.cornerCount; k += 3) {
        const _D3DVECTOR& a = wall.vertices[list.corners[k].vertex];
        const _D3DVECTOR& b = wall.vertices[list.corners[k + 1].vertex];
        const _D3DVECTOR& c = wall.vertices[list.corners[k + 2].vertex];
        const _D3DVECTOR ab{b.x - a.x, b.y - a.y, b.z - a.z}, ac{c.x - a.x, c.y - a.y, c.z - a.z};
        _D3DVECTOR n;
        CrossProduct(n, ab, ac);
        area += Magnitude(n) / 2;
    }
    return static_cast<float>(area);
}

inline uint32_t Triangles(const kubModel& wall, int part)
{
    const auto& list = wall.attributes[part].displayList;
    return list ? list->cornerCount / 3 : 0;
}
