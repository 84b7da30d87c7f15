// Fixtures on walls: windows, doors and the like hang on a room wall. The fixture takes the wall as its wall parent,
// keeps its pose in the wall's frame and loses its collision; the caller or the operation rebuilds the wall so that
// its opening follows. SearchAndAttachToWall finds the wall a placed fixture stands in; AttachToWall and
// AttachToWall2 hang the file just appended on a wall chosen beforehand; SizeToScale turns a pending size into a
// scale.
//
// Sections: fixture names | walls | the search | attaching a file just appended | sizes

#include "QenPlyr.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "KubMath.h"
#include "PathUtil.h"
#include "SceneObject.h"

namespace
{

// ---- Fixture names ----

// File names of windows, doors and closets, tested in this order and with case.
constexpr const char* kFixturePrefixes[] = {"wnd_",  "wnds_", "wndi_", "wnd1_", "wnd2_", "wnd3_",   "wnd4_",
                                            "win1_", "win2_", "win3_", "win4_", "door_", "closet_", "fusuma_"};

// How far from a wall's centre plane a fixture may stand, in user units, and how closely its direction must follow
// the wall's.
constexpr float kSearchDistance = 20.0f;
constexpr float kAlongWall = 0.001f;

bool IsFixtureFile(const std::string& fileName)
{
    const std::string name = GetFileNameString(fileName);
    for (const char* prefix : kFixturePrefixes)
        if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
    return false;
}

const KUBDATA* FileOf(const CQenPlyr& p, const kubObject& object)
{
    if (object.fileIndex < 0 || static_cast<size_t>(object.fileIndex) >= p.scene.files.size()) return nullptr;
    return &p.scene.files[static_cast<size_t>(object.fileIndex)];
}

// ---- Walls ----

// The room-wall model in a slot, or that of a clone standing for one; null for anything else.
kubModel* RoomWallIn(CQenPlyr& p, uint32_t slot)
{
    kubModel* model = CQenPlyr::ModelOf(p.objects.FindByIndex(static_cast<int32_t>(slot)));
    return model && model->roomKind == RoomKindWall ? model : nullptr;
}

// The fixture's wall-local place when it runs along the wall within the search distance and the wall's length.
struct WallPlace {
    bool found = false;
    bool reversed = false;
    _D3DVECTOR position{0, 0, 0}; // user units
};

WallPlace PlaceOnWall(const CQenPlyr& p, const _D3DMATRIX& w, const kubSegment& segment, const _D3DVECTOR& direction,
                      const _D3DVECTOR& position)
{
    WallPlace place;
    // The direction into the wall's frame by the transpose of its matrix.
    _D3DVECTOR along{direction.x * w._11 + direction.y * w._12 + direction.z * w._13,
                     direction.x * w._21 + direction.y * w._22 + direction.z * w._23,
                     direction.x * w._31 + direction.y * w._32 + direction.z * w._33};
    if (Magnitude(along) == 0) return place;
    Normalize(along);
    if (along.x < 0) {
        along.x = -along.x;
        place.reversed = true;
    }
    if (std::fabs(along.x - 1) > kAlongWall) return place;
    _D3DMATRIX inverse;
    InvertMatrix(inverse, w);
    _D3DVECTOR local;
    TransformCoord(local, position, inverse);
    if (p.plan.madoriConverted) local.z += segment.thickness / 2;
    const float unit = p.scene.unitScale;
    if (!(std::fabs(local.z / unit) < kSearchDistance)) return place;
    const float x = local.x / unit;
    if (!(x >= -0.5f * segment.length && x <= 0.5f * segment.length)) return place;
    place.found = true;
    place.position = {x, local.y / unit, 0};
    return place;
}

} // namespace

bool CQenPlyr::IsWallSlot(int32_t slot) const
{
    const kubObject* object = objects.FindByIndex(slot);
    if (!object || object->kind != KUB_MODEL) return false;
    const uint32_t roomKind = static_cast<const kubModel*>(object)->roomKind;
    if (roomKind == RoomKindWallPanel) return true;
    return roomKind == RoomKindWall && static_cast<size_t>(slot) < plan.planSegments.size();
}

// ---- The search ----

