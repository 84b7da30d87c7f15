// Skinned models: the skin data clean-up after loading and the skinning pass.
// The pass is one loop over the vertices (positions, and one blended normal matrix per vertex) and one loop over
// the corners of each part (that matrix applied to the bind normal, then normalised); the math is written out
// here so that the inner loops make no calls.
#include "Skin.h"

#include "KubMath.h"
#include "ObjectManager.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <new>
#include <utility>
#include <vector>

namespace
{

// Four floats in one register: a matrix row, or x, y, z and w of a transformed point. The compilers' vector
// extension keeps the sums in the same order as the scalar code, so results match it bit for bit.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 Splat(float s)
{
    return Float4{s, s, s, s};
}

inline Float4 Row(const _D3DMATRIX& m, int i)
{
    return Float4{m.m[i][0], m.m[i][1], m.m[i][2], m.m[i][3]};
}

// The upper-left 3 x 3 of a matrix, the part that acts on normals, by rows (fourth lane unused).
struct NormalMatrix {
    Float4 row[3];
};

// One skin object's matrices for this pass: every vertex it moves uses the same pair.
struct SkinMatrices {
    Float4 position[4];  // inverseBindMatrix x worldMatrix, by rows
    NormalMatrix normal; // the transpose of its inverse
};

// The influences gathered for one vertex: the pass's SkinMatrices and their weights.
struct VertexInfluences {
    uint32_t count = 0;
    const SkinMatrices* matrix[3] = {nullptr, nullptr, nullptr};
    float weight[3] = {0, 0, 0};
    float sum = 0;
};

NormalMatrix InverseTranspose(const _D3DMATRIX& m)
{
    // A singular matrix leaves its adjugate, which still points normals the right way before normalising.
    _D3DMATRIX inverse;
    InvertMatrix(inverse, m);
    return {{Float4{inverse._11, inverse._21, inverse._31, 0}, Float4{inverse._12, inverse._22, inverse._32, 0},
             Float4{inverse._13, inverse._23, inverse._33, 0}}};
}

SkinMatrices MakeSkinMatrices(const _D3DMATRIX& m)
{
    SkinMatrices out;
    for (int i = 0; i < 4; ++i)
        out.position[i] = Row(m, i);
    out.normal = InverseTranspose(m);
    return out;
}

// The skin objects of one pass, each looked up and multiplied once. Entries never move once made (a deque), so
// the slots and the vertices may point at them.
class SkinCache
{
public:
    explicit SkinCache(const kubObjectManager& table) : table_(table), slots_(table.Size(), nullptr) {}

    // The slot's matrices, or null when the slot holds no skin object.
    const SkinMatrices* Lookup(int32_t slot)
    {
        if (slot < 0 || static_cast<uint32_t>(slot) >= slots_.size()) return nullptr;
        const SkinMatrices*& cached = slots_[static_cast<size_t>(slot)];
        if (!cached) cached = Make(slot);
        return cached == &notASkin_ ? nullptr : cached;
    }

private:
    const SkinMatrices* Make(int32_t slot)
    {
        const kubObject* object = table_.FindByIndex(slot);
        if (!object || object->kind != KUB_SKIN) return &notASkin_;
        const kubSkin* skin = static_cast<const kubSkin*>(object);
        _D3DMATRIX m;
        MultiplyMatrix(m, skin->inverseBindMatrix, skin->worldMatrix);
        entries_.push_back(MakeSkinMatrices(m));
        return &entries_.back();
    }

