// Where the selected object stands, how it is turned and scaled, how big it is, and which axes the editors may use:
// the page's getters and setters, and the common step UpdateOffsets that every move, turn and landing goes through.
//
// Sections: helpers | UpdateOffsets | scales and sizes | page getters | page setters | axes and modes

#include "QenPlyr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "KubMath.h"
#include "SceneObject.h"

namespace
{

constexpr float kDegrees = 0.017453292f; // degrees to radians

// ---- Helpers ----

bool Finite(float x, float y, float z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

const KUBDATA* FileOf(const CQenPlyr& p, const kubObject& object)
{
    if (object.fileIndex < 0 || static_cast<size_t>(object.fileIndex) >= p.scene.files.size()) return nullptr;
    return &p.scene.files[static_cast<size_t>(object.fileIndex)];
}

kubObject* WallOf(const CQenPlyr& p, const kubObject& object)
{
    return object.wallParentIndex == -1 ? nullptr : p.objects.FindByIndex(object.wallParentIndex);
}

void RebuildWallOf(CQenPlyr& p, const kubObject& object)
{
    if (kubObject* wall = WallOf(p, object)) p.RebuildWall(wall);
}

// The object n slots after the selection; null when that slot is outside the table or empty.
kubObject* ChildOfSelection(const CQenPlyr& p, int32_t n)
{
    const int32_t slot = p.objects.Find(p.edit.selected);
    if (slot < 0) return nullptr;
    const int64_t target = int64_t(slot) + n;
    if (target < 0 || target >= int64_t(p.objects.Size())) return nullptr;
    return p.objects.FindByIndex(static_cast<int32_t>(target));
}

bool Refused(CQenPlyr& p)
{
    if (!p.edit.urmode) return false;
    p.Fire_OnOPInURMode();
    return true;
}

// The group follows the selection only with group behaviour, outside grouping mode, and not for stackable items.
bool GroupFollows(const CQenPlyr& p, const kubObject& s)
{
    if (!(p.overlay.extraui & 8) || s.groupId == -1 || p.edit.groupingmode) return false;
    const KUBDATA* file = FileOf(p, s);
    return !(file && (file->behavior & 1));
}

void Put3(float* x, float* y, float* z, const _D3DVECTOR& v)
{
    *x = v.x;
    *y = v.y;
    *z = v.z;
}

// Whether two objects are linked copies: furniture in one group loaded from files of the same name, at the same
// index in the file.
bool LinkedCopy(const CQenPlyr& p, const kubObject& object, const kubObject& other)
{
    if (&other == &object || other.deleted || (other.kind != KUB_MODEL && other.kind != KUB_CLONE)) return false;
    if (other.groupId != object.groupId || other.indexInFile != object.indexInFile) return false;
    const KUBDATA* a = FileOf(p, object);
    const KUBDATA* b = FileOf(p, other);
    return a && b && a->fileName == b->fileName;
}

bool IsFurniture(const kubObject& object)
{
    const kubModel* model = CQenPlyr::ModelOf(&object);
    return model && std::strncmp(model->name, "furn_", 5) == 0;
}

} // namespace

kubModel* CQenPlyr::ModelOf(kubObject* object)
{
    if (!object) return nullptr;
    if (object->kind == KUB_MODEL) return static_cast<kubModel*>(object);
    if (object->kind == KUB_CLONE) return static_cast<kubClone*>(object)->source;
    return nullptr;
}

const kubModel* CQenPlyr::ModelOf(const kubObject* object)
{
    return ModelOf(const_cast<kubObject*>(object));
}

// ---- UpdateOffsets ----

void CQenPlyr::UpdateOffsets(const _D3DVECTOR& position, const _D3DVECTOR& rotation, const _D3DVECTOR& scale)
{
    kubObject* s = edit.selected;
    if (!s) return;
    const bool positionSame = IsEqual(position, s->offsetPosition) != 0;
    const bool rotationSame = IsEqual(rotation, s->offsetRotation) != 0;

    if (GroupFollows(*this, *s)) {
        _D3DVECTOR delta, turn{0, 0, 0};
        SubtractVector(delta, position, s->offsetPosition);
        _D3DMATRIX aboutSelection = IDENTITYMATRIX;
        if (!rotationSame) {
            SubtractVector(turn, rotation, s->offsetRotation);
            D3DUtil_SetRotateCenterMatrix(aboutSelection, turn, s->position, kDegrees);
        }
        for (const auto& slot : objects.objects) {
            kubObject* o = slot.get();
            if (!o || o == s || o->groupId != s->groupId) continue;
            _D3DVECTOR newPosition, newRotation = o->offsetRotation;
            if (!rotationSame) {
                AddVector(newRotation, turn);
                TransformCoord(newPosition, o->position, aboutSelection);
                SubtractVector(newPosition, o->GetZeroFramePosition());
                AddVector(newPosition, delta);
                operations.addOffsetCommand(o, 2, o->offsetRotation, newRotation);
            } else {
                AddVector(newPosition, o->offsetPosition, delta);
            }
            if (!(positionSame && rotationSame)) operations.addOffsetCommand(o, 1, o->offsetPosition, newPosition);
            o->UpdateOffset(newPosition, newRotation, o->offsetScale);
        }
    }

    if (!rotationSame) operations.addOffsetCommand(s, 2, s->offsetRotation, rotation);
    if (!positionSame) operations.addOffsetCommand(s, 1, s->offsetPosition, position);
    s->UpdateOffset(position, rotation, scale);
}

// ---- Scales and sizes ----

void CQenPlyr::SetScales(kubObject* object, float sx, float sy, float sz)
{
    if (!object) return;
    const _D3DVECTOR scale{sx, sy, sz};
    const bool linked = IsFurniture(*object) && object->groupId != -1 && (overlay.extraui & 8);
    auto apply = [&](kubObject& o) {
        operations.addOffsetCommand(&o, 3, o.offsetScale, scale);
        o.UpdateOffset(o.offsetPosition, o.offsetRotation, scale);
        RebuildWallOf(*this, o);
    };
    apply(*object);
    if (!linked) return;
    for (const auto& slot : objects.objects)
        if (slot && LinkedCopy(*this, *object, *slot)) apply(*slot);
}

namespace
{

// Size of the object's box in its own frame times its frame-0 scale, in user units.
_D3DVECTOR BaseSize(CQenPlyr& p, kubObject& object)
{
    _D3DVECTOR boxMin{0, 0, 0}, boxMax{0, 0, 0};
    p.GetObjectBox(&object, boxMin, boxMax, 0);
    const _D3DVECTOR zero = object.GetZeroFrameScale();
    return {(boxMax.x - boxMin.x) * zero.x / p.scene.unitScale, (boxMax.y - boxMin.y) * zero.y / p.scene.unitScale,
            (boxMax.z - boxMin.z) * zero.z / p.scene.unitScale};
}

float ScaleFor(float wanted, float base)
{
    // A size from a page that is not a number keeps the axis as a negative one does.
    return !std::isfinite(wanted) || wanted < 0 || base < 0.001f ? 1.0f : wanted / base;
}

} // namespace

void CQenPlyr::SetSizes(kubObject* object, float width, float height, float depth)
{
    if (!object) return;
    const _D3DVECTOR base = BaseSize(*this, *object);
    SetScales(object, ScaleFor(width, base.x), ScaleFor(height, base.y), ScaleFor(depth, base.z));
}

_D3DVECTOR CQenPlyr::GetRealSize()
{
    const _D3DVECTOR base = BaseSize(*this, *edit.selected);
    const _D3DVECTOR& s = edit.selected->offsetScale;
    return {base.x * s.x, base.y * s.y, base.z * s.z};
}

float CQenPlyr::RoundOffRotation(float angle)
{
    // Truncated as a float, so that no angle, however large, meets an integer conversion.
    return std::trunc((angle + 0.005f) * 100.0f) / 100.0f;
}

// ---- Page getters ----

void CQenPlyr::GetObjectPosition(float* x, float* y, float* z)
{
    const kubObject* s = edit.selected;
    if (!s) return;
    _D3DVECTOR at = s->offsetPosition;
    if (kubObject* wall = WallOf(*this, *s)) {
        _D3DMATRIX world;
        GetWorldTransform(world, wall);
        TransformCoord(at, world);
    }
    Put3(x, y, z, {at.x / scene.unitScale, at.y / scene.unitScale, -at.z / scene.unitScale});
}

void CQenPlyr::GetObjectRotation(float* x, float* y, float* z)
{
    const kubObject* s = edit.selected;
    if (!s) return;
    _D3DVECTOR r = s->offsetRotation;
    if (const kubObject* wall = WallOf(*this, *s)) {
        const bool turned = std::fabs(s->offsetRotation.y - 180.0f) < 0.001f;
        r = wall->rotation;
        if (turned) {
            r.y += 180.0f;
            ClampAngle(r.y);
        }
    }
    Put3(x, y, z, r);
}

void CQenPlyr::GetObjectScale(float* x, float* y, float* z)
{
    if (edit.selected) Put3(x, y, z, edit.selected->offsetScale);
}

void CQenPlyr::GetObjectSize(float* x, float* y, float* z)
{
    kubObject* s = edit.selected;
    if (!s) return;
    const kubModel* model = ModelOf(s);
    if (model && model->roomKind == RoomKindWallPanel && model->pointCount >= 2 && model->points) {
        const float u = scene.unitScale;
        Put3(x, y, z, {(model->points[1].x - model->points[0].x) / u, model->height / u, model->thickness / u});
        return;
    }
    Put3(x, y, z, GetRealSize());
}

void CQenPlyr::GetObjectCenter(float* x, float* y, float* z)
{
    kubObject* s = edit.selected;
    if (!s) return;
    _D3DVECTOR boxMin{0, 0, 0}, boxMax{0, 0, 0};
    GetObjectBox(s, boxMin, boxMax, 0);
    const _D3DVECTOR& k = s->offsetScale;
    const float half = 0.5f / scene.unitScale;
    Put3(x, y, z,
         {(boxMin.x + boxMax.x) * k.x * half, (boxMin.y + boxMax.y) * k.y * half, (boxMin.z + boxMax.z) * k.z * half});
}

void CQenPlyr::GetChildObjectRotation(int32_t n, float* x, float* y, float* z)
{
    if (const kubObject* child = ChildOfSelection(*this, n)) Put3(x, y, z, child->offsetRotation);
}

void CQenPlyr::GetChildObjectScale(int32_t n, float* x, float* y, float* z)
{
    if (const kubObject* child = ChildOfSelection(*this, n)) Put3(x, y, z, child->offsetScale);
}

// ---- Page setters ----

void CQenPlyr::SetObjectRotation(float x, float y, float z)
{
    if (Refused(*this) || !Finite(x, y, z)) return;
    _D3DVECTOR r{x, y, z};
    if (nav.inspectionmode) {
        // The scene turns, not an object.
        _D3DMATRIX turn;
        D3DUtil_SetRotateXYZMatrix(turn, r, kDegrees);
        MatrixToQuaternion(view.cameraQuaternion, turn);
        D3DUtil_SetRotateCenterMatrix(camera.cameraObject.localMatrix, r, camera.inspectionCenter, kDegrees);
        draw.redrawRequest = 1;
        return;
    }
    kubObject* s = edit.selected;
    if (!s || s->locked || !(editing.readonlymode & 2)) return;
    if (s->kind == KUB_MODEL && !(static_cast<kubModel*>(s)->roomKind & (RoomKindModel | RoomKindWallPanel))) return;
    if (const kubObject* wall = WallOf(*this, *s)) {
        SubtractVector(r, wall->rotation);
        ClampAngle(r);
    }
    UpdateOffsets(s->offsetPosition, r, s->offsetScale);
    CloseEditStep();
    draw.redrawRequest = 1;
}

void CQenPlyr::SetChildObjectRotation(int32_t n, float x, float y, float z)
{
    if (Refused(*this) || !Finite(x, y, z)) return;
    kubObject* child = ChildOfSelection(*this, n);
    if (!child) return;
    const _D3DVECTOR r{x, y, z};
    operations.addOffsetCommand(child, 2, child->offsetRotation, r);
    CloseEditStep();
    child->UpdateOffset(child->offsetPosition, r, child->offsetScale);
    draw.redrawRequest = 1;
}

void CQenPlyr::SetChildObjectScale(int32_t n, float x, float y, float z)
{
    if (Refused(*this) || !Finite(x, y, z)) return;
    kubObject* child = ChildOfSelection(*this, n);
    if (!child) return;
    auto limit = [](float v) { return std::clamp(std::fabs(v), 0.01f, 100.0f); };
    const _D3DVECTOR s{limit(x), limit(y), limit(z)};
    operations.addOffsetCommand(child, 3, child->offsetScale, s);
    CloseEditStep();
    child->UpdateOffset(child->offsetPosition, child->offsetRotation, s);
    if (kubObject* owner = objects.FindByIndex(child->boxParentIndex))
        GetObjectBox(owner, owner->worldBoxMin, owner->worldBoxMax, 0);
    draw.redrawRequest = 1;
}

// ---- Axes and modes ----

namespace
{

uint8_t AxisMask(int32_t x, int32_t y, int32_t z)
{
    return static_cast<uint8_t>((uint32_t(x) << 2 | uint32_t(y) << 1 | uint32_t(z)) & 0xFF);
}

} // namespace

void CQenPlyr::SetMoveAxis(int32_t x, int32_t y, int32_t z)
{
    editing.moveAxis = AxisMask(x, y, z);
    draw.redrawRequest = 1;
}

void CQenPlyr::SetRotationAxis(int32_t x, int32_t y, int32_t z)
{
    editing.rotationAxis = AxisMask(x, y, z);
}

void CQenPlyr::SetRotationIncrement(float degrees)
{
    if (std::isfinite(degrees)) editing.rotationIncrement = degrees;
}

void CQenPlyr::TranslationMode(int32_t mode)
{
    editing.translationmode = editing.prevTranslationMode = mode;
    if (mode == 0 && edit.selected) {
        operations.addSelObjCommand(&edit.selected, edit.selected, nullptr);
        operations.pushoperation();
        edit.selected = nullptr;
        Fire_OnDeselect();
    }
    draw.redrawRequest = 1;
}
