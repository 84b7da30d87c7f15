// Links between records that only hold once the object kinds are final (after the kind repair): every positional
// record list covers the objects of its kind, and the models that clones, bones, skins and skin weights name are
// models whose vertices the bones' influences stay inside.
#include "Kub.h"

bool CKub::ObjectIsModel(int64_t object) const
{
    return object >= 0 && uint64_t(object) < objects.size() && objects[size_t(object)].kind == KUB_KIND_MODEL;
}

bool CKub::ReferencesAreSound() const
{
    // Record k of each list belongs to the k-th object of its kind.
    uint64_t ofKind[11] = {};
    for (const KUBOBJI& o : objects)
        if (o.kind < 11) ++ofKind[o.kind];
    const struct {
        uint16_t kind;
        size_t records;
    } lists[] = {
        {KUB_KIND_MODEL, meshes.size()},         {KUB_KIND_LIGHT, lights.size()},
        {KUB_KIND_CAMERA, cameras.size()},       {KUB_KIND_CLONE, cloneSources.size()},
        {KUB_KIND_BILLBOARD, billboards.size()}, {KUB_KIND_BONE, bones.size()},
        {KUB_KIND_SKIN, skins.size()},
    };
    for (const auto& list : lists)
        if (list.records < ofKind[list.kind]) return false;

    for (uint32_t source : cloneSources)
        if (!ObjectIsModel(source)) return false;
    for (const KUBSKIN& s : skins)
        if (!ObjectIsModel(s.model)) return false;
    for (const KUBBDAT& w : skinWeights)
        if (!ObjectIsModel(w.model)) return false;
    for (const KUBBONE& b : bones) {
        if (!ObjectIsModel(b.model)) return false;
        const uint32_t vertexCount = meshes[meshOfObject_[b.model]].vertexCount;
        for (uint32_t v : b.influenceVertices)
            if (v >= vertexCount) return false;
    }
    return true;
}
