// The placement parameters a page hands to AddObjectWithParameter: one JSON object whose keys each replace a default.
// A key that is missing, of another type, an array of fewer than three numbers or a number that does not fit is
// read as missing, so the default stands.
#pragma once

#include <cstdint>
#include <string>

#include "MathTypes.h"

struct PlacementParameters {
    bool replace = false; // "replace": the new file takes the selection's place
    bool delorv = false;  // "delorv": with "replace", the replaced file's whole document goes
    bool hasPackage = false;
    std::string package; // "yomname": Zup package of the new file
    bool hasPosition = false, hasRotation = false, hasScale = false, hasSize = false;
    _D3DVECTOR position{0, 0, 0}; // "pos", user units as the page gives them
    _D3DVECTOR rotation{0, 0, 0}; // "rot", degrees
    _D3DVECTOR scale{1, 1, 1};    // "scl"
    _D3DVECTOR size{-1, -1, -1};  // "siz", user units
    bool hasWall = false;
    int32_t wall = -1;      // "towall": object number of a wall
    int32_t behavior = 0;   // "behavior": the new file's behaviour bits
    bool makeGroup = false; // "makegroup"
    bool hasMetadata = false;
    std::string metadata; // "metadata"

    // The replace mode: 0 add, 1 replace the selection, 2 replace it and delete its document's files.
    int32_t ReplaceMode() const { return replace ? (delorv ? 2 : 1) : 0; }
};

// Reads the text; false when it is no JSON object (nothing is then taken from it).
bool ReadPlacementParameters(const char* text, PlacementParameters& out);
