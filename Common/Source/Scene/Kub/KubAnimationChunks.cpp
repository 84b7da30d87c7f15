// Load steps of the keyframe animation chunks: object tracks (KEYL) and animation groups (ANIM).
#include "Kub.h"
#include "KubSteps.h"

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
    return LoadChunk(kKubTagKEYL, Chunk::Optional, [&](KubCursor& body) {
        for (;;) {
            int32_t object;
            if (!body.I32(object)) return false;
            if (object == -1) break;
            KUBKEYFRAMES entry;
            uint32_t keyCount;
            if (!body.U32(entry.channel) || !body.U32(keyCount) || object < 0 || uint64_t(object) >= objects.size() ||
                !RoomFor(keyframes, 1) || !ReadTrack(body, keyCount, entry.track))
                return false;
            entry.object = object;
            keyframes.push_back(std::move(entry));
        }
        hasKeyframes = 1;
        return true;
    });
}

// ---- Animation groups ----------------------------------------------------------------------------------------------

// Every group holds at least its element count; elements name objects of the file, and a chaining element names a
// group of the file.
int32_t CKub::LoadANIM()
{
    uint32_t groupCount = 0;
    auto readElement = [&](KubCursor& body, ANIMGROUPELEM& e) {
        uint32_t unused;
        if (!body.U32(e.objectIndex) || !body.U32(e.startFrame) || !body.U32(e.endFrame) || !body.U32(e.playMode) ||
            !body.U32(e.nextGroup) || !body.U32(unused))
            return false;
        e.reversed = e.startFrame > e.endFrame ? 1 : 0;
        return e.objectIndex < objects.size() && (e.playMode != kPlayChain || e.nextGroup < groupCount);
    };
    return LoadChunk(kKubTagANIM, Chunk::Optional, [&](KubCursor& body) {
        if (!ReadCount(body, 4, false, groupCount) || !ReserveList(animGroups, groupCount)) return false;
        for (uint32_t g = 0; g < groupCount; ++g) {
            ANIMGROUP group;
            uint32_t elementCount;
            if (!body.U32(elementCount) || !body.Holds(elementCount, kKubAnimElementSize) ||
                !ReserveList(group.elements, elementCount))
                return false;
            group.groupIndex = int32_t(g);
            group.ended = 1;
            for (uint32_t i = 0; i < elementCount; ++i) {
                ANIMGROUPELEM e;
                if (!readElement(body, e)) return false;
                if (e.playMode == kPlayLoop) group.ended = 0;
                group.elements.push_back(e);
            }
            animGroups.push_back(std::move(group));
        }
        return true;
    });
}
