// The records documents bring with the scene: user data, object and part records applied after loading, groups
// and sequences. Per scene: a clear replaces the whole struct.
#pragma once

#include <cstdint>
#include <vector>

#include "PlayerRecords.h"
#include "Document/RecordObjectIndex.h"

struct DocumentRecords {
    std::vector<MyChunk> chunks; // user data items
    int32_t orvMinor = 0;        // minor version of the last document read
    std::vector<OBJDATA> objParams;
    std::vector<ATRDATA> atrParams;
    std::vector<GRPDATA> groups;
    int32_t groupCount = 0; // also: group base, mergeGroupBase
    int32_t mergedCount = 0;
    std::vector<GRPDATA> sequences;
    // Output numbers of the groups and sequences as the last recount left them (-1: not written).
    std::vector<int32_t> groupNumbers;
    std::vector<int32_t> sequenceNumbers;
    RecordObjectIndex recordObjects; // the objects the records name
};
