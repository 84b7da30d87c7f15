// Whether the selection may stay where it has just been put: collision with other furniture (boxes first, then
// triangles), the floor and ceiling, the lowest point of the rest of the scene, and the carrying furniture under it.
// Tolerances are absolute, in scene units; touching boxes do not overlap.
//
// Sections: boxes | exact test | what moves with the selection | collision | floor and carrying pieces

#include "QenPlyr.h"

#include "BoxTriangles.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "SceneObject.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{

constexpr float kTolerance = 0.001f;
constexpr float kLevelNormal = 0.01f; // |normal.y| below this: an upright triangle

// ---- Boxes --------------------------------------------------------------------------------------------------------

struct Box {
    _D3DVECTOR lo, hi;
};

bool Overlap(const Box& a, const Box& b)
{
    return a.lo.x - b.hi.x < -kTolerance && a.hi.x - b.lo.x > kTolerance && a.lo.y - b.hi.y < -kTolerance &&
           a.hi.y - b.lo.y > kTolerance && a.lo.z - b.hi.z < -kTolerance && a.hi.z - b.lo.z > kTolerance;
}

Box Through(const _D3DVECTOR& lo, const _D3DVECTOR& hi, const _D3DMATRIX& m)
{
    Box b{lo, hi};
    CQenPlyr::TransformBB(b.lo, b.hi, m);
    return b;
}

Box TriangleBox(const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    Box box{a, a};
    GetMinimumVector(box.lo, b), GetMinimumVector(box.lo, c);
    GetMaximumVector(box.hi, b), GetMaximumVector(box.hi, c);
    return box;
}

// ---- Exact test ---------------------------------------------------------------------------------------------------

// The segment from p to q passes through the triangle.
bool SegmentHits(const _D3DVECTOR& p, const _D3DVECTOR& q, const _D3DVECTOR& a, const _D3DVECTOR& b,
                 const _D3DVECTOR& c)
{
    _D3DVECTOR d;
    SubtractVector(d, q, p);
    const float length = Magnitude(d);
    if (length == 0.0f) return false;
    ScaleVector(d, 1.0f / length);
    float t = 0;
    return intersect_triangle(p, d, a, b, c, t) && t > 0 && t <= length;
}

bool TrianglesMeet(const _D3DVECTOR (&u)[3], const _D3DVECTOR (&v)[3])
{
    for (int k = 0; k < 3; ++k)
        if (SegmentHits(u[k], u[(k + 1) % 3], v[0], v[1], v[2])) return true;
    for (int k = 0; k < 3; ++k)
        if (SegmentHits(v[k], v[(k + 1) % 3], u[0], u[1], u[2])) return true;
    return false;
}

bool FloorPart(const kubAttribute& part)
{
    return std::strncmp(part.name, "floor", 5) == 0 || std::strncmp(part.name, "fl_", 3) == 0;
}

// One mesh triangle against the twelve triangles of the box.
bool MeetsBox(const Box& box, const _D3DVECTOR (&corners)[8], const _D3DVECTOR (&tri)[3])
{
    const Box triBox = TriangleBox(tri[0], tri[1], tri[2]);
    if (!Overlap(triBox, box)) return false;
    for (const auto& t : box_triangles::kTriangles) {
        const _D3DVECTOR face[3] = {corners[t[0]], corners[t[1]], corners[t[2]]};
        if (Overlap(TriangleBox(face[0], face[1], face[2]), triBox) && TrianglesMeet(face, tri)) return true;
    }
    return false;
}

bool PartMeetsBox(const kubModel& model, const kubAttribute& part, const Box& box, const _D3DVECTOR (&corners)[8],
                  const _D3DMATRIX& m, bool skipVertical)
{
    if (!part.displayList) return false;
    const DISPLAYLIST& list = *part.displayList;
    for (uint32_t c = 0; c + 3 <= list.cornerCount; c += 3) {
        _D3DVECTOR tri[3];
        bool inside = true;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t index = list.corners[c + k].vertex;
            inside = inside && index < model.vertexCount;
            if (inside) TransformVector(tri[k], model.vertices[index], m);
        }
        if (!inside) continue;
        if (skipVertical) {
            _D3DVECTOR n;
            GetNormalVector(n, tri[0], tri[1], tri[2]);
            if (std::fabs(n.y) < kLevelNormal) continue;
        }
        if (MeetsBox(box, corners, tri)) return true;
    }
    return false;
}

} // namespace

