// The page's moves, positions, scales and sizes of the selection. MoveObject keeps the rules of a mouse drag (axes,
// collision, wall snapping, stacking and groups); the setters place values directly, without collision tests. Each
// refuses a locked selection, and only reports "onopinurmode" while undo or redo is being shown.
//
// Sections: helpers | MoveObject | SetObjectPosition | scales and sizes | plan camera

#include "QenPlyr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "InputSteps.h"
#include "KubJson.h"
#include "KubMath.h"
#include "MaterialParts.h"
#include "SceneObject.h"

using input_steps::KeepAxes;
using input_steps::Turned;

namespace
{

// ---- Helpers ----

constexpr float kLeastScale = 0.01f;
constexpr float kMostScale = 100.0f;
constexpr float kLeastExtent = 0.001f; // a box thinner than this along an axis has no size to scale from

bool Finite(float x, float y, float z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// The selection the page may edit, or null: "onopinurmode" in the undo/redo mode; none when locked or deleted.
kubObject* Editable(CQenPlyr& p)
{
    if (p.edit.urmode) {
        p.Fire_OnOPInURMode();
        return nullptr;
    }
    kubObject* s = p.edit.selected;
    return s && !s->locked && !s->deleted ? s : nullptr;
}

// The setters also need transform edits allowed, and a model to be an ordinary one or a wall panel.
kubObject* Settable(CQenPlyr& p)
{
    kubObject* s = Editable(p);
    if (!s || !(p.editing.readonlymode & 2)) return nullptr;
    if (s->kind == KUB_MODEL && !(static_cast<kubModel*>(s)->roomKind & (RoomKindModel | RoomKindWallPanel)))
        return nullptr;
    return s;
}

kubObject* WallOf(CQenPlyr& p, const kubObject& o)
{
    return o.wallParentIndex == -1 ? nullptr : p.objects.FindByIndex(o.wallParentIndex);
}

void RebuildWallOf(CQenPlyr& p, const kubObject& o)
{
    if (kubObject* wall = WallOf(p, o)) p.RebuildWall(wall);
}

bool FileHas(CQenPlyr& p, const kubObject* o, int32_t bit)
{
    const KUBDATA* file = LoadedFileOf(p, o);
    return file && (file->behavior & bit) != 0;
}

_D3DMATRIX WorldOf(CQenPlyr& p, kubObject* o)
{
    _D3DMATRIX m;
    p.GetWorldTransform(m, o);
    return m;
}

float LimitScale(float s)
{
    return std::clamp(std::fabs(s), kLeastScale, kMostScale);
}

} // namespace

// ---- MoveObject ----

namespace
{

// A stackable item over carrying furniture is lifted onto it and joins its group, taking its turn; an item that
// lands on nothing leaves its group. True when it stacked.
bool Stack(CQenPlyr& p, kubObject* s)
{
    int top = -1;
    p.IsInBB(top);
    kubObject* under = p.objects.FindByIndex(top);
    if (top != -1 && under && !FileHas(p, under, 2)) {
        _D3DVECTOR lo{p.drag.moveBox[0], p.drag.moveBox[1], p.drag.moveBox[2]};
        _D3DVECTOR hi{p.drag.moveBox[3], p.drag.moveBox[4], p.drag.moveBox[5]};
        CQenPlyr::TransformBB(lo, hi, WorldOf(p, s));
        _D3DVECTOR underLo = under->boxMin, underHi = under->boxMax;
        CQenPlyr::TransformBB(underLo, underHi, WorldOf(p, under));
        _D3DVECTOR position = s->offsetPosition;
        position.y += underHi.y - lo.y;
        p.UpdateOffsets(position, s->offsetRotation, s->offsetScale);
    }
    kubObject* support = p.Landing();
    if (!support) {
        p.ApplyGroup(s, -1);
        return false;
    }
    if (s->groupId == -1 || s->groupId != support->groupId)
        p.UpdateOffsets(s->offsetPosition, support->offsetRotation, s->offsetScale);
    input_steps::JoinGroupOf(p, s, support);
    return true;
}

} // namespace

void CQenPlyr::MoveObject(float dx, float dy, float dz)
{
    kubObject* s = Editable(*this);
    if (!s || !Finite(dx, dy, dz)) return;
    GetMoveBB();
    drag.dragCollided = !IsInSceneBox() || IsCollide() || IsOutOfWall();
    drag.dragNoCollision = !IsAboveFloor();

    const float u = scene.unitScale;
    _D3DVECTOR d{dx * u, dy * u, -dz * u};
    const _D3DVECTOR oldPosition = s->offsetPosition, oldRotation = s->offsetRotation;
    const int axes = editing.moveAxis;
    if (const kubObject* wall = WallOf(*this, *s)) {
        // The offset of a piece on a wall is in the wall's frame.
        d = Turned(d, wall->offsetRotation, false);
        KeepAxes(d, axes);
    } else if (axes & 8) {
        d = Turned(d, oldRotation, false);
        KeepAxes(d, axes);
        d = Turned(d, oldRotation, true);
    } else {
        KeepAxes(d, axes);
    }
    _D3DVECTOR position = oldPosition;
    AddVector(position, d);
    UpdateOffsets(position, oldRotation, s->offsetScale);

    const bool stacked = FileHas(*this, s, 1) && !camera.cameraMode && !camera.topView && Stack(*this, s);

    edit.hitObject = nullptr;
    edit.hitAttribute = nullptr;
    const bool bad = !IsInSceneBox() || IsCollide() || IsOutOfWall() || IsCollideWall(oldPosition, s->offsetPosition);
    const bool above = IsAboveFloor() != 0;
    if (stacked || ((drag.dragCollided || !bad) && (drag.dragNoCollision || above))) {
        RebuildWallOf(*this, *s);
        drag.dragCollided = bad;
        drag.dragNoCollision = !above;
    } else {
        const int snapped = SnapToWall(oldPosition, oldRotation);
        if (snapped != 2) {
            if (snapped == 0) {
                // The refused piece shows locked for one frame.
                const uint32_t locked = s->locked;
                s->locked = 1;
                DrawHwnd(1, 1, 1);
                s->locked = locked;
            }
            UpdateOffsets(oldPosition, oldRotation, s->offsetScale);
        }
    }
    operations.pushoperation();
    draw.redrawRequest = 1;
}

// ---- SetObjectPosition ----

void CQenPlyr::SetObjectPosition(float x, float y, float z)
{
    kubObject* s = Settable(*this);
    if (!s || !Finite(x, y, z)) return;
    const float u = scene.unitScale;
    _D3DVECTOR position{x * u, y * u, -z * u};
    kubObject* wall = WallOf(*this, *s);
    if (wall) {
        _D3DMATRIX inverse;
        InvertMatrix(inverse, WorldOf(*this, wall));
        TransformCoord(position, inverse);
    }
    UpdateOffsets(position, s->offsetRotation, s->offsetScale);
    if (wall) RebuildWall(wall);
    CloseEditStep();
    draw.redrawRequest = 1;
}

// ---- Scales and sizes ----

namespace
{

// The scale as one undo command, set on the selection alone (its group stays as it is).
void ApplyScale(CQenPlyr& p, kubObject* s, const _D3DVECTOR& scale)
{
    p.operations.addOffsetCommand(s, 3, s->offsetScale, scale);
    p.CloseEditStep();
    s->UpdateOffset(s->offsetPosition, s->offsetRotation, scale);
    RebuildWallOf(p, *s);
    p.LiftPlanCamera();
    p.draw.redrawRequest = 1;
}

// The scale that gives an axis the wanted size; 1 for a negative size or an axis with no extent to scale from.
float ScaleForSize(float wanted, float current)
{
    const bool noExtent = !(current >= kLeastExtent) || !std::isfinite(current);
    return wanted < 0 || noExtent ? 1.0f : LimitScale(wanted / current);
}

} // namespace

void CQenPlyr::SetObjectScale(float sx, float sy, float sz)
{
    kubObject* s = Settable(*this);
    if (!s || !Finite(sx, sy, sz)) return;
    ApplyScale(*this, s, {LimitScale(sx), LimitScale(sy), LimitScale(sz)});
}

void CQenPlyr::SetObjectSize(float width, float height, float depth)
{
    kubObject* s = Settable(*this);
    kubModel* model = ModelOf(s);
    if (!model || !Finite(width, height, depth)) return;
    const float u = scene.unitScale;
    if (model->roomKind == RoomKindWallPanel) {
        if (model->pointCount < 2 || !model->points) return;
        if (width < 0) width = (model->points[1].x - model->points[0].x) * u;
        if (height < 0) height = model->height * u;
        if (depth < 0) depth = model->thickness * u;
        std::string text = "{\"width\":";
        kubjson::AppendNumber(text, width);
        text += ",\"height\":";
        kubjson::AppendNumber(text, height);
        text += ",\"thick\":";
        kubjson::AppendNumber(text, depth);
        text += "}";
        SetWallParameter(model, text.c_str());
        LiftPlanCamera();
        draw.redrawRequest = 1;
        return;
    }
    _D3DVECTOR boxMin{0, 0, 0}, boxMax{0, 0, 0};
    GetObjectBox(s, boxMin, boxMax, 0);
    const _D3DVECTOR zero = s->GetZeroFrameScale();
    const _D3DVECTOR current{(boxMax.x - boxMin.x) * zero.x / u, (boxMax.y - boxMin.y) * zero.y / u,
                             (boxMax.z - boxMin.z) * zero.z / u};
    ApplyScale(*this, s,
               {ScaleForSize(width, current.x), ScaleForSize(height, current.y), ScaleForSize(depth, current.z)});
}

// ---- Plan camera ----

void CQenPlyr::LiftPlanCamera()
{
    // Looking straight down on the plan, something grown through the camera would hide the view.
    if (!camera.cameraMode || !camera.topView) return;
    _D3DVECTOR min, max;
    GetSceneBox(min, max);
    const float top = max.y + 2.0f;
    if (top <= camera.cameraMatrix._42) return;
    camera.cameraMatrix._42 = top;
    camera.cameraPosition.y = top;
    _D3DMATRIX view;
    InvertMatrix(view, camera.cameraMatrix);
    SetViewMatrix(view);
}
