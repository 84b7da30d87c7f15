// Feeds bytes to the Kub reader without a file, through its private memory entry: the fuzz target and the reader's
// tests use it wherever only the bytes matter.
#pragma once

#include "Kub.h"

#include <cstdint>
#include <vector>

struct KubImageAccess {
    static int32_t Load(CKub& kub, const uint8_t* data, size_t size) { return kub.LoadImage(data, size); }
};

inline int32_t LoadImage(CKub& kub, const std::vector<uint8_t>& bytes)
{
    return KubImageAccess::Load(kub, bytes.data(), bytes.size());
}
