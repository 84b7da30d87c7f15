// Load steps of the rig chunks: bones (BONE), skins (SKIN) and skin weights (BDAT).
// That their models are models and bone vertices lie inside them is checked once the kinds are final
// (KubReferences.cpp); here every count is held against the chunk body before anything is sized by it.
#include "Kub.h"
#include "KubSteps.h"

// ---- Bones ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadBONE()
{
    return LoadList(kKubTagBONE, Chunk::Optional, kKubBoneFixedSize, Fit::AtLeast, bones,
                    [&](KubCursor& body, KUBBONE& b) {
                        if (!body.U32(b.model) || !body.F32(b.falloff) || !body.F32(b.sizeZ) ||
                            !body.Vector(b.restRotation) || !body.U32(b.rotateX90) || !body.U32(b.influenceCount) ||
                            !body.Holds(b.influenceCount, kKubBoneInfluenceSize) ||
                            !ReserveList(b.influenceOriginal, b.influenceCount) ||
                            !ReserveList(b.influencePositions, b.influenceCount) ||
                            !ReserveList(b.influenceVertices, b.influenceCount))
                            return false;
                        for (uint32_t k = 0; k < b.influenceCount; ++k) {
                            _D3DVECTOR original, position;
                            uint32_t vertex;
                            if (!body.Vector(original) || !body.Vector(position) || !body.U32(vertex)) return false;
                            b.influenceOriginal.push_back(original);
                            b.influencePositions.push_back(position);
                            b.influenceVertices.push_back(vertex);
                        }
                        return true;
                    });
}

// ---- Skins ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadSKIN()
{
    return LoadList(kKubTagSKIN, Chunk::Optional, kKubSkinRecordSize, Fit::AtLeast, skins,
                    [](KubCursor& body, KUBSKIN& s) {
                        if (!body.U32(s.model)) return false;
                        for (uint32_t& value : s.skinValues)
                            if (!body.U32(value)) return false;
                        return true;
                    });
}

// ---- Skin weights --------------------------------------------------------------------------------------------------

// Entries until a model index of -1; a list without its end, records beyond the body or skin slots that name no
// object of the file fail the load.
int32_t CKub::LoadBDAT()
{
    auto isSlot = [&](int32_t slot) { return slot == -1 || (slot >= 0 && uint64_t(slot) < objects.size()); };
    return LoadChunk(kKubTagBDAT, Chunk::Optional, [&](KubCursor& body) {
        for (;;) {
            KUBBDAT entry;
            uint32_t vertexCount;
            if (!body.I32(entry.model)) return false;
            if (entry.model == -1) break;
            if (!body.U32(vertexCount) || !body.Holds(vertexCount, kKubSkinDataSize) || !RoomFor(skinWeights, 1) ||
                !ReserveList(entry.entries, vertexCount))
                return false;
            for (uint32_t v = 0; v < vertexCount; ++v) {
                KUBSKINDATA d;
                for (int32_t& slot : d.skin)
                    if (!body.I32(slot)) return false;
                for (float& weight : d.weight)
                    if (!body.F32(weight)) return false;
                for (int32_t slot : d.skin)
                    if (!isSlot(slot)) return false;
                entry.entries.push_back(d);
            }
            skinWeights.push_back(std::move(entry));
        }
        return true;
    });
}
