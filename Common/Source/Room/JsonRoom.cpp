// Reading the JSON-form room description: the four texts parsed and every value the builder will use checked up
// front, so the builder trusts indexes and counts and a bad room is refused before anything is made.
//
// Sections: names | values | points | walls | floors and ceilings | the description

#include "JsonRoom.h"

#include "KubJson.h"
#include "Room/RoomLimits.h"
#include "StringUtil.h"

namespace
{

using kubjson::Value;

// ---- Values ----

// An optional member: absent or of another type leaves out as it was.
void Optional(const Value& object, const char* key, std::string& out)
{
    kubjson::GetString(object, key, out);
}
void Optional(const Value& object, const char* key, float& out)
{
    kubjson::GetFloat(object, key, out);
}
void Optional(const Value& object, const char* key, int32_t& out)
{
    kubjson::GetInt(object, key, out);
}

// A point index of pts: truncated toward zero and naming an existing point.
bool PointIndex(const Value& value, std::size_t pointCount, uint32_t& out)
{
    int32_t index = 0;
    if (!kubjson::AsInt(value, index) || index < 0 || static_cast<std::size_t>(index) >= pointCount) return false;
    out = static_cast<uint32_t>(index);
    return true;
}

// The list a text holds: an array, or none for null; false for any other value.
bool List(const Value& value, const kubjson::Array*& out)
{
    out = value.is<picojson::null>() ? nullptr : kubjson::AsArray(value);
    return out || value.is<picojson::null>();
}

std::size_t SizeOf(const kubjson::Array* list)
{
    return list ? list->size() : 0;
}

// ---- Points ----

bool ReadPoints(const kubjson::Array* list, std::vector<kubPoint>& out)
{
    out.reserve(SizeOf(list));
    for (std::size_t i = 0; i < SizeOf(list); ++i) {
        const kubjson::Array* xy = kubjson::AsArray((*list)[i]);
        float x = 0, y = 0;
        if (!xy || xy->size() < 2 || !kubjson::AsFloat((*xy)[0], x) || !kubjson::AsFloat((*xy)[1], y)) return false;
        out.emplace_back(x, -y);
    }
    return true;
}

// ---- Walls ----

void ReadSide(const Value& side, bool withStrip, JsonRoomSide& out)
{
    Optional(side, "tex", out.tex);
    Optional(side, "spc", out.spc);
    Optional(side, "meta", out.meta);
    Optional(side, "seq", out.seq);
    if (!withStrip) return;
    Optional(side, "btex", out.btex);
    Optional(side, "bspc", out.bspc);
    Optional(side, "bmeta", out.bmeta);
    Optional(side, "bseq", out.bseq);
    Optional(side, "bheight", out.bheight);
}

bool ReadVoids(const Value& wall, std::vector<kubHole>& out)
{
    const kubjson::Array* voids = kubjson::FindArray(wall, "voids");
    if (!voids) return true; // absent, null or of another type: no openings
    if (voids->size() > kMostWallVoids) return false;
    out.reserve(voids->size());
    for (const Value& entry : *voids) {
        const kubjson::Array* v = kubjson::AsArray(entry);
        kubHole hole;
        if (!v || v->size() < 4 || !kubjson::AsFloat((*v)[0], hole.left) || !kubjson::AsFloat((*v)[1], hole.top) ||
            !kubjson::AsFloat((*v)[2], hole.right) || !kubjson::AsFloat((*v)[3], hole.bottom))
            return false;
        out.push_back(hole);
    }
    return true;
}

bool ReadWall(const Value& wall, std::size_t pointCount, JsonRoomWall& out)
{
    const kubjson::Array* pts = kubjson::FindArray(wall, "pts");
    const kubjson::Object* attr = kubjson::FindObject(wall, "attr");
    uint32_t start = 0, end = 0;
    if (!kubjson::GetString(wall, "name", out.name) || !kubjson::GetFloat(wall, "height", out.height) ||
        !kubjson::GetFloat(wall, "thick", out.thick) || !pts || pts->size() < 2 ||
        !PointIndex((*pts)[0], pointCount, start) || !PointIndex((*pts)[1], pointCount, end) || !attr)
        return false;
    out.name = CutToCharacters(out.name, kMostWallNameBytes);
    out.start = static_cast<int32_t>(start);
    out.end = static_cast<int32_t>(end);
    if (!ReadVoids(wall, out.voids)) return false;

    const Value& sides = *kubjson::Find(wall, "attr");
    static const char* const kKeys[SideCount] = {"r", "l", "f", "c", "t", "b"};
    for (int s = 0; s < SideCount; ++s) {
        const kubjson::Object* side = kubjson::FindObject(sides, kKeys[s]);
        if (!side) {
            if (s == SideR || s == SideL) return false;
            continue; // an optional side of another type reads as absent
        }
        ReadSide(*kubjson::Find(sides, kKeys[s]), s < SideT, out.sides[s]);
    }
    return true;
}

// ---- Floors and ceilings ----

// Twice the signed area of the outline in the plan: negative when it runs clockwise (x right, y up).
double SignedArea2(const std::vector<uint32_t>& outline, const std::vector<kubPoint>& points)
{
    double sum = 0;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const kubPoint& a = points[outline[k]];
        const kubPoint& b = points[outline[(k + 1) % outline.size()]];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

bool ReadFlat(const Value& flat, bool ceiling, const std::vector<kubPoint>& points, JsonRoomFlat& out)
{
    const kubjson::Array* pts = kubjson::FindArray(flat, "pts");
    if (!kubjson::AsObject(flat) || !pts || pts->size() < 3 ||
        pts->size() > static_cast<std::size_t>(kMostOutlinePoints))
        return false;
    out.outline.resize(pts->size());
    for (std::size_t k = 0; k < pts->size(); ++k)
        if (!PointIndex((*pts)[k], points.size(), out.outline[k])) return false;
    // The tessellator finds no triangles in most outlines that run the other way; refusing them all keeps a room
    // from being built in part.
    if (!(SignedArea2(out.outline, points) < 0)) return false;

    Optional(flat, "name", out.name);
    out.name = CutToCharacters(out.name, kMostFlatNameBytes);
    Optional(flat, "tex", out.tex);
    Optional(flat, "ang", out.angle);
    Optional(flat, "meta", out.meta);
    Optional(flat, "seq", out.seq);
    if (ceiling) {
        Optional(flat, "height", out.height);
        Optional(flat, "spc", out.spc);
    } else {
        Optional(flat, "ref", out.ref);
    }
    return true;
}

bool ReadFlats(const kubjson::Array* list, bool ceiling, const std::vector<kubPoint>& points,
               std::vector<JsonRoomFlat>& out)
{
    out.resize(SizeOf(list));
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!ReadFlat((*list)[i], ceiling, points, out[i])) return false;
    return true;
}

} // namespace

