// The load-step skeleton shared by every chunk's step: find the body (absent is fine for an optional chunk, a body cut
// short is a failure), read the record count against the body, size the list within the load's memory budget and fill
// it in one pass. Also the field groups several steps read.
#pragma once

#include "Kub.h"
#include "KubCursor.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// ---- Skeleton ------------------------------------------------------------------------------------------------------

template <typename DecodeBody> int32_t CKub::LoadChunk(const char* tag, Chunk chunk, DecodeBody decode)
{
    KubCursor body;
    const Body found = FindBody(tag, body);
    if (found == Body::Absent) return chunk == Chunk::Required ? KUB_FAILED : KUB_OK;
    if (found == Body::Cut && chunk != Chunk::Lenient) return KUB_FAILED;
    return decode(body) ? KUB_OK : KUB_FAILED;
}

// Reads a u32 record count and checks it against the body: exactly 4 + count x recordSize bytes when exact,
// otherwise at least that many (the rest is ignored).
[[nodiscard]] inline bool ReadCount(KubCursor& body, uint64_t recordSize, bool exact, uint32_t& count)
{
    if (!body.U32(count) || !body.Holds(count, recordSize)) return false;
    return !exact || body.Remaining() == count * recordSize;
}

template <typename List, typename Read>
int32_t CKub::LoadList(const char* tag, Chunk chunk, uint32_t recordSize, Fit fit, List& list, Read read)
{
    return LoadChunk(tag, chunk, [&](KubCursor& body) {
        uint32_t count;
        if (!ReadCount(body, recordSize, fit == Fit::Exact, count) || !ReserveList(list, count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            typename List::value_type record{};
            if (!read(body, record)) return false;
            list.push_back(std::move(record));
        }
        return true;
    });
}

// ---- Record lists within the memory budget -------------------------------------------------------------------------

template <typename List> bool CKub::ReserveList(List& list, uint64_t count)
{
    if (count <= list.capacity()) return true;
    if (!Spend(count - list.capacity(), sizeof(typename List::value_type))) return false;
    list.reserve(count);
    return true;
}

// Grows capacity as push_back would (doubling), so that what the list holds is what was spent.
template <typename List> bool CKub::RoomFor(List& list, uint64_t extra)
{
    const uint64_t needed = uint64_t(list.size()) + extra;
    if (needed <= list.capacity()) return true;
    return ReserveList(list, std::max<uint64_t>(needed, uint64_t(list.capacity()) * 2));
}

// ---- Counted chunks ------------------------------------------------------------------------------------------------

// The chunks whose step, once it runs, reads a u32 count at the start of the body, holds it against the body
// (recordSize bytes a record, the body exactly that long when exact) and sizes its list (memorySize bytes a record)
// by it before anything else: as soon as such a chunk's head and count are inflated, what its step will do with them
// is known. POLY is not here: a UVPO chunk anywhere in the file takes its place.
struct KubCountedChunk {
    const char* tag;
    uint32_t recordSize;
    bool exact;
    uint64_t memorySize;
};

template <typename List> constexpr uint64_t kKubRecordMemory = sizeof(typename List::value_type);

inline constexpr KubCountedChunk kKubCountedChunks[] = {
    {kKubTagOBJI, kKubObjiRecordSize, true, kKubRecordMemory<decltype(CKub::objects)>},
    {kKubTagVERT, kKubVertRecordSize, true, kKubRecordMemory<decltype(CKub::vertices)>},
    {kKubTagUVPO, kKubUvpoRecordSize, true, kKubRecordMemory<decltype(CKub::faces)>},
    {kKubTagURLS, kKubNameSize, true, kKubRecordMemory<decltype(CKub::urls)>},
    {kKubTagMAPS, kKubMapsRecordSize, false, kKubRecordMemory<decltype(CKub::maps)>},
    {kKubTagMATL, kKubMatlRecordSize, true, kKubRecordMemory<decltype(CKub::materials)>},
    {kKubTagMESH, kKubMeshRecordSize, true, kKubRecordMemory<decltype(CKub::meshes)>},
    {kKubTagLIGH, kKubLighRecordSize, true, kKubRecordMemory<decltype(CKub::lights)>},
    {kKubTagCAME, kKubCameRecordSize, false, kKubRecordMemory<decltype(CKub::cameras)>},
    {kKubTagCLON, 4, false, kKubRecordMemory<decltype(CKub::cloneSources)>},
    {kKubTagANIM, 4, false, kKubRecordMemory<decltype(CKub::animGroups)>},
    {kKubTagBBRD, kKubNameSize, false, kKubRecordMemory<decltype(CKub::billboards)>},
    {kKubTagBONE, kKubBoneFixedSize, false, kKubRecordMemory<decltype(CKub::bones)>},
    {kKubTagSKIN, kKubSkinRecordSize, false, kKubRecordMemory<decltype(CKub::skins)>},
};

// ---- Shared field groups -------------------------------------------------------------------------------------------

[[nodiscard]] inline bool ReadColour(KubCursor& body, TDLRGB& c)
{
    return body.U8(c.r) && body.U8(c.g) && body.U8(c.b);
}

// One 36-byte key record (MANI, KEYL) into a key.
[[nodiscard]] bool ReadKey(KubCursor& body, KEYFRAME& key);

// Appends to out, for every object i and one past the last, the number of model objects below i: the mesh number of a
// model, by the kinds as they are now.
void CountModelsBefore(const FreshList<KUBOBJI>& objects, FreshList<uint32_t>& out);

// Replaces each '\' that is a character of its own with '/' in a terminated name.
void FixSeparators(char* name);
