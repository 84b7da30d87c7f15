// The room builder's inputs (the two room description forms, height, camera, package, floor material) and the
// floor and ceiling regions it makes. A clear keeps the inputs and empties the regions with their own Clear.
#pragma once

#include <cstdint>
#include <string>

#include "FloorRegion.h"
#include "MathTypes.h"

struct RoomState {
    kubFlats floors;   // also: floorFlats, the level regions
    kubFlats ceilings; // also: wallFlats, the upright regions
    std::string floortex;
    std::string floorlig;
    int32_t floorref = 5; // reflection of a generated floor in percent
    std::string roomPoints;
    std::string roomWalls;
    std::string roomFloors;
    std::string roomAttrs;
    float roomHeight = 240.0f;
    _D3DVECTOR roomCameraPos{0.0f, 140.0f, 0.0f};
    float roomCameraRot = 0.0f;
    std::string roomPackage; // also: package path
    std::string room2Walls;  // non-empty: a second-form room is pending
    std::string room2Floors;
    std::string room2Ceilings;
    std::string room2Points;
    float tatamisize = 1.82f;
};
