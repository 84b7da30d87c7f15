// The records documents bring with the scene: user data, object and part records applied after loading, groups
// and sequences. Per scene: a clear replaces the whole struct.
#pragma once

#include <cstdint>
#include <vector>

#include "PlayerRecords.h"

struct DocumentRecords {
    std::vector<MyChunk> chunks; // user data items
    int32_t orvMinor = 0;        // minor version of the last document read
    std::vector<OBJDATA> objParams;
    std::vector<ATRDATA> atrParams;
    std::vector<GRPDATA> groups;
    int32_t groupCount = 0; // also: group base, mergeGroupBase
    int32_t mergedCount = 0;
    std::vector<GRPDATA> sequences;
};
