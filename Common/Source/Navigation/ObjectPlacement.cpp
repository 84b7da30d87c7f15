// Placing the objects of a file just appended, as the add request that asked for it left the pending placement:
// swapped for the selection, hung on a wall, set down at a given place, or set down ahead of the camera at the
// farthest distance up to the default where it touches no other furniture. The placed piece becomes the selection.
//
// Sections: the file's objects | the camera | the search ahead of the camera | placing | MoveToCamera

#include "QenPlyr.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "CameraSteps.h"
#include "KubMath.h"
#include "SceneObject.h"

namespace
{

// Distances ahead of the camera in user units: the default, and where the search for the camera's clearance starts.
constexpr float kDefaultDistance = 150.0f;
constexpr float kFirstClearance = 10.0f;
// The clearance search takes one unit per step; past this many steps it gives up and the default distance alone
// is tried (a forward direction that never carries the piece clear of the camera would search for ever).
constexpr int kMostClearanceSteps = 1000;
// Pieces scaled below this are left out of the file's box.
constexpr float kNoScale = 0.001f;

struct Box {
    _D3DVECTOR lo{FLT_MAX, FLT_MAX, FLT_MAX};
    _D3DVECTOR hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
};

bool IsPiece(const kubObject* o)
{
    return o && (o->kind == KUB_MODEL || o->kind == KUB_CLONE);
}

Box Moved(const Box& box, const _D3DVECTOR& by)
{
    return {{box.lo.x + by.x, box.lo.y + by.y, box.lo.z + by.z}, {box.hi.x + by.x, box.hi.y + by.y, box.hi.z + by.z}};
}

bool Overlap(const Box& a, const Box& b)
{
    return a.lo.x < b.hi.x && a.hi.x > b.lo.x && a.lo.y < b.hi.y && a.hi.y > b.lo.y && a.lo.z < b.hi.z &&
           a.hi.z > b.lo.z;
}

// ---- The file's objects ----

// The models and clones of the file just appended, in object order.
std::vector<kubObject*> FilePieces(CQenPlyr& p, const KUBDATA& file)
{
    std::vector<kubObject*> pieces;
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = std::max<int64_t>(file.firstObject, 0); slot < end && slot < p.objects.Size(); ++slot)
        if (kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(slot)); IsPiece(o)) pieces.push_back(o);
    return pieces;
}

// Marks the file's pieces deleted, so that the search passes over them, and answers their world box.
Box HideAndBox(CQenPlyr& p, const std::vector<kubObject*>& pieces)
{
    Box box;
    for (kubObject* o : pieces) {
        o->deleted = 1;
        if (Magnitude(o->scale) < kNoScale) continue;
        _D3DMATRIX world;
        p.GetWorldTransform(world, o);
        _D3DVECTOR lo = o->boxMin, hi = o->boxMax;
        CQenPlyr::TransformBB(lo, hi, world);
        GetMinimumVector(box.lo, lo);
        GetMaximumVector(box.hi, hi);
    }
    return box;
}

// ---- The camera ----

struct Camera {
    _D3DVECTOR at, forward; // forward normalised
};

// The perspective camera: the one the user walks with, also while a plan camera mode is shown.
Camera PerspectiveCamera(const CQenPlyr& p)
{
    const _D3DMATRIX& m = p.camera.cameraMode == 0 ? p.camera.cameraMatrix : p.camera.savedCameraMatrix;
    Camera c{camera_steps::Row(m, 3), camera_steps::Row(m, 2)};
    if (Magnitude(c.forward) > 0) Normalize(c.forward);
    return c;
}

// The heading of the forward direction in degrees, 0 to 360.
float Heading(const _D3DVECTOR& forward)
{
    float heading = std::atan2(forward.x, forward.z) * -180.0f / 3.14159265f;
    if (heading < 0) heading += 360;
    if (heading >= 360) heading -= 360;
    return heading + 0.0f; // straight ahead is 0, not -0
}

