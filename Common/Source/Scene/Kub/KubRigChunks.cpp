// Load steps of the rig chunks: bones (BONE), skins (SKIN) and skin weights (BDAT).
// That their models are models and bone vertices lie inside them is checked once the kinds are final
// (KubReferences.cpp); here every count is held against the chunk body before anything is sized by it.
#include "Kub.h"
#include "KubChunkBody.h"

// ---- Bones ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadBONE()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagBONE, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t n;
    if (found == Lookup::PastEnd || !ReadCount(body, kKubBoneFixedSize, false, n) || !SizeList(bones, n))
        return KUB_FAILED;
    for (KUBBONE& b : bones) {
        if (!body.U32(b.model) || !body.F32(b.falloff) || !body.F32(b.sizeZ) || !body.Vector(b.restRotation) ||
            !body.U32(b.rotateX90) || !body.U32(b.influenceCount) ||
            !body.Holds(b.influenceCount, kKubBoneInfluenceSize) || !SizeList(b.influenceOriginal, b.influenceCount) ||
            !SizeList(b.influencePositions, b.influenceCount) || !SizeList(b.influenceVertices, b.influenceCount))
            return KUB_FAILED;
        for (uint32_t k = 0; k < b.influenceCount; ++k)
            if (!body.Vector(b.influenceOriginal[k]) || !body.Vector(b.influencePositions[k]) ||
                !body.U32(b.influenceVertices[k]))
                return KUB_FAILED;
    }
    return KUB_OK;
}

// ---- Skins ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadSKIN()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagSKIN, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t n;
    if (found == Lookup::PastEnd || !ReadCount(body, kKubSkinRecordSize, false, n) || !SizeList(skins, n))
        return KUB_FAILED;
    for (KUBSKIN& s : skins) {
        body.U32(s.model);
        for (uint32_t& value : s.skinValues)
            body.U32(value);
    }
    return KUB_OK;
}

// ---- Skin weights --------------------------------------------------------------------------------------------------

// Entries until a model index of -1; a list without its end, records beyond the body or skin slots that name no
// object of the file fail the load.
int32_t CKub::LoadBDAT()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagBDAT, body);
    if (found == Lookup::Absent) return KUB_OK;
    if (found == Lookup::PastEnd) return KUB_FAILED;
    for (;;) {
        int32_t model;
        if (!body.I32(model)) return KUB_FAILED;
        if (model == -1) break;
        uint32_t vertexCount;
        KUBBDAT entry;
        if (!body.U32(vertexCount) || !body.Holds(vertexCount, kKubSkinDataSize) || !RoomFor(skinWeights, 1) ||
            !SizeList(entry.entries, vertexCount))
            return KUB_FAILED;
        entry.model = model;
        for (KUBSKINDATA& d : entry.entries) {
            for (int32_t& slot : d.skin)
                body.I32(slot);
            for (float& weight : d.weight)
                body.F32(weight);
            for (int32_t slot : d.skin)
                if (slot != -1 && (slot < 0 || uint64_t(slot) >= objects.size())) return KUB_FAILED;
        }
        skinWeights.push_back(std::move(entry));
    }
    return KUB_OK;
}
