// World matrices of objects and the boxes of objects and of the scene.
// Sections: world matrices, box transform, object boxes, scene boxes, bounding sphere.
#include "QenPlyr.h"

#include "KubMath.h"

#include <cfloat>
#include <cmath>

namespace
{

constexpr uint32_t kModelOrClone = KUB_MODEL | KUB_CLONE;
// Objects scaled below this length are left out of boxes and the bounding sphere.
constexpr float kNoScale = 0.001f;

void EmptyBox(_D3DVECTOR& min, _D3DVECTOR& max)
{
    SetVector(min, FLT_MAX);
    SetVector(max, -FLT_MAX);
}

void GrowBox(_D3DVECTOR& min, _D3DVECTOR& max, const _D3DVECTOR& otherMin, const _D3DVECTOR& otherMax)
{
    GetMinimumVector(min, otherMin);
    GetMaximumVector(max, otherMax);
}

// Grows (min, max) by the box (lo, hi) transformed by m.
void GrowByTransformed(_D3DVECTOR& min, _D3DVECTOR& max, _D3DVECTOR lo, _D3DVECTOR hi, const _D3DMATRIX& m)
{
    CQenPlyr::TransformBB(lo, hi, m);
    GrowBox(min, max, lo, hi);
}

// The matrix over every world matrix: the inspection rotation in inspection mode.
const _D3DMATRIX* InspectionTurn(const CQenPlyr& p)
{
    return p.nav.inspectionmode ? &p.camera.cameraObject.localMatrix : nullptr;
}

// T(-centre): the start of every world matrix.
_D3DMATRIX CentreOffset(const kubObject* o)
{
    _D3DMATRIX m;
    D3DXMatrixTranslation(&m, -o->centre.x, -o->centre.y, -o->centre.z);
    return m;
}

bool IsModelOrClone(const kubObject* o)
{
    return o && (o->kind & kModelOrClone) != 0;
}

// The model whose mesh an object draws: the model itself, a clone's source, else null.
const kubModel* MeshOf(const kubObject* o)
{
    if (!o) return nullptr;
    if (o->kind == KUB_MODEL) return static_cast<const kubModel*>(o);
    if (o->kind == KUB_CLONE) return static_cast<const kubClone*>(o)->source;
    return nullptr;
}

} // namespace

// ---- World matrices -----------------------------------------------------------------------------------------------

void CQenPlyr::GetWorldTransform(_D3DMATRIX& out, kubObject* object)
{
    if (!object) {
        out = IDENTITYMATRIX;
        return;
    }
    const _D3DMATRIX* held = objects.worldMatrices.World(object);
    object->worldMatrix = held ? *held : WalkWorldMatrix(objects, *object, InspectionTurn(*this));
    out = object->worldMatrix;
}

kubWorldMatricesHeld CQenPlyr::HoldWorldMatrices()
{
    return kubWorldMatricesHeld(objects.worldMatrices, objects, InspectionTurn(*this));
}

void CQenPlyr::GetTransformNoAnim(_D3DMATRIX& out, const kubObject* object) const
{
    if (!object) {
        out = IDENTITYMATRIX;
        return;
    }
    _D3DVECTOR position = object->offsetPosition;
    _D3DVECTOR rotation = object->offsetRotation;
    _D3DVECTOR scale = object->offsetScale;
    if (!object->positionTrack.Empty()) {
        position.x += object->positionTrack.Value(0, 0);
        position.y += object->positionTrack.Value(0, 1);
        position.z += object->positionTrack.Value(0, 2);
    }
    if (!object->rotationTrack.Empty()) {
        rotation.x += object->rotationTrack.Value(0, 0);
        rotation.y += object->rotationTrack.Value(0, 1);
        rotation.z += object->rotationTrack.Value(0, 2);
    }
    if (!object->scaleTrack.Empty()) MultVector(scale, object->animScale);
    object->ComputeTransform(position, rotation, scale, out);
}