    const kubObjectManager& table_;
    std::vector<const SkinMatrices*> slots_; // null until looked up
    std::deque<SkinMatrices> entries_;
    SkinMatrices notASkin_{}; // marks a slot looked up and found without a skin
};

inline void Append(VertexInfluences& v, const SkinMatrices* m, float weight)
{
    v.matrix[v.count] = m;
    v.weight[v.count] = weight;
    ++v.count;
    v.sum += weight;
}

// s1 and s2 are consulted only along the chain of non-empty slots.
inline VertexInfluences Gather(const KUBSKINDATA& data, SkinCache& cache)
{
    VertexInfluences v;
    if (data.skin[0] == -1) return v;
    if (const SkinMatrices* m = cache.Lookup(data.skin[0])) Append(v, m, data.weight[0]);
    if (data.skin[1] != -1) {
        if (const SkinMatrices* m = cache.Lookup(data.skin[1])) Append(v, m, data.weight[1]);
        if (data.skin[2] != -1)
            if (const SkinMatrices* m = cache.Lookup(data.skin[2])) Append(v, m, data.weight[2]);
    }
    return v;
}

// result += TransformCoord(p, rows) x weight; the division by w is left out where w is 1, which it is for
// every affine matrix.
inline void AddWeightedCoord(Float4& result, const Float4& x, const Float4& y, const Float4& z, const Float4* rows,
                             float weight)
{
    Float4 t = x * rows[0] + y * rows[1] + z * rows[2] + rows[3];
    if (t[3] != 1.0f) t /= Splat(t[3]);
    result += t * Splat(weight);
}

// The weighted sum of p through each influence's matrix, the weight left over going through the model's own
// matrix (a NaN sum leaves the model nothing).
inline _D3DVECTOR SkinPosition(const _D3DVECTOR& p, const VertexInfluences& v, const Float4* modelWorld)
{
    const Float4 x = Splat(p.x), y = Splat(p.y), z = Splat(p.z);
    Float4 result = Splat(0);
    for (uint32_t k = 0; k < v.count; ++k)
        AddWeightedCoord(result, x, y, z, v.matrix[k]->position, v.weight[k]);
    if (v.sum < 1.0f) AddWeightedCoord(result, x, y, z, modelWorld, 1.0f - v.sum);
    return {result[0], result[1], result[2]};
}

inline void AddWeighted(NormalMatrix& out, const NormalMatrix& m, float weight)
{
    const Float4 w = Splat(weight);
    out.row[0] += m.row[0] * w;
    out.row[1] += m.row[1] * w;
    out.row[2] += m.row[2] * w;
}

// The same blend for normals, made once per vertex on the matrices rather than once per corner on the normals.
inline NormalMatrix BlendNormalMatrix(const VertexInfluences& v, const NormalMatrix& modelNormal)
{
    NormalMatrix out{{Splat(0), Splat(0), Splat(0)}};
    for (uint32_t k = 0; k < v.count; ++k)
        AddWeighted(out, v.matrix[k]->normal, v.weight[k]);
    if (v.sum < 1.0f) AddWeighted(out, modelNormal, 1.0f - v.sum);
    return out;
}

// normalise(n x m); a zero result stays zero.
inline _D3DVECTOR TransformAndNormalize(const _D3DVECTOR& n, const NormalMatrix& m)
{
    Float4 r = Splat(n.x) * m.row[0] + Splat(n.y) * m.row[1] + Splat(n.z) * m.row[2];
    const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (length != 0.0f) r /= Splat(length);
    return {r[0], r[1], r[2]};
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

void SkinPartNormals(kubAttribute& part, const kubModel& model, const NormalMatrix* vertexNormalMatrices)
{
    DISPLAYLIST& list = *part.displayList;
    if (!part.bindNormals) {
        part.bindNormals.reset(new _D3DVECTOR[list.cornerCount]);
        for (uint32_t c = 0; c < list.cornerCount; ++c)
            part.bindNormals[c] = list.corners[c].normal;
    }
    const _D3DVECTOR* bind = part.bindNormals.get();
    INDEX* corners = list.corners.get();
    const uint32_t vertexCount = model.vertexCount, cornerCount = list.cornerCount;
    for (uint32_t c = 0; c < cornerCount; ++c) {
        const uint32_t vertex = corners[c].vertex;
        if (vertex >= vertexCount) continue;
        corners[c].normal = TransformAndNormalize(bind[c], vertexNormalMatrices[vertex]);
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

namespace
{

void SkinPass(kubModel& model, const kubObjectManager& table, const _D3DMATRIX& modelWorld)
{
    if (!model.skinned || !model.skinData || !model.vertices) return;
    const uint32_t vertexCount = model.vertexCount;
    if (!model.bindVertices) {
        std::unique_ptr<_D3DVECTOR[]> bindVertices(new _D3DVECTOR[vertexCount]);
        std::memcpy(bindVertices.get(), model.vertices.get(), sizeof(_D3DVECTOR) * vertexCount);
        model.bindVertices = std::move(bindVertices);
    }

    const std::unique_ptr<NormalMatrix[]> normalMatrices(new NormalMatrix[vertexCount]);
    const SkinMatrices own = MakeSkinMatrices(modelWorld); // for the weight left to the model
    const _D3DVECTOR* bind = model.bindVertices.get();
    _D3DVECTOR* vertices = model.vertices.get();
    const KUBSKINDATA* skinData = model.skinData.get();
    SkinCache cache(table);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const VertexInfluences influences = Gather(skinData[v], cache);
        vertices[v] = SkinPosition(bind[v], influences, own.position);
        normalMatrices[v] = BlendNormalMatrix(influences, own.normal);
    }

    for (uint32_t a = 0; a < model.attributeCount; ++a) {
        kubAttribute& part = model.attributes[a];
        if (!part.displayList || !part.displayList->corners) continue;
        SkinEdgeNormals(part, model);
        SkinPartNormals(part, model, normalMatrices.get());
    }
}

} // namespace

void kubModel::transformBoneVertices(const kubObjectManager& table, const _D3DMATRIX& modelWorld)
{
    // A pass that runs out of memory stops where it is: the model keeps what was already skinned, and the next
    // pass starts again from the bind pose.
    try {
        SkinPass(*this, table, modelWorld);
    } catch (const std::bad_alloc&) {
    }
}
