// Inflating a compressed file for the reader: InflateKubImage, and with it a walk along the chunk chain of the bytes as
// they come out, so that a file whose counts the reader will refuse stops inflating as soon as those counts are out.
#pragma once

#include "KubFileAccess.h"

#include <cstddef>
#include <cstdint>

// The chunk chain of a plain-form image read as it grows, slice by slice: for the first chunk of each counted tag, the
// count is held against the body and its records against the load's memory budget (all counted chunks together).
class KubClaimWalk
{
public:
    explicit KubClaimWalk(uint64_t budget) : budgetLeft_(budget) {}
    // Takes the next n bytes of the image, which begin at image offset offset (slices come in order, none missing).
    // False once a count is read that the load is bound to fail on.
    bool Pass(const uint8_t* bytes, size_t n, uint64_t offset);

private:
    // Judges the chunk whose head (and count, when it has one) is in head_.
    bool Judge();
    // Bytes of head_ wanted for the chunk at next_: its 16 head bytes, then its count when it is a counted chunk.
    size_t Wanted() const;

    uint64_t budgetLeft_;
    uint64_t next_ = kKubCompressedHeadSize; // the chunk after the head chunk of a compressed file
    uint8_t head_[kKubChunkHeaderSize + 4] = {};
    size_t held_ = 0;
    uint32_t seen_ = 0; // bit i: counted chunk i was met already, so its later copies are never read
};

// InflateKubImage, with every inflated slice passed through claims too; false as soon as claims answers false.
bool InflateKubImage(const uint8_t* data, size_t size, uint64_t cap, int fd, KubImage* keep, KubClaimWalk& claims);