void CQenPlyr::GetWorldTransformNoAnim(_D3DMATRIX& out, const kubObject* object) const
{
    if (!object) {
        out = IDENTITYMATRIX;
        return;
    }
    _D3DMATRIX m = CentreOffset(object);
    _D3DMATRIX own;
    GetTransformNoAnim(own, object);
    MultiplyMatrix(m, own);
    const kubObject* top = object;
    for (uint32_t steps = objects.Size(); steps > 0; --steps) {
        const kubObject* parent = objects.FindByIndex(top->parentIndex);
        if (!parent) break;
        GetTransformNoAnim(own, parent);
        MultiplyMatrix(m, own);
        top = parent;
    }
    if (const kubObject* wall = objects.FindByIndex(top->wallParentIndex)) MultiplyMatrix(m, wall->localMatrix);
    out = m;
}

// ---- Box transform ------------------------------------------------------------------------------------------------

void CQenPlyr::TransformBB(_D3DVECTOR& min, _D3DVECTOR& max, _D3DMATRIX matrix)
{
    const _D3DVECTOR lo = min, hi = max;
    // A coordinate of a transformed point is a sum of one term per axis, so its least and greatest over the eight
    // corners take each term's own least and greatest, added in the same order: the same numbers for a third of the
    // work. Anything not finite goes the long way, where the comparisons decide as they always have.
    const float ends[2][3] = {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
    float least[3], most[3];
    bool finite = true;
    for (int j = 0; j < 3; ++j) {
        float l = 0, h = 0;
        for (int i = 0; i < 3; ++i) {
            const float a = ends[0][i] * matrix.m[i][j], b = ends[1][i] * matrix.m[i][j];
            const float termLo = b < a ? b : a, termHi = a < b ? b : a;
            l = i == 0 ? termLo : l + termLo;
            h = i == 0 ? termHi : h + termHi;
        }
        least[j] = l + matrix.m[3][j];
        most[j] = h + matrix.m[3][j];
        finite = finite && std::isfinite(least[j]) && std::isfinite(most[j]);
    }
    if (finite) {
        min = {least[0], least[1], least[2]};
        max = {most[0], most[1], most[2]};
        return;
    }
    EmptyBox(min, max);
    for (int corner = 0; corner < 8; ++corner) {
        const _D3DVECTOR p{(corner & 1) ? hi.x : lo.x, (corner & 4) ? hi.y : lo.y, (corner & 2) ? hi.z : lo.z};
        _D3DVECTOR q;
        TransformVector(q, p, matrix);
        GrowBox(min, max, q, q);
    }
}

// ---- Object boxes -------------------------------------------------------------------------------------------------

void CQenPlyr::GetObjectBox(kubObject* object, _D3DVECTOR& min, _D3DVECTOR& max, int inWorld)
{
    if (!object) return;
    // A file holding an "openspace" model is boxed in its un-animated pose.
    const bool openSpace = object->fileIndex >= 0 && size_t(object->fileIndex) < scene.files.size() &&
                           scene.files[object->fileIndex].openSpace != 0;
    auto worldOf = [&](kubObject* o, _D3DMATRIX& m) {
        if (openSpace)
            GetWorldTransformNoAnim(m, o);
        else
            GetWorldTransform(m, o);
    };

    _D3DMATRIX world, inverse = IDENTITYMATRIX;
    worldOf(object, world);
    min = object->boxMin;
    max = object->boxMax;
    if (inWorld)
        TransformBB(min, max, world);
    else
        InvertMatrix(inverse, world);
    if (!object->hasChildren) return;

    if (object->placeholder) EmptyBox(min, max);
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || o->deleted || o->placeholder) continue;
        if (o->boxParentIndex != int32_t(object->objectIndex) || Magnitude(o->scale) < kNoScale) continue;
        _D3DMATRIX m;
        worldOf(o, m);
        if (!inWorld) MultiplyMatrix(m, inverse);
        GrowByTransformed(min, max, o->boxMin, o->boxMax, m);
    }
}

