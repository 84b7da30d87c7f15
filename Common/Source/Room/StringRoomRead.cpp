// Reading the string-form room description: the four comma-separated texts cut into items and every index and
// count the builder will follow checked up front, so that a damaged room is refused before anything is made.
//
// Sections: items | points and walls | floor loops | attrs records | the description

#include <climits>
#include <cmath>
#include <cstdlib>

#include "Room/RoomLimits.h"
#include "StringRoom.h"
#include "StringUtil.h"

// ---- Items ----

int32_t ItemInt(const std::string& item)
{
    // atoi's reading (leading blanks, a sign, digits, anything else ends it), without its overflow.
    const long value = std::strtol(item.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

namespace
{

// ---- Points and walls ----

bool ReadPoints(const std::vector<std::string>& items, std::vector<kubPoint>& out)
{
    if (items.size() % 2 != 0 || items.size() / 2 > kMostStringRoomPoints) return false;
    out.reserve(items.size() / 2);
    for (std::size_t k = 0; k < items.size(); k += 2) {
        const double x = std::atof(items[k].c_str()), z = std::atof(items[k + 1].c_str());
        if (!std::isfinite(float(x)) || !std::isfinite(float(-z))) return false;
        out.emplace_back(static_cast<float>(x), static_cast<float>(-z));
    }
    return true;
}

bool ReadWalls(const std::vector<std::string>& items, const std::vector<kubPoint>& points, std::vector<kubSegment>& out)
{
    if (items.size() % 4 != 0 || items.size() / 4 < 3 ||
        items.size() / 4 > static_cast<std::size_t>(kMostOutlinePoints))
        return false;
    out.reserve(items.size() / 4);
    for (std::size_t k = 0; k < items.size(); k += 4) {
        int32_t index[4];
        for (int j = 0; j < 4; ++j) {
            index[j] = ItemInt(items[k + j]);
            if (index[j] < 0 || static_cast<std::size_t>(index[j]) >= points.size()) return false;
        }
        out.emplace_back(index[0], index[1], index[2], index[3]);
    }
    // One closed chain, in order: the outline's vertices are numbered along it and its last wall closes on the first.
    int64_t outline = 0;
    for (std::size_t w = 0; w < out.size(); ++w) {
        if (out[w].end != out[(w + 1) % out.size()].start) return false;
        kubPoint polyline[kubSegment::MaxDividePoints];
        int divisions = 0;
        out[w].Divide(divisions, polyline, points.data());
        out[w].divisions = divisions;
        outline += divisions;
    }
    return outline <= kMostOutlinePoints;
}

// ---- Floor loops ----

// The wall that leads from floor entry i to entry i + 1, as the model's FindSegment finds it: first a wall starting
// at entry i with a control point at entry i + 1, then one ending there; -1 when none.
int32_t FindWall(const std::vector<kubSegment>& walls, int32_t a, int32_t b, bool& forward)
{
    for (std::size_t s = 0; s < walls.size(); ++s)
        if (walls[s].start == a && (walls[s].control1 == b || walls[s].control2 == b)) {
            forward = true;
            return static_cast<int32_t>(s);
        }
    for (std::size_t s = 0; s < walls.size(); ++s)
        if (walls[s].end == a && (walls[s].control2 == b || walls[s].control1 == b)) {
            forward = false;
            return static_cast<int32_t>(s);
        }
    return -1;
}

// Control points of a wall that differ from its ends: the floors text lists them between the wall's ends.
std::size_t OwnControlPoints(const kubSegment& wall)
{
    return std::size_t(wall.control1 != wall.start) + std::size_t(wall.control2 != wall.end);
}

// Reads the loop starting at entry begin into edges; next becomes the entry after its closing one. The walk is the
// mesh builder's: a loop runs through points that walls start at, and along a wall it lists the wall's own control
// points and then its far end.
bool ReadLoop(const std::vector<int32_t>& list, std::size_t begin, const std::vector<kubSegment>& walls,
              const std::vector<bool>& wallStart, std::vector<StringFloorEdge>& edges, std::size_t& next)
{
    const int32_t first = list[begin];
    int64_t corners = 0;
    for (std::size_t i = begin; i + 1 < list.size();) {
        StringFloorEdge edge;
        edge.wall = FindWall(walls, list[i], list[i + 1], edge.forward);
        if (edge.wall == -1) {
            edge.from = list[i];
            edge.to = list[i + 1];
            if (!wallStart[static_cast<std::size_t>(edge.from)] || !wallStart[static_cast<std::size_t>(edge.to)])
                return false;
            corners += 1;
        } else {
            const kubSegment& wall = walls[static_cast<std::size_t>(edge.wall)];
            i += OwnControlPoints(wall);
            if (i + 1 >= list.size() || list[i + 1] != (edge.forward ? wall.end : wall.start)) return false;
            corners += wall.divisions;
        }
        // A loop that never closes stops at the outline's bound, not at the end of the text.
        if (corners > kMostOutlinePoints) return false;
        edges.push_back(edge);
        if (list[i + 1] == first) {
            next = i + 2;
            return corners >= 3;
        }
        ++i;
    }
    return false;
}

bool ReadFloors(const std::vector<std::string>& items, const StringRoomDescription& room, std::size_t loops,
                std::vector<int32_t>& list, std::vector<std::vector<StringFloorEdge>>& out)
{
    list.reserve(items.size());
    for (const std::string& item : items) {
        list.push_back(ItemInt(item));
        if (list.back() < 0 || static_cast<std::size_t>(list.back()) >= room.points.size()) return false;
    }
    std::vector<bool> wallStart(room.points.size(), false);
    for (const kubSegment& wall : room.walls)
        wallStart[static_cast<std::size_t>(wall.start)] = true;

    out.resize(loops);
    std::size_t begin = 0;
    for (std::vector<StringFloorEdge>& loop : out) {
        if (begin >= list.size() || !wallStart[static_cast<std::size_t>(list[begin])]) return false;
        if (!ReadLoop(list, begin, room.walls, wallStart, loop, begin)) return false;
    }
    return true;
}

// ---- Attrs records ----

bool ReadRecords(const std::vector<std::string>& items, std::size_t walls, std::vector<StringRoomRecord>& out)
{
    if (items.size() % 5 != 0 || items.size() / 5 < walls + 1 || items.size() / 5 - walls - 1 > kMostStringRoomFloors)
        return false;
    out.resize(items.size() / 5);
    for (std::size_t r = 0; r < out.size(); ++r) {
        for (int f = 0; f < 5; ++f)
            out[r].fields[f] = items[5 * r + static_cast<std::size_t>(f)];
        const std::size_t most = r < walls ? kMostStringWallNameBytes : kMostStringPartNameBytes;
        std::string& name = out[r].fields[0];
        name.resize(CharacterCut(name.data(), name.size(), most));
        // Base heights become vertices: they must be numbers.
        if (r < walls && !std::isfinite(float(std::atof(out[r].fields[4].c_str())))) return false;
    }
    return true;
}

} // namespace

// ---- The description ----

bool ReadStringRoom(const std::string& points, const std::string& walls, const std::string& floors,
                    const std::string& attrs, StringRoomDescription& out)
{
    out = StringRoomDescription();
    return ReadPoints(Split(points, ","), out.points) && ReadWalls(Split(walls, ","), out.points, out.walls) &&
           ReadRecords(Split(attrs, ","), out.walls.size(), out.records) &&
           ReadFloors(Split(floors, ","), out, out.FloorCount(), out.floorList, out.floorLoops);
}