int CQenPlyr::IsCollideObj(const _D3DVECTOR& boxMin, const _D3DVECTOR& boxMax, kubObject* object,
                           const _D3DMATRIX& matrix, bool exact, bool floorPartsOnly, bool skipVertical)
{
    if (!object) return 0;
    const Box box{boxMin, boxMax};
    if (!Overlap(Through(object->boxMin, object->boxMax, matrix), box)) return 0;
    if (!exact) return 1;
    kubModel* model = ModelOf(object);
    if (!model || !model->vertices) return 0;
    _D3DVECTOR corners[8];
    for (int n = 0; n < 8; ++n)
        corners[n] = box_triangles::Corner(boxMin, boxMax, n);
    for (uint32_t i = 0; i < model->attributeCount; ++i) {
        kubAttribute& part = model->attributes[i];
        if (floorPartsOnly && !FloorPart(part)) continue;
        if (!Overlap(Through(part.boxMin, part.boxMax, matrix), box)) continue;
        if (PartMeetsBox(*model, part, box, corners, matrix, skipVertical)) {
            edit.hitObject = object;
            edit.hitAttribute = &part;
            return 1;
        }
    }
    return 0;
}

int CQenPlyr::IsCollideFloorCeiling(const _D3DVECTOR& boxMin, const _D3DVECTOR& boxMax, const _D3DMATRIX& matrix)
{
    if (!nav.limitmotion || editing.translationmode == 2 || drag.rotateHandleDrag) return 0;
    const Box b = Through(boxMin, boxMax, matrix);
    return b.lo.y - camera.floorHeight < -kTolerance || b.hi.y - camera.ceilingHeight > kTolerance ? 1 : 0;
}

// ---- What moves with the selection --------------------------------------------------------------------------------

namespace
{

const KUBDATA* FileOf(const CQenPlyr& p, const kubObject& object)
{
    if (object.fileIndex < 0 || size_t(object.fileIndex) >= p.scene.files.size()) return nullptr;
    return &p.scene.files[size_t(object.fileIndex)];
}

bool FileHas(const CQenPlyr& p, const kubObject& object, int32_t bit)
{
    const KUBDATA* file = FileOf(p, object);
    return file && (file->behavior & bit);
}

bool ScaledAway(const kubObject& o)
{
    return Magnitude(o.scale) < kTolerance;
}

bool Piece(const kubObject* o)
{
    return o && (o->kind == KUB_MODEL || o->kind == KUB_CLONE);
}

// Stackable items leave their group behind; everything else carries its group.
bool CarriesGroup(const CQenPlyr& p, const kubObject& s)
{
    return !FileHas(p, s, 1) && s.groupId != -1;
}

bool MembersConsulted(const CQenPlyr& p, const kubObject& s)
{
    return s.hasChildren != 0 || CarriesGroup(p, s);
}

bool MovesWith(const CQenPlyr& p, const kubObject& o, const kubObject& s, bool withGroup)
{
    if (&o == &s || !Piece(&o) || o.deleted || ScaledAway(o)) return false;
    if (o.boxParentIndex == int32_t(s.objectIndex)) return true;
    if (!withGroup || !CarriesGroup(p, s)) return false;
    if (o.groupId == s.groupId) return true;
    const kubObject* root = p.objects.FindByIndex(o.boxParentIndex);
    return root && root->groupId == s.groupId;
}

_D3DVECTOR MoveBoxMin(const CQenPlyr& p)
{
    return {p.drag.moveBox[0], p.drag.moveBox[1], p.drag.moveBox[2]};
}

_D3DVECTOR MoveBoxMax(const CQenPlyr& p)
{
    return {p.drag.moveBox[3], p.drag.moveBox[4], p.drag.moveBox[5]};
}

_D3DMATRIX WorldOf(CQenPlyr& p, kubObject* o)
{
    _D3DMATRIX m;
    p.GetWorldTransform(m, o);
    return m;
}

// a's model space into b's.
_D3DMATRIX Between(const _D3DMATRIX& aWorld, const _D3DMATRIX& bWorld)
{
    _D3DMATRIX inverse, m;
    InvertMatrix(inverse, bWorld);
    MultiplyMatrix(m, aWorld, inverse);
    return m;
}

} // namespace

