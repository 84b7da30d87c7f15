// Bounds on what one document from a page or the web can make the player do.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest Orv document file LoadOrv reads; a document is downloaded under the same limit.
constexpr uint64_t kMostOrvDocumentBytes = uint64_t(64) << 20;
// A part name fills a 16-byte slot: 15 bytes and the terminator.
constexpr std::size_t kMostPartNameBytes = 15;
// Group numbers one document may use (before the group base is added): the group list grows to the largest one.
constexpr int32_t kMostDocumentGroups = 1 << 16;
// Sequence numbers a document may give material parts: the sequence table grows to the largest one.
constexpr int32_t kMostDocumentSequences = 1 << 16;
