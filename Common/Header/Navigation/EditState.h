// What editing holds in the current scene: the last pick, the selection, measuring, grouping, undo-redo mode and
// a scripted batch. Every pointer into the object table lives here. Per scene: a clear replaces the whole struct.
#pragma once

#include <cstdint>
#include <vector>

#include "MathTypes.h"
#include "PlayerRecords.h"

class kubObject;
class kubAttribute;

struct EditState {
    uint8_t addingObject = 0; // also: furniture-adding flag
    uint8_t urmode = 0;       // also: urMode
    PICKREC pick;
    uint8_t measuring = 0;                 // also: measureMode
    std::vector<_D3DVECTOR> measurePoints; // also: measureStarts; segment i runs to measureEnds[i]
    std::vector<_D3DVECTOR> measureEnds;
    uint8_t groupingmode = 0; // also: groupingMode
    kubAttribute* selectedAttribute = nullptr;
    kubObject* selected = nullptr; // also: selectedObject
    int32_t batchUpdate = 0;
    kubObject* hitObject = nullptr; // what the last exact collision test or wall crossing met
    kubAttribute* hitAttribute = nullptr;
    kubObject* spinObject = nullptr; // turned by the right button until its release
};
