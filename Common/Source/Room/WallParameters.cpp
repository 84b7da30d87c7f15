// Wall parameters: a page's JSON text with a wall's thickness, a panel's size, the base heights of its four sides
// and the openings cut into it, applied to one wall model, which is then rebuilt.
//
// Sections: reading the text | applying it | rebuilding
#include "QenPlyr.h"

#include "KubJson.h"
#include "Room/RoomLimits.h"
#include "SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// ---- Reading the text ---------------------------------------------------------------------------------------------

// A text read whole and checked; nothing of it reaches the wall before all of it has been read.
struct WallParameterText {
    float width = 0;     // scene units
    float height = 0;    // scene units
    float thickness = 0; // scene units
    float baseHeights[4] = {0, 0, 0, 0};
    std::vector<kubHole> voids;
};

// The sides of "attr" in the order of kubModel::BaseSide.
constexpr const char* kBaseSides[4] = {"r", "l", "f", "c"};

bool IsPanel(const kubModel& wall)
{
    return wall.roomKind == RoomKindWallPanel;
}

bool IsRoomWall(const kubModel& wall)
{
    return wall.roomKind == RoomKindWall;
}

// A length of the text in scene units; false unless it is a number that gives a finite length.
bool ReadLength(const kubjson::Value& root, const char* key, float unitScale, float& out)
{
    float value = 0;
    if (!kubjson::GetFloat(root, key, value)) return false;
    out = value / unitScale;
    return std::isfinite(out);
}

// The base heights: kept where the text names none, replaced where a side gives one; false when a "bheight" is
// there and is not a number.
bool ReadBaseHeights(const kubjson::Value& root, const kubModel& wall, float (&out)[4])
{
    std::memcpy(out, wall.baseHeights, sizeof out);
    const kubjson::Value* attr = kubjson::Find(root, "attr");
    if (!attr || !kubjson::AsObject(*attr)) return true;
    for (int side = 0; side < 4; ++side) {
        const kubjson::Value* settings = kubjson::Find(*attr, kBaseSides[side]);
        if (!settings || !kubjson::AsObject(*settings)) continue;
        const kubjson::Value* bheight = kubjson::Find(*settings, "bheight");
        if (!bheight || bheight->is<picojson::null>()) continue;
        if (!kubjson::AsFloat(*bheight, out[side])) return false;
    }
    return true;
}

// Each opening [left, top, right, bottom] with left < right and bottom < top, at most kMostWallVoids of them;
// "voids" that is missing or not an array means none.
bool ReadVoids(const kubjson::Value& root, std::vector<kubHole>& out)
{
    const kubjson::Array* entries = kubjson::FindArray(root, "voids");
    if (!entries) return true;
    if (entries->size() > kMostWallVoids) return false;
    out.reserve(entries->size());
    for (const kubjson::Value& entry : *entries) {
        const kubjson::Array* edges = kubjson::AsArray(entry);
        if (!edges || edges->size() != 4) return false;
        kubHole hole;
        if (!kubjson::AsFloat((*edges)[0], hole.left) || !kubjson::AsFloat((*edges)[1], hole.top) ||
            !kubjson::AsFloat((*edges)[2], hole.right) || !kubjson::AsFloat((*edges)[3], hole.bottom))
            return false;
        if (!(hole.left < hole.right) || !(hole.bottom < hole.top)) return false;
        out.push_back(hole);
    }
    return true;
}

// The whole text for this wall, or false: not JSON, not an object, a length missing or of the wrong type, a length
// the wall cannot be built with, a bad base height or a bad opening.
bool ReadWallParameterText(const char* text, const kubModel& wall, float unitScale, WallParameterText& out)
{
    kubjson::Value root;
    if (!kubjson::Parse(text, root) || !kubjson::AsObject(root)) return false;
    if (!ReadLength(root, "width", unitScale, out.width) || !ReadLength(root, "height", unitScale, out.height) ||
        !ReadLength(root, "thick", unitScale, out.thickness))
        return false;
    if (!(out.thickness > 0)) return false;
    // A room wall's length and height come from the room; only a panel's must make a wall.
    if (IsPanel(wall) && (!(out.width > 0) || !(out.height > 0))) return false;
    if (!ReadBaseHeights(root, wall, out.baseHeights)) return false;
    return ReadVoids(root, out.voids);
}

