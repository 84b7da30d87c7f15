// Skinned models: the skin data clean-up after loading and the skinning pass.
#include "Skin.h"

#include "KubMath.h"
#include "ObjectManager.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace
{

// One skin object's matrices for this pass: every vertex it moves uses the same pair.
struct SkinMatrices {
    _D3DMATRIX position; // inverseBindMatrix x worldMatrix
    _D3DMATRIX normal;   // the transpose of its inverse
};

// The influences gathered for one vertex: indexes into the pass's SkinMatrices and their weights.
struct VertexInfluences {
    uint32_t count = 0;
    uint32_t matrix[3] = {0, 0, 0};
    float weight[3] = {0, 0, 0};
    float sum = 0;
};

_D3DMATRIX InverseTranspose(const _D3DMATRIX& m)
{
    // A singular matrix leaves its adjugate, which still points normals the right way before normalising.
    _D3DMATRIX inverse;
    InvertMatrix(inverse, m);
    _D3DMATRIX out;
    TransposeMatrix(out, inverse);
    return out;
}

// The skin objects of one pass, each looked up and multiplied once.
class SkinCache
{
public:
    explicit SkinCache(const kubObjectManager& table) : table_(table), slotToEntry_(table.Size(), -1) {}

    // Index of the slot's matrices, or -1 when the slot holds no skin object.
    int32_t Lookup(int32_t slot)
    {
        if (slot < 0 || static_cast<uint32_t>(slot) >= slotToEntry_.size()) return -1;
        int32_t& entry = slotToEntry_[static_cast<size_t>(slot)];
        if (entry >= 0) return entry;
        const kubObject* object = table_.FindByIndex(slot);
        if (!object || object->kind != KUB_SKIN) return -1;
        const kubSkin* skin = static_cast<const kubSkin*>(object);
        SkinMatrices m;
        MultiplyMatrix(m.position, skin->inverseBindMatrix, skin->worldMatrix);
        m.normal = InverseTranspose(m.position);
        entry = static_cast<int32_t>(entries_.size());
        entries_.push_back(m);
        return entry;
    }

    const SkinMatrices& operator[](uint32_t i) const { return entries_[i]; }

private:
    const kubObjectManager& table_;
    std::vector<int32_t> slotToEntry_;
    std::vector<SkinMatrices> entries_;
};

void Append(VertexInfluences& v, int32_t entry, float weight)
{
    v.matrix[v.count] = static_cast<uint32_t>(entry);
    v.weight[v.count] = weight;
    ++v.count;
    v.sum += weight;
}

// Step 2 of the pass: s1 and s2 are consulted only along the chain of non-empty slots.
VertexInfluences Gather(const KUBSKINDATA& data, SkinCache& cache)
{
    VertexInfluences v;
    if (data.skin[0] == -1) return v;
    const int32_t e0 = cache.Lookup(data.skin[0]);
    if (e0 >= 0) Append(v, e0, data.weight[0]);
    if (data.skin[1] != -1) {
        const int32_t e1 = cache.Lookup(data.skin[1]);
        if (e1 >= 0) Append(v, e1, data.weight[1]);
        if (data.skin[2] != -1) {
            const int32_t e2 = cache.Lookup(data.skin[2]);
            if (e2 >= 0) Append(v, e2, data.weight[2]);
        }
    }
    return v;
}

using VectorTransform = void (*)(_D3DVECTOR&, const _D3DVECTOR&, const _D3DMATRIX&);

// The weighted sum of p through each influence's matrix (SkinMatrices::*which), the weight left over going
// through the model's own matrix.
_D3DVECTOR Blend(const _D3DVECTOR& p, const VertexInfluences& v, const SkinCache& cache,
                 _D3DMATRIX SkinMatrices::*which, const _D3DMATRIX& modelMatrix, VectorTransform transform)
{
    _D3DVECTOR result{0, 0, 0};
    _D3DVECTOR t;
    for (uint32_t k = 0; k < v.count; ++k) {
        transform(t, p, cache[v.matrix[k]].*which);
        ScaleVector(t, v.weight[k]);
        AddVector(result, t);
    }
    if (v.sum < 1.0f) {
        transform(t, p, modelMatrix);
        ScaleVector(t, 1.0f - v.sum);
        AddVector(result, t);
    }
    return result;
}

_D3DVECTOR SkinPosition(const _D3DVECTOR& p, const VertexInfluences& v, const SkinCache& cache,
                        const _D3DMATRIX& modelWorld)
{
    return Blend(p, v, cache, &SkinMatrices::position, modelWorld, TransformCoord);
}

_D3DVECTOR SkinNormal(const _D3DVECTOR& n, const VertexInfluences& v, const SkinCache& cache,
                      const _D3DMATRIX& modelNormal)
{
    _D3DVECTOR result = Blend(n, v, cache, &SkinMatrices::normal, modelNormal, TransformNormal);
    VectorNormalize(result);
    return result;
}

// Normal of the face whose corner is `corner`, from the skinned positions; false when the face lies outside the
// part's corners or names a vertex the model does not have.
bool FaceNormal(_D3DVECTOR& n, const DISPLAYLIST& list, int32_t corner, const kubModel& model)
{
    if (corner < 0) return false;
    const uint32_t first = static_cast<uint32_t>(corner) / 3 * 3;
    if (first + 2 >= list.cornerCount) return false;
    _D3DVECTOR q[3];
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t vertex = list.corners[first + i].vertex;
        if (vertex >= model.vertexCount) return false;
        q[i] = model.vertices[vertex];
    }
    _D3DVECTOR a, b;
    SubtractVector(a, q[1], q[0]);
    SubtractVector(b, q[2], q[0]);
    CrossProduct(n, a, b);
    VectorNormalize(n);
    return true;
}