void CQenPlyr::RecalcBoundingBox(int fileIndex)
{
    if (fileIndex < 0 || size_t(fileIndex) >= scene.files.size()) return;
    const KUBDATA& file = scene.files[fileIndex];
    if (file.firstObject < 0 || file.objectCount <= 0) return;
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    const auto held = HoldWorldMatrices();
    for (int64_t slot = file.firstObject; slot < end && slot < int64_t(objects.Size()); ++slot) {
        kubObject* o = objects.FindByIndex(int32_t(slot));
        if (!IsModelOrClone(o) || o->deleted || !o->visible || o->parentIndex != -1) continue;
        GetObjectBox(o, o->worldBoxMin, o->worldBoxMax, 0);
    }
}

// ---- Scene boxes --------------------------------------------------------------------------------------------------

namespace
{

// The billboards' quads, (-50, -50, 0) .. (50, 50, 0) in user units, grown into the box.
void GrowByBillboards(CQenPlyr& player, _D3DVECTOR& min, _D3DVECTOR& max)
{
    const float half = 50.0f * player.scene.unitScale;
    for (const auto& slot : player.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->kind != KUB_BILLBOARD) continue;
        _D3DMATRIX m;
        player.GetWorldTransform(m, o);
        GrowByTransformed(min, max, _D3DVECTOR{-half, -half, 0.0f}, _D3DVECTOR{half, half, 0.0f}, m);
    }
}

} // namespace

void CQenPlyr::GetSceneBox(_D3DVECTOR& min, _D3DVECTOR& max)
{
    EmptyBox(min, max);
    const auto held = HoldWorldMatrices();
    // Slots are walked directly, not with the table's one cursor, so a caller's iteration is left alone.
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || o->deleted || !(Magnitude(o->scale) > kNoScale)) continue;
        _D3DMATRIX m;
        GetWorldTransform(m, o);
        GrowByTransformed(min, max, o->boxMin, o->boxMax, m);
    }
    GrowByBillboards(*this, min, max);
}

void CQenPlyr::GetSubstanceBox(_D3DVECTOR& min, _D3DVECTOR& max)
{
    EmptyBox(min, max);
    const auto held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        const kubModel* mesh = MeshOf(o);
        if (!mesh) continue;
        _D3DMATRIX m;
        GetWorldTransform(m, o);
        for (uint32_t i = 0; mesh->attributes && i < mesh->attributeCount; ++i) {
            const kubAttribute& part = mesh->attributes[i];
            if (IsScenery(&part)) continue;
            GrowByTransformed(min, max, part.boxMin, part.boxMax, m);
        }
    }
    GrowByBillboards(*this, min, max);
}

void CQenPlyr::GetRoomBox(_D3DVECTOR& min, _D3DVECTOR& max)
{
    EmptyBox(min, max);
    const auto held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!o) continue;
        if (o->fileIndex != 0) break;
        if (o->deleted) continue;
        _D3DMATRIX m;
        GetWorldTransform(m, o);
        GrowByTransformed(min, max, o->boxMin, o->boxMax, m);
    }
}

void CQenPlyr::ScriptGetSceneBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ)
{
    _D3DVECTOR min, max;
    GetSceneBox(min, max);
    const float s = scene.unitScale;
    // The page sees z negated, so the minimum and maximum of z swap.
    if (minX) *minX = min.x / s;
    if (minY) *minY = min.y / s;
    if (minZ) *minZ = -max.z / s;
    if (maxX) *maxX = max.x / s;
    if (maxY) *maxY = max.y / s;
    if (maxZ) *maxZ = -min.z / s;
}

// ---- Bounding sphere ----------------------------------------------------------------------------------------------

float CQenPlyr::GetSphereRadius(const _D3DVECTOR& centre)
{
    float radius = 0.0f;
    const auto held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        const kubModel* mesh = MeshOf(o);
        if (!mesh || o->deleted || Magnitude(o->scale) < kNoScale || !mesh->vertices) continue;
        _D3DMATRIX m;
        GetWorldTransform(m, o);
        for (uint32_t i = 0; i < mesh->vertexCount; ++i) {
            _D3DVECTOR p, d;
            TransformVector(p, mesh->vertices[i], m);
            SubtractVector(d, p, centre);
            radius = std::fmax(radius, Magnitude(d));
        }
    }
    return radius;
}
