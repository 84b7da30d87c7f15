// The floor plan of the current scene: extents, points and wall segments, and what documents record about it.
// Per scene: a clear replaces the whole struct.
#pragma once

#include <cstdint>
#include <vector>

#include "FloorPlan.h"
#include "RoomExtent.h"

struct RoomPlan {
    std::vector<kubExtent> extents;
    std::vector<kubPoint> planPoints;
    std::vector<kubPoint> planPoints2;    // also: roomPointList2, saved copy of the room points
    std::vector<kubSegment> planSegments; // also: roomSegments
    int32_t madoriConverted = 0;          // also: roomConverted, conversion state
    int32_t attachWall = 0;
    int32_t tatamiCount = 0;      // also: madorimodule
    int32_t tatamiDivisions = 10; // also: madoripitch
};
