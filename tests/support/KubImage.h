// Feeds bytes to the Kub reader without a file, through its private memory entry: the fuzz target and the reader's
// tests use it wherever only the bytes matter. Also sets the reader's private inflate cap.
#pragma once

#include "Kub.h"

#include <cstdint>
#include <vector>

struct KubImageAccess {
    static int32_t Load(CKub& kub, const uint8_t* data, size_t size) { return kub.LoadImage(data, size); }
    // A cap on inflated bytes smaller than kKubMaxInflatedSize, so that a small file can pass it.
    static void SetInflateCap(CKub& kub, uint64_t cap) { kub.inflateCap_ = cap; }
};

inline int32_t LoadImage(CKub& kub, const std::vector<uint8_t>& bytes)
{
    return KubImageAccess::Load(kub, bytes.data(), bytes.size());
}