// Whether the wall's plan is there to write and build from: a panel's own two points and segment, a room wall's
// segment in the room plan.
bool HasPlan(const kubModel& wall, const RoomPlan& plan)
{
    if (IsPanel(wall)) return wall.pointCount >= 2 && wall.segmentCount >= 1 && wall.points && wall.segments;
    if (IsRoomWall(wall)) return wall.objectIndex < plan.planSegments.size();
    return true;
}

// ---- Applying it --------------------------------------------------------------------------------------------------

// Writes the read parameters into the wall (and a room wall's segment); true when the thickness changed by more than
// the builder's tolerance.
bool StoreWallParameters(kubModel& wall, WallParameterText& read, float unitScale, RoomPlan& plan)
{
    std::unique_ptr<kubHole[]> voids;
    if (!read.voids.empty()) {
        voids.reset(new kubHole[read.voids.size()]);
        std::copy(read.voids.begin(), read.voids.end(), voids.get());
    }

    const bool thicknessChanged = std::fabs(wall.thickness - read.thickness) > 0.001f;
    wall.thickness = read.thickness;
    if (IsPanel(wall)) {
        wall.points[0].x = -read.width / 2;
        wall.points[1].x = read.width / 2;
        wall.height = read.height;
        wall.segments[0].CalcLength(wall.points.get());
        wall.segments[0].thickness = read.thickness;
    } else if (IsRoomWall(wall)) {
        plan.planSegments[wall.objectIndex].thickness = read.thickness;
    }

    // A kept base height is divided like a read one, and none may reach above the wall.
    for (int side = 0; side < 4; ++side) {
        float base = read.baseHeights[side] / unitScale;
        if (!(base > 0)) base = 0;
        if (base > wall.height) base = wall.height;
        wall.baseHeights[side] = base;
    }

    wall.voidCount = static_cast<uint32_t>(read.voids.size());
    wall.voids = std::move(voids);
    return thicknessChanged;
}

// ---- Rebuilding ---------------------------------------------------------------------------------------------------

void RebuildRoomWalls(CQenPlyr& p, uint32_t first, uint32_t end)
{
    RoomPlan& plan = p.plan;
    const int segmentCount = static_cast<int>(plan.planSegments.size());
    const int pointCount = static_cast<int>(plan.planPoints2.size());
    p.SetConnection();
    for (uint32_t k = first; k < end; ++k) {
        kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(k));
        if (!object || object->kind != KUB_MODEL || !IsRoomWall(*static_cast<kubModel*>(object))) continue;
        p.BuildWall(static_cast<kubModel*>(object), static_cast<int>(k), segmentCount, plan.planSegments.data(),
                    pointCount, plan.planPoints2.data());
    }
    p.DeleteConnection();
}

void RebuildAfterParameters(CQenPlyr& p, kubModel& wall, bool thicknessChanged)
{
    if (IsPanel(wall)) {
        p.BuildWall(&wall, 0, static_cast<int>(wall.segmentCount), wall.segments.get(),
                    static_cast<int>(wall.pointCount), wall.points.get());
    } else if (IsRoomWall(wall)) {
        // A wall's mitres follow its neighbours' thicknesses, so a new thickness reshapes the whole room.
        if (thicknessChanged)
            RebuildRoomWalls(p, 0, static_cast<uint32_t>(p.plan.planSegments.size()));
        else
            RebuildRoomWalls(p, wall.objectIndex, wall.objectIndex + 1);
    }
}

} // namespace

void CQenPlyr::SetWallParameter(kubModel* wall, const char* text)
{
    if (!wall || !HasPlan(*wall, plan)) return;
    WallParameterText read;
    if (!ReadWallParameterText(text, *wall, scene.unitScale, read)) return;
    const bool thicknessChanged = StoreWallParameters(*wall, read, scene.unitScale, plan);
    RebuildAfterParameters(*this, *wall, thicknessChanged);
    const std::string name(wall->name, strnlen(wall->name, sizeof wall->name));
    Fire_OnRebuildWall(static_cast<int>(wall->objectIndex), name.c_str());
}
