// The string-form room between the builder's steps: the four comma-separated texts read and checked as a whole
// before anything is built, so the builder and the conversion trust every index and count, and the steps of
// CreateMadori (StringRoom.cpp) that build it.
//
// Sections: description | reading | building steps
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FloorPlan.h"

class CQenPlyr;
class kubModel;

// Bytes of a part name that are kept: a 16-byte field, less two for a wall, whose base strip adds "_b".
constexpr std::size_t kMostStringPartNameBytes = 15;
constexpr std::size_t kMostStringWallNameBytes = 13;

// ---- Description ----

// One attrs record: five fields, field 0 the part's name.
struct StringRoomRecord {
    std::string fields[5];
};

// One edge of a floor loop: along wall `wall` (forward from its start, or backward from its end), or, with wall -1,
// straight from plan point `from` to plan point `to`.
struct StringFloorEdge {
    int32_t wall = -1;
    bool forward = true;
    int32_t from = 0, to = 0;
};

struct StringRoomDescription {
    std::vector<kubPoint> points;                         // plan points (x, -z), index -1
    std::vector<kubSegment> walls;                        // start, control 1, control 2, end
    std::vector<int32_t> floorList;                       // the floors text's entries, as the model keeps them
    std::vector<StringRoomRecord> records;                // walls, then floors, then the ceiling
    std::vector<std::vector<StringFloorEdge>> floorLoops; // one per floor record

    std::size_t WallCount() const { return walls.size(); }
    std::size_t FloorCount() const { return records.size() - walls.size() - 1; }
};

// ---- Reading ----

// Reads and checks the four texts into out. False when the points text holds an odd number of items or a coordinate
// that is no finite number, the walls text a count of items that is not a multiple of four, the attrs text one that
// is not a multiple of five or fewer records than walls + 1; when fewer than three walls are given, a wall names a
// point that does not exist, the walls do not form one closed chain in order, or a floor loop is not closed within
// the floors text, names a missing point, leaves the walls' outline or has fewer than three corners.
bool ReadStringRoom(const std::string& points, const std::string& walls, const std::string& floors,
                    const std::string& attrs, StringRoomDescription& out);

// The integer of an item as atoi reads it, held within int32's range.
int32_t ItemInt(const std::string& item);

// ---- Building steps ----

// Wall part, floor part and base-strip part numbers in the room model of S walls and R records.
inline uint32_t BaseStripPart(std::size_t records, std::size_t wall)
{
    return static_cast<uint32_t>(records + wall);
}

// The mesh of a string-form room whose plan and parts stand in the model: vertices, the walls' and base strips'
// corners, the ceiling and the floors. Answers false when the ceiling or a floor cannot be triangulated (the caller
// takes the failure path); throws std::bad_alloc.
bool BuildStringRoomMesh(CQenPlyr& p, kubModel& model, const StringRoomDescription& room, float height);
