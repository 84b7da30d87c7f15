// The edge list of a triangle list by the plain pairwise search, for checking the linear edge pass against it:
// the edges each face runs from a lower to a higher vertex first, then each edge run the other way paired with the
// first earlier record of the same edge still lacking a second face (or appended when there is none).
#pragma once

#include "Attribute.h"

#include <vector>

inline std::vector<EdgeRecord> PairwiseEdges(const std::vector<INDEX>& corners)
{
    std::vector<EdgeRecord> records;
    const size_t faces = corners.size() / 3;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t f = 0; f < faces; ++f)
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = corners[3 * f + k].vertex, b = corners[3 * f + (k + 1) % 3].vertex;
                if (pass == 0 && a < b) records.push_back({int32_t(a), int32_t(b), int32_t(3 * f), -1});
                if (pass == 0 || a <= b) continue;
                bool paired = false;
                for (EdgeRecord& r : records)
                    if (r.vertex1 == int32_t(b) && r.vertex2 == int32_t(a) && r.cornerB == -1) {
                        r.cornerB = int32_t(3 * f);
                        paired = true;
                        break;
                    }
                if (!paired) records.push_back({int32_t(a), int32_t(b), int32_t(3 * f), -1});
            }
    return records;
}

// True when the part's edge list is exactly records, field by field.
inline bool SameEdges(const kubAttribute& part, const std::vector<EdgeRecord>& records)
{
    if (part.edgeCount != records.size()) return false;
    for (size_t e = 0; e < records.size(); ++e) {
        const EdgeRecord& got = part.edges[e];
        if (got.vertex1 != records[e].vertex1 || got.vertex2 != records[e].vertex2 ||
            got.cornerA != records[e].cornerA || got.cornerB != records[e].cornerB)
            return false;
    }
    return true;
}
