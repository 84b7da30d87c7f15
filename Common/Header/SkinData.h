// Skin weights of one vertex, shared by the scene file reader (which reads them) and skinned models (which use them).
#pragma once

#include <cstdint>

// Per vertex of a skinned model: up to three skin objects (slot numbers, -1 none) and their weights. In a scene
// file's records the slots are object indexes of that file.
struct KUBSKINDATA {
    int32_t skin[3] = {-1, -1, -1};
    float weight[3] = {0, 0, 0};
};