void CQenPlyr::GetMoveBB()
{
    kubObject* s = edit.selected;
    if (!s) return;
    Box box{s->boxMin, s->boxMax};
    if (MembersConsulted(*this, *s)) {
        const kubWorldMatricesHeld held = HoldWorldMatrices();
        const _D3DMATRIX w = WorldOf(*this, s);
        for (const auto& slot : objects.objects) {
            kubObject* o = slot.get();
            if (!o || !MovesWith(*this, *o, *s, !edit.groupingmode)) continue;
            const Box b = Through(o->boxMin, o->boxMax, Between(WorldOf(*this, o), w));
            GetMinimumVector(box.lo, b.lo);
            GetMaximumVector(box.hi, b.hi);
        }
    }
    const float values[6] = {box.lo.x, box.lo.y, box.lo.z, box.hi.x, box.hi.y, box.hi.z};
    std::memcpy(drag.moveBox, values, sizeof values);
}

// ---- Collision ----------------------------------------------------------------------------------------------------

namespace
{

// The floor and the ceiling hold the move box, else the selection's own box and each member's.
bool LeavesRoomHeight(CQenPlyr& p, kubObject& s, const _D3DMATRIX& w, bool consulted)
{
    if (!p.IsCollideFloorCeiling(MoveBoxMin(p), MoveBoxMax(p), w)) return false;
    if (p.IsCollideFloorCeiling(s.boxMin, s.boxMax, w)) return true;
    if (!consulted) return false;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (o && MovesWith(p, *o, s, true) && p.IsCollideFloorCeiling(o->boxMin, o->boxMax, WorldOf(p, o)))
            return true;
    }
    return false;
}

bool MembersMeet(CQenPlyr& p, kubObject& s, kubObject& other, const _D3DMATRIX& otherWorld)
{
    for (const auto& slot : p.objects.objects) {
        kubObject* c = slot.get();
        if (c && MovesWith(p, *c, s, true) &&
            p.IsCollideObj(c->boxMin, c->boxMax, &other, Between(otherWorld, WorldOf(p, c)), true, false, false))
            return true;
    }
    return false;
}

} // namespace

int CQenPlyr::IsCollide()
{
    kubObject* s = edit.selected;
    if (!s || !s->collision || drag.dragDetached) return 0;
    const kubWorldMatricesHeld held = HoldWorldMatrices();
    const _D3DMATRIX w = WorldOf(*this, s);
    const bool consulted = MembersConsulted(*this, *s);
    if (LeavesRoomHeight(*this, *s, w, consulted)) return 1;
    const bool turning = editing.translationmode == 2 || drag.rotateHandleDrag;
    _D3DMATRIX inverse;
    InvertMatrix(inverse, w);
    const _D3DVECTOR moveMin = MoveBoxMin(*this), moveMax = MoveBoxMax(*this);
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!Piece(o) || o == s || o->deleted || ScaledAway(*o) || (turning && IsWallGroup(o))) continue;
        if (consulted && MovesWith(*this, *o, *s, true)) continue;
        const _D3DMATRIX otherWorld = WorldOf(*this, o);
        _D3DMATRIX m;
        MultiplyMatrix(m, otherWorld, inverse);
        if (!IsCollideObj(moveMin, moveMax, o, m, false, false, false)) continue;
        if (IsCollideObj(s->boxMin, s->boxMax, o, m, true, false, false)) return 1;
        if (consulted && MembersMeet(*this, *s, *o, otherWorld)) return 1;
    }
    return 0;
}

int CQenPlyr::IsWallGroup(const kubObject* object) const
{
    const kubModel* model = ModelOf(object);
    if (!model) return 0;
    switch (model->roomKind) {
    case RoomKindMadori:
    case RoomKindWall:
    case RoomKindFloor:
    case RoomKindCeiling:
    case RoomKindWallPanel:
        return 1;
    default:
        return 0;
    }
}

