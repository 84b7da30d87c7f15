// The overview wall cut-away: the walls of a JSON-form room that stand between the camera and the room's
// interior get the hidden marker 1, which drawing and picking obey; every other wall gets 0.

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "SortRecords.h"

using namespace camera_steps;

namespace
{

// Markers while the pass runs; afterwards only shown and cutAway remain.
constexpr uint8_t kShown = 0;
constexpr uint8_t kCutAway = 1;
constexpr uint8_t kUndecided = 255;

bool CutAwayApplies(const CQenPlyr& p)
{
    if (PlanShowing(p)) return false;
    if (p.view.viewMode != 2 && !p.display.hidewallmode) return false;
    return !p.scene.files.empty() && p.scene.files[0].kind == 4;
}

// The chord of wall i, or false when its points are not in the plan.
bool Chord(const CQenPlyr& p, std::size_t i, kubPoint& a, kubPoint& b)
{
    const kubSegment& s = p.plan.planSegments[i];
    const std::size_t count = p.plan.planPoints2.size();
    if (s.start < 0 || s.end < 0 || std::size_t(s.start) >= count || std::size_t(s.end) >= count) return false;
    a = kubPoint(p.plan.planPoints2[std::size_t(s.start)].x, p.plan.planPoints2[std::size_t(s.start)].y);
    b = kubPoint(p.plan.planPoints2[std::size_t(s.end)].x, p.plan.planPoints2[std::size_t(s.end)].y);
    return true;
}

kubPoint Midpoint(const kubPoint& a, const kubPoint& b)
{
    return kubPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// The walls whose lines the viewing line crosses ahead of the camera, as depth records (wall index in fileIndex)
// ordered nearest first.
std::size_t WallsAhead(CQenPlyr& p, const kubPoint& eye, const kubPoint& look)
{
    const std::size_t walls = p.plan.planSegments.size();
    std::vector<uint8_t>& buffer = p.sceneDraw.segmentVisibility;
    if (DepthRecordCapacity(buffer) < walls) buffer.resize(walls * sizeof(DepthRecord));
    DepthRecord* records = reinterpret_cast<DepthRecord*>(buffer.data());
    const kubPoint ahead(eye.x + look.x, eye.y + look.y);

    std::size_t count = 0;
    for (std::size_t i = 0; i < walls; ++i) {
        kubObject* wall = p.objects.FindByIndex(int32_t(i));
        if (!wall) continue;
        wall->hidden = kUndecided;
        kubPoint a, b;
        float t = 0, u = 0;
        if (!Chord(p, i, a, b) || !kubPoint::GetIntersection(eye, ahead, a, b, t, u) || !(t >= 1e-6f)) continue;
        const kubPoint mid = Midpoint(a, b);
        records[count].object = wall;
        records[count].fileIndex = int32_t(i);
        records[count].depth = (mid.x - eye.x) * look.x + (mid.y - eye.y) * look.y;
        ++count;
    }
    StableSortRecords(records, count, Zcompare2);
    return count;
}

} // namespace

void CQenPlyr::CheckSegmentVisibility()
{
    if (!CutAwayApplies(*this)) return;
    _D3DMATRIX cameraWorld;
    InvertMatrix(cameraWorld, camera.viewMatrix);
    const kubPoint eye(cameraWorld._41, cameraWorld._43);
    kubPoint look(cameraWorld._31, cameraWorld._33);
    look.Normalize();

    const std::size_t count = WallsAhead(*this, eye, look);
    const DepthRecord* records = reinterpret_cast<const DepthRecord*>(sceneDraw.segmentVisibility.data());
    // A wall goes when the line from its middle along the view meets a farther wall between that wall's ends:
    // the farther one is what the camera should see.
    for (std::size_t k = 0; k + 1 < count; ++k) {
        kubObject* near = records[k].object;
        if (near->hidden == kShown) continue;
        kubPoint a, b;
        Chord(*this, std::size_t(records[k].fileIndex), a, b);
        const kubPoint from = Midpoint(a, b);
        const kubPoint to(from.x + look.x, from.y + look.y);
        for (std::size_t j = k + 1; j < count; ++j) {
            kubObject* far = records[j].object;
            if (far->hidden == kCutAway) continue;
            kubPoint c, d;
            Chord(*this, std::size_t(records[j].fileIndex), c, d);
            float t = 0, u = 0;
            if (kubPoint::GetIntersection(from, to, c, d, t, u) && u > -1e-6f && u < 1.000001f && t > 1e-6f) {
                near->hidden = kCutAway;
                far->hidden = kShown;
            }
        }
    }
    for (std::size_t i = 0; i < plan.planSegments.size(); ++i)
        if (kubObject* wall = objects.FindByIndex(int32_t(i)); wall && wall->hidden == kUndecided)
            wall->hidden = kShown;

    if (edit.selected && objects.IsHidden(edit.selected)) {
        edit.selected = nullptr;
        Fire_OnDeselect();
        if (edit.groupingmode) {
            edit.groupingmode = 0;
            Fire_OnGroupingModeEnd();
        }
    }
}