// ---- The description ----

std::string CutToCharacters(const std::string& text, std::size_t most)
{
    return text.substr(0, CharacterCut(text.data(), text.size(), most));
}

JsonRoomRead ReadJsonRoom(const std::string& walls, const std::string& points, const std::string& floors,
                          const std::string& ceilings, uint64_t mostObjects, JsonRoomDescription& out)
{
    Value wallsValue, pointsValue, floorsValue, ceilingsValue;
    if (!kubjson::Parse(walls, wallsValue) || !kubjson::Parse(points, pointsValue) ||
        (!floors.empty() && !kubjson::Parse(floors, floorsValue)) ||
        (!ceilings.empty() && !kubjson::Parse(ceilings, ceilingsValue)))
        return JsonRoomRead::Unparsed;

    const kubjson::Array *wallList = nullptr, *pointList = nullptr, *floorList = nullptr, *ceilingList = nullptr;
    if (!List(wallsValue, wallList) || !List(pointsValue, pointList) || !List(floorsValue, floorList) ||
        !List(ceilingsValue, ceilingList))
        return JsonRoomRead::Refused;
    // The room's models, five lights and a camera.
    const uint64_t objects = uint64_t(SizeOf(wallList)) + SizeOf(floorList) + SizeOf(ceilingList) + 6;
    if (objects > mostObjects) return JsonRoomRead::Refused;

    if (!ReadPoints(pointList, out.points)) return JsonRoomRead::Refused;
    out.walls.resize(SizeOf(wallList));
    for (std::size_t i = 0; i < out.walls.size(); ++i)
        if (!ReadWall((*wallList)[i], out.points.size(), out.walls[i])) return JsonRoomRead::Refused;
    if (!ReadFlats(floorList, false, out.points, out.floors) || !ReadFlats(ceilingList, true, out.points, out.ceilings))
        return JsonRoomRead::Refused;
    return JsonRoomRead::Read;
}