// ---- The search ahead of the camera ----

// Another piece the new one must not touch: its world matrix and box, taken once for the whole search.
struct Obstacle {
    kubObject* object;
    _D3DMATRIX world;
    Box box;
};

std::vector<Obstacle> Obstacles(CQenPlyr& p, int32_t ownFile)
{
    std::vector<Obstacle> obstacles;
    const auto held = p.HoldWorldMatrices();
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!IsPiece(o) || o->deleted || o->fileIndex == ownFile) continue;
        Obstacle obstacle{o, {}, {}};
        p.GetWorldTransform(obstacle.world, o);
        obstacle.box.lo = o->boxMin, obstacle.box.hi = o->boxMax;
        CQenPlyr::TransformBB(obstacle.box.lo, obstacle.box.hi, obstacle.world);
        obstacles.push_back(obstacle);
    }
    return obstacles;
}

class AheadSearch
{
public:
    AheadSearch(CQenPlyr& player, const Box& fileBox, const Camera& camera, float baseHeight)
        : p(player), box(fileBox), eye(camera),
          base(baseHeight), centre{(fileBox.lo.x + fileBox.hi.x) / 2, (fileBox.lo.y + fileBox.hi.y) / 2,
                                   (fileBox.lo.z + fileBox.hi.z) / 2}
    {
    }

    // The offset that moves the file's box d user units ahead of the camera, standing at the base height.
    _D3DVECTOR Offset(float d) const
    {
        const float reach = d * p.scene.unitScale;
        return {eye.at.x + eye.forward.x * reach - centre.x, base - centre.y,
                eye.at.z + eye.forward.z * reach - centre.z};
    }

    // The first distance from kFirstClearance on at which the piece lies clear of the camera's cube on some axis;
    // the default distance when none is found within kMostClearanceSteps.
    float Clearance(float radius) const
    {
        for (int step = 0; step <= kMostClearanceSteps; ++step) {
            const float d = kFirstClearance + float(step);
            const Box at = Moved(box, Offset(d));
            const bool clear = at.lo.x > eye.at.x + radius || at.hi.x < eye.at.x - radius ||
                               at.lo.y > eye.at.y + radius || at.hi.y < eye.at.y - radius ||
                               at.lo.z > eye.at.z + radius || at.hi.z < eye.at.z - radius;
            if (clear) return d;
        }
        return kDefaultDistance;
    }

    // The farthest distance from largest down to smallest at which the piece touches no obstacle; smallest when it
    // touches one at every distance.
    float FreeDistance(float largest, float smallest)
    {
        const std::vector<Obstacle> obstacles = Obstacles(p, p.scene.currentFileId);
        for (float d = largest; d >= smallest; d -= 1) {
            if (!Collides(obstacles, Moved(box, Offset(d)))) return d;
        }
        return smallest;
    }

private:
    bool Collides(const std::vector<Obstacle>& obstacles, const Box& at)
    {
        for (const Obstacle& o : obstacles)
            if (Overlap(o.box, at) && p.IsCollideObj(at.lo, at.hi, o.object, o.world, true, false, false)) return true;
        return false;
    }

    CQenPlyr& p;
    Box box;
    Camera eye;
    float base;
    _D3DVECTOR centre;
};

// ---- Placing ----

struct Pose {
    _D3DVECTOR position{0, 0, 0};
    _D3DVECTOR rotation{0, 0, 0};
};

// At the pending position, lifted so that a file reaching below its origin stands on the floor found there.
Pose AtPosition(CQenPlyr& p, const Box& box, const Camera& eye)
{
    const _D3DVECTOR& at = p.placement.placementPosition;
    p.GetFloorCeiling({at.x, eye.at.y, at.z});
    const float lift = box.lo.y < 0 ? -box.lo.y : 0.0f;
    return {{at.x, lift + p.camera.floorHeight + at.y, at.z}, p.placement.placementRotation};
}