// ---- Floor and carrying pieces ------------------------------------------------------------------------------------

void CQenPlyr::GetDeselectedBox(_D3DVECTOR& boxMin, _D3DVECTOR& boxMax)
{
    boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    const kubObject* s = edit.selected;
    const kubWorldMatricesHeld held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->deleted || o == s || ScaledAway(*o)) continue;
        if (!Piece(o) && o->kind != KUB_BILLBOARD) continue;
        if (s) {
            if (o->boxParentIndex == int32_t(s->objectIndex)) continue;
            const kubObject* root = objects.FindByIndex(o->boxParentIndex);
            if (s->groupId != -1 && (o->groupId == s->groupId || (root && root->groupId == s->groupId))) continue;
        }
        Box b{o->boxMin, o->boxMax};
        if (o->kind == KUB_BILLBOARD) {
            const float half = 50.0f * scene.unitScale;
            b = {{-half, -half, 0}, {half, half, 0}};
        }
        b = Through(b.lo, b.hi, WorldOf(*this, o));
        GetMinimumVector(boxMin, b.lo);
        GetMaximumVector(boxMax, b.hi);
    }
}

int CQenPlyr::IsAboveFloor()
{
    kubObject* s = edit.selected;
    if (!editing.moveabovefloor || !s) return 1;
    const Box moved = Through(MoveBoxMin(*this), MoveBoxMax(*this), WorldOf(*this, s));
    _D3DVECTOR restMin, restMax;
    GetDeselectedBox(restMin, restMax);
    return moved.lo.y - restMin.y < -kTolerance ? 0 : 1;
}

namespace
{

// Furniture that carries others: a model file whose name begins with "furn_" and whose pieces are not themselves
// stackable.
bool CarryingFile(const KUBDATA& file)
{
    return file.kind == 1 && !(file.behavior & 1) && GetFileNameString(file.fileName).compare(0, 5, "furn_") == 0;
}

} // namespace

int CQenPlyr::IsInBB(int& top)
{
    top = -1;
    int answer = -1;
    kubObject* s = edit.selected;
    if (!s) return answer;
    const kubWorldMatricesHeld held = HoldWorldMatrices();
    const _D3DMATRIX w = WorldOf(*this, s);
    float footprintBest = -FLT_MAX, overlapBest = -FLT_MAX;
    for (size_t f = 0; f < scene.files.size(); ++f) {
        const KUBDATA& file = scene.files[f];
        if (int32_t(f) == s->fileIndex || !CarryingFile(file)) continue;
        const int64_t end = int64_t(file.firstObject) + file.objectCount;
        for (int64_t slot = std::max<int64_t>(file.firstObject, 0); slot < end && slot < objects.Size(); ++slot) {
            kubObject* o = objects.objects[size_t(slot)].get();
            if (!o || o->kind != KUB_MODEL || o->deleted) continue;
            const _D3DMATRIX ow = WorldOf(*this, o);
            if (IsScaleToZero(ow)) continue;
            const Box b = Through(MoveBoxMin(*this), MoveBoxMax(*this), Between(w, ow));
            const Box a{o->boxMin, o->boxMax};
            if (!(a.lo.x - b.hi.x <= kTolerance && a.hi.x - b.lo.x >= -kTolerance && a.lo.z - b.hi.z <= kTolerance &&
                  a.hi.z - b.lo.z >= -kTolerance))
                continue;
            const kubObject* root = objects.FindByIndex(o->boxParentIndex);
            if ((root ? root : o)->offsetPosition.y > 100.0f) continue;
            const Box world = Through(a.lo, a.hi, ow);
            const float ceiling = camera.ceilingHeight;
            if (!(world.lo.y <= 0.5f * ceiling || world.hi.y <= 0.9f * ceiling)) continue;
            if (world.hi.y > footprintBest) {
                top = int(o->objectIndex);
                footprintBest = world.hi.y;
            }
            if (a.lo.y - b.hi.y <= kTolerance && a.hi.y - b.lo.y >= -kTolerance && world.hi.y > overlapBest) {
                answer = int(o->objectIndex);
                overlapBest = world.hi.y;
            }
        }
    }
    return answer;
}

