// Load steps of the keyframe animation chunks: object tracks (KEYL) and animation groups (ANIM).
#include "Kub.h"
#include "KubChunkBody.h"

namespace
{

constexpr uint32_t kPlayLoop = 1;
constexpr uint32_t kPlayChain = 2;

} // namespace

// ---- Object tracks -------------------------------------------------------------------------------------------------

// Entries until an object index of -1. An object outside the file, keys beyond the body or a list without its end
// fail the load. A list holding only the end stores nothing.
int32_t CKub::LoadKEYL()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagKEYL, body);
    if (found == Lookup::Absent) return KUB_OK;
    if (found == Lookup::PastEnd) return KUB_FAILED;
    for (;;) {
        int32_t object;
        if (!body.I32(object)) return KUB_FAILED;
        if (object == -1) break;
        KUBKEYFRAMES entry;
        uint32_t keyCount;
        if (!body.U32(entry.channel) || !body.U32(keyCount)) return KUB_FAILED;
        if (object < 0 || uint64_t(object) >= objects.size() || !body.Holds(keyCount, kKubKeyRecordSize))
            return KUB_FAILED;
        entry.object = object;
        if (!RoomFor(keyframes, 1) || !Spend(keyCount, sizeof(KEYFRAME)) || entry.track.Allocate(keyCount) == 0)
            return KUB_FAILED;
        for (KEYFRAME& key : entry.track.keys)
            if (!ReadKey(body, key)) return KUB_FAILED;
        keyframes.push_back(std::move(entry));
    }
    hasKeyframes = 1;
    return KUB_OK;
}

// ---- Animation groups ----------------------------------------------------------------------------------------------

// Every group holds at least its element count; elements name objects of the file, and a chaining element names a
// group of the file.
int32_t CKub::LoadANIM()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagANIM, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t groupCount;
    if (found == Lookup::PastEnd || !ReadCount(body, 4, false, groupCount) || !SizeList(animGroups, groupCount))
        return KUB_FAILED;
    for (uint32_t g = 0; g < groupCount; ++g) {
        ANIMGROUP& group = animGroups[g];
        uint32_t elementCount;
        if (!body.U32(elementCount) || !body.Holds(elementCount, kKubAnimElementSize) ||
            !SizeList(group.elements, elementCount))
            return KUB_FAILED;
        group.groupIndex = int32_t(g);
        group.framesPlayed = 0;
        group.ended = 1;
        for (ANIMGROUPELEM& e : group.elements) {
            uint32_t unused;
            if (!body.U32(e.objectIndex) || !body.U32(e.startFrame) || !body.U32(e.endFrame) || !body.U32(e.playMode) ||
                !body.U32(e.nextGroup) || !body.U32(unused))
                return KUB_FAILED;
            if (e.objectIndex >= objects.size()) return KUB_FAILED;
            if (e.playMode == kPlayChain && e.nextGroup >= groupCount) return KUB_FAILED;
            e.reversed = e.startFrame > e.endFrame ? 1 : 0;
            if (e.playMode == kPlayLoop) group.ended = 0;
        }
    }
    return KUB_OK;
}