// Ahead of the camera: at the pending distance, or by the search for a free place.
Pose AheadOfCamera(CQenPlyr& p, const Box& box, const Camera& eye)
{
    p.GetFloorCeiling(eye.at);
    const float centreY = (box.lo.y + box.hi.y) / 2;
    const float base = centreY + p.camera.floorHeight - (p.editing.putonfloor ? box.lo.y : 0.0f);
    AheadSearch search(p, box, eye, base);
    float d;
    if (p.placement.placeAhead) {
        d = std::trunc(p.placement.placementPosition.z);
    } else {
        const float smallest =
            p.editing.floorspace < 0 ? search.Clearance(camera_steps::CameraRadius(p.renderer)) : kDefaultDistance;
        d = smallest > kDefaultDistance ? smallest : search.FreeDistance(kDefaultDistance, smallest);
    }
    return {search.Offset(d), {0, Heading(eye.forward), 0}};
}

bool IsFurnitureModel(const kubObject& o)
{
    const kubModel* model = CQenPlyr::ModelOf(&o);
    return model && model->pickable && !o.locked && std::strncmp(model->name, "furn_", 5) == 0;
}

// Gives the file's top-level and pickable pieces the pose, shows the rest again; answers the first piece placed.
kubObject* PlacePieces(CQenPlyr& p, const std::vector<kubObject*>& pieces, const Pose& pose)
{
    kubObject* first = nullptr;
    const int32_t group = p.placement.placementGroup;
    for (kubObject* o : pieces) {
        o->deleted = 0;
        const kubModel* model = CQenPlyr::ModelOf(o);
        if (o->parentIndex != -1 && !(model && model->pickable)) continue;
        o->offsetPosition = pose.position;
        o->offsetRotation = pose.rotation;
        o->offsetScale = p.placement.placementScale;
        p.CalcZeroFrame(o);
        if (!first) first = o;
        if (group != -1 && IsFurnitureModel(*o)) o->groupId = group;
    }
    return first;
}

void PlaceFile(CQenPlyr& p)
{
    const int32_t id = p.scene.currentFileId;
    if (id < 0 || static_cast<size_t>(id) >= p.scene.files.size()) return;
    p.SizeToScale();
    const std::vector<kubObject*> pieces = FilePieces(p, p.scene.files[static_cast<size_t>(id)]);
    const Box box = HideAndBox(p, pieces);
    const Camera eye = PerspectiveCamera(p);
    const bool ahead = p.placement.placeDefault || p.placement.placeAhead;
    // A file with nothing to box (no pieces, or all scaled away) is only shown again where it stands.
    const bool boxed = box.lo.x <= box.hi.x;
    const Pose pose = !boxed ? Pose{} : ahead ? AheadOfCamera(p, box, eye) : AtPosition(p, box, eye);
    kubObject* piece = boxed ? PlacePieces(p, pieces, pose) : nullptr;
    for (kubObject* o : pieces)
        o->deleted = 0;
    if (!piece) return;

    if (p.editing.readonlymode & 1) {
        p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, piece);
        p.edit.selected = piece;
    }
    if (p.placement.placementPending) {
        p.SearchAndAttachToWall(piece);
        if (piece->wallParentIndex != -1) p.RebuildWall(p.objects.FindByIndex(piece->wallParentIndex));
    }
}

} // namespace

// ---- MoveToCamera ----

void CQenPlyr::MoveToCamera()
{
    // A merged document places its own furniture.
    if (load.addingWithPlacement) return;
    if (placement.placementReplaceMode) {
        SwapObject();
        placement.ResetPending();
        return;
    }
    if (placement.attachWall != -1) return AttachToWall();
    if (placement.placementWall != -1) {
        // A wall number from the page that names no wall leaves the piece at its pending place.
        if (IsWallSlot(placement.placementWall)) return AttachToWall2();
        placement.placementWall = -1;
    }
    if (placement.placeDefault || placement.placementPending || placement.placeAhead) PlaceFile(*this);
    placement.ResetPending();
}