void SkinEdgeNormals(kubAttribute& part, const kubModel& model)
{
    if (!part.outlineEdges || !part.edges || !part.edgeFaceNormals) return;
    const DISPLAYLIST& list = *part.displayList;
    for (uint32_t e = 0; e < part.edgeCount; ++e) {
        const EdgeRecord& edge = part.edges[e];
        FaceNormal(part.edgeFaceNormals[e].faceA, list, edge.cornerA, model);
        if (edge.cornerB != -1) FaceNormal(part.edgeFaceNormals[e].faceB, list, edge.cornerB, model);
    }
}

void SkinPartNormals(kubAttribute& part, const kubModel& model, const std::vector<VertexInfluences>& influences,
                     const SkinCache& cache, const _D3DMATRIX& modelNormal)
{
    DISPLAYLIST& list = *part.displayList;
    if (!part.bindNormals) {
        part.bindNormals.reset(new (std::nothrow) _D3DVECTOR[list.cornerCount]);
        if (!part.bindNormals) return;
        for (uint32_t c = 0; c < list.cornerCount; ++c)
            part.bindNormals[c] = list.corners[c].normal;
    }
    for (uint32_t c = 0; c < list.cornerCount; ++c) {
        const uint32_t vertex = list.corners[c].vertex;
        if (vertex >= model.vertexCount) continue;
        list.corners[c].normal = SkinNormal(part.bindNormals[c], influences[vertex], cache, modelNormal);
    }
}

} // namespace

void kubModel::preprocessBoneData()
{
    kubModel& model = *this;
    if (!model.skinData) return;
    for (uint32_t i = 0; i < model.vertexCount; ++i) {
        KUBSKINDATA& d = model.skinData[i];
        if (d.skin[1] == -1) {
            d.skin[1] = d.skin[2];
            d.skin[2] = -1;
            std::swap(d.weight[1], d.weight[2]);
        }
        if (d.skin[0] == -1) {
            d.skin[0] = d.skin[1];
            d.skin[1] = -1;
            std::swap(d.weight[0], d.weight[1]);
        }
        // The chain of filled slots ends at the first empty one.
        int chain = 0;
        while (chain < 3 && d.skin[chain] != -1)
            ++chain;
        float sum = 0;
        for (int k = 0; k < chain; ++k)
            sum += d.weight[k];
        if (sum > 1.0f)
            for (int k = 0; k < chain; ++k)
                d.weight[k] /= sum;
    }
}

void kubModel::transformBoneVertices(const kubObjectManager& table, const _D3DMATRIX& modelWorld)
{
    kubModel& model = *this;
    if (!model.skinned || !model.skinData || !model.vertices) return;
    const uint32_t vertexCount = model.vertexCount;
    if (!model.bindVertices) {
        model.bindVertices.reset(new (std::nothrow) _D3DVECTOR[vertexCount]);
        if (!model.bindVertices) return;
        std::memcpy(model.bindVertices.get(), model.vertices.get(), sizeof(_D3DVECTOR) * vertexCount);
    }

    SkinCache cache(table);
    std::vector<VertexInfluences> influences;
    try {
        influences.resize(vertexCount);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        influences[v] = Gather(model.skinData[v], cache);
        model.vertices[v] = SkinPosition(model.bindVertices[v], influences[v], cache, modelWorld);
    }

    const _D3DMATRIX modelNormal = InverseTranspose(modelWorld);
    for (uint32_t a = 0; a < model.attributeCount; ++a) {
        kubAttribute& part = model.attributes[a];
        if (!part.displayList || !part.displayList->corners) continue;
        SkinEdgeNormals(part, model);
        SkinPartNormals(part, model, influences, cache, modelNormal);
    }
}