void CQenPlyr::SearchAndAttachToWall(kubObject* object)
{
    if (!object || object->parentIndex != -1) return;
    const KUBDATA* file = FileOf(*this, *object);
    if (!file || !IsFixtureFile(file->fileName)) return;

    _D3DMATRIX world;
    GetWorldTransform(world, object);
    _D3DVECTOR direction{world._11, 0, world._13};
    if (Magnitude(direction) == 0) return; // standing on its side: it runs along no wall
    Normalize(direction);
    const _D3DVECTOR position{world._41, world._42, world._43};

    for (uint32_t slot = 0; slot < objects.Size() && slot < plan.planSegments.size(); ++slot) {
        kubModel* wall = RoomWallIn(*this, slot);
        if (!wall) continue;
        _D3DMATRIX wallWorld;
        GetWorldTransform(wallWorld, wall);
        const WallPlace place = PlaceOnWall(*this, wallWorld, plan.planSegments[slot], direction, position);
        if (!place.found) continue;
        object->offsetPosition = place.position;
        object->offsetRotation = {0, place.reversed ? 180.0f : 0.0f, 0};
        CalcZeroFrame(object);
        object->wallParentIndex = static_cast<int32_t>(slot);
        object->collision = 0;
        return;
    }
}

// ---- Attaching a file just appended ----

namespace
{

kubObject* RootOfCurrentFile(CQenPlyr& p)
{
    const int32_t id = p.scene.currentFileId;
    if (id < 0 || static_cast<size_t>(id) >= p.scene.files.size()) return nullptr;
    return p.objects.FindByIndex(p.scene.files[static_cast<size_t>(id)].rootObject);
}

// The root takes the pending pose in the wall's frame, hangs on the wall and becomes the selection.
void HangOnWall(CQenPlyr& p, kubObject& root, int32_t wall, bool withScale)
{
    const PlacementState& pending = p.placement;
    root.offsetPosition = pending.placementPosition;
    root.offsetRotation = pending.placementRotation;
    if (withScale) root.offsetScale = pending.placementScale;
    p.CalcZeroFrame(&root);
    root.collision = 0;
    root.wallParentIndex = wall;
    p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, &root);
    p.edit.selected = &root;
}

} // namespace

void CQenPlyr::AttachToWall()
{
    if (placement.attachWall == -1) return;
    const int32_t slot = placement.attachWall;
    // The wall was chosen when the file was asked for: it must still be a room wall now that the file is in.
    kubObject* wall = objects.FindByIndex(slot);
    kubObject* root = RootOfCurrentFile(*this);
    if (wall && !wall->deleted && RoomWallIn(*this, static_cast<uint32_t>(slot)) && root) {
        HangOnWall(*this, *root, slot, false);
        RebuildWall(wall);
    }
    placement.ResetPending();
}

void CQenPlyr::AttachToWall2()
{
    if (placement.placementWall == -1) return;
    const int32_t slot = placement.placementWall;
    kubObject* root = RootOfCurrentFile(*this);
    if (IsWallSlot(slot) && root) {
        SizeToScale();
        HangOnWall(*this, *root, slot, true);
        RebuildWall(objects.FindByIndex(slot));
    }
    placement.ResetPending();
}

// ---- Sizes ----

namespace
{

// Below this a box has no extent along an axis: no size can be asked of it there.
constexpr float kLeastExtent = 0.001f;

} // namespace

void CQenPlyr::SizeToScale()
{
    const _D3DVECTOR wanted = placement.placementSize;
    if (!(wanted.x >= 0 && wanted.y >= 0 && wanted.z >= 0)) return;
    kubObject* root = RootOfCurrentFile(*this);
    if (!root) return;
    _D3DVECTOR boxMin = root->boxMin, boxMax = root->boxMax;
    GetObjectBox(root, boxMin, boxMax, 0);
    const _D3DVECTOR zero = root->GetZeroFrameScale();
    const float unit = scene.unitScale;
    const float size[3] = {(boxMax.x - boxMin.x) * zero.x / unit, (boxMax.y - boxMin.y) * zero.y / unit,
                           (boxMax.z - boxMin.z) * zero.z / unit};
    const float want[3] = {wanted.x, wanted.y, wanted.z};
    float scale[3];
    for (size_t axis = 0; axis < std::size(scale); ++axis)
        scale[axis] =
            std::fabs(size[axis]) < kLeastExtent || !std::isfinite(size[axis]) ? 1.0f : want[axis] / size[axis];
    placement.placementScale = {scale[0], scale[1], scale[2]};
}
