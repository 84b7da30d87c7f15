// What the floor, ceiling and wall queries share: the mesh an object shows and a face's corners in world space.
#pragma once

#include "KubMath.h"
#include "SceneObject.h"

namespace floor_queries
{

// The model whose mesh the object shows: a model itself, a clone's source; null for other kinds.
inline kubModel* MeshOf(kubObject* o)
{
    if (!o) return nullptr;
    if (o->kind == KUB_MODEL) return static_cast<kubModel*>(o);
    if (o->kind == KUB_CLONE) return static_cast<kubClone*>(o)->source;
    return nullptr;
}

// The three corners of face f of a part, carried by world; false when a corner names no vertex of the model.
inline bool FaceCorners(const kubModel& model, const DISPLAYLIST& list, uint32_t f, const _D3DMATRIX& world,
                        _D3DVECTOR corner[3])
{
    for (int k = 0; k < 3; ++k) {
        const uint32_t v = list.corners[3 * f + uint32_t(k)].vertex;
        if (v >= model.vertexCount) return false;
        TransformVector(corner[k], model.vertices[v], world);
    }
    return true;
}

} // namespace floor_queries