// ---- Landing ------------------------------------------------------------------------------------------------------

namespace
{

constexpr float kSlab = 0.01f;    // half the height of the slab that feels for a surface
constexpr float kFinestStep = 0.1f; // the search stops below this step

struct Search {
    _D3DMATRIX turn; // keeps the selection's box tight: its own x axis along the world's
    Box box;         // the move box through world x turn
    kubObject* support = nullptr;
};

// Whether the object can hold the selection up, and with which parts.
bool Supports(const kubModel& model, int32_t slot, bool& floorPartsOnly)
{
    if (model.roomKind & RoomKindModel) {
        floorPartsOnly = slot == 0;
        return true;
    }
    if (model.roomKind & RoomKindMadori) {
        floorPartsOnly = true;
        return true;
    }
    floorPartsOnly = false;
    return (model.roomKind & RoomKindFloor) != 0;
}

bool SlabHits(CQenPlyr& p, kubObject& s, Search& search, float bottom, float top)
{
    const _D3DVECTOR lo{search.box.lo.x, bottom, search.box.lo.z}, hi{search.box.hi.x, top, search.box.hi.z};
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o == &s || o->deleted || ScaledAway(*o)) continue;
        if (s.hasChildren && o->boxParentIndex == int32_t(s.objectIndex)) continue;
        const kubModel* model = CQenPlyr::ModelOf(o);
        bool floorOnly = false;
        if (!Piece(o) || !model || !Supports(*model, int32_t(o->objectIndex), floorOnly)) continue;
        _D3DMATRIX m;
        MultiplyMatrix(m, WorldOf(p, o), search.turn);
        if (p.IsCollideObj(lo, hi, o, m, true, floorOnly, FileHas(p, *o, 2))) {
            search.support = o;
            return true;
        }
    }
    return false;
}

// The furniture the selection rests on: the support's root when that is a "furn_" piece.
kubObject* FurnitureOf(const CQenPlyr& p, kubObject* support)
{
    if (!support) return nullptr;
    kubObject* root = support->boxParentIndex == -1 ? support : p.objects.FindByIndex(support->boxParentIndex);
    const kubModel* model = Piece(root) ? CQenPlyr::ModelOf(root) : nullptr;
    return model && std::strncmp(model->name, "furn_", 5) == 0 ? root : nullptr;
}

} // namespace

kubObject* CQenPlyr::Landing()
{
    kubObject* s = edit.selected;
    if (!s) return nullptr;
    Search search;
    float bottom = 0;
    {
        const kubWorldMatricesHeld held = HoldWorldMatrices();
        const _D3DMATRIX w = WorldOf(*this, s);
        _D3DVECTOR a = MoveBoxMin(*this), b{drag.moveBox[3], drag.moveBox[1], drag.moveBox[2]}, heading;
        TransformVector(a, w);
        TransformVector(b, w);
        GetRotationAngle(heading, a, b);
        D3DUtil_SetRotateYMatrix(search.turn, (heading.y - 90.0f) * 0.017453292f);
        _D3DMATRIX turned;
        MultiplyMatrix(turned, w, search.turn);
        search.box = Through(MoveBoxMin(*this), MoveBoxMax(*this), turned);
        _D3DVECTOR restMin, restMax;
        GetDeselectedBox(restMin, restMax);
        const float floor = restMin.y;
        bottom = search.box.lo.y;
        const float top = bottom + kSlab;
        float step = bottom - floor;
        // Already resting on something: it stays where it is.
        if (SlabHits(*this, *s, search, bottom - kSlab, top)) return FurnitureOf(*this, search.support);
        while (step >= kFinestStep && bottom - floor > kTolerance) {
            if (SlabHits(*this, *s, search, bottom - step, top))
                step /= 2;
            else
                bottom -= step;
        }
    }
    const float lift = s->offsetPosition.y - search.box.lo.y;
    UpdateOffsets({s->offsetPosition.x, lift + bottom, s->offsetPosition.z}, s->offsetRotation, s->offsetScale);
    return FurnitureOf(*this, search.support);
}
