// Dragging and turning the selection with the left mouse button, and spinning a piece with the right one. A drag
// is one undo step: the press drops the step being built, every accepted move records offset commands into it, the
// release closes it. A selection that goes (deleted, or the scene cleared) while the button is held ends the drag
// without moving anything.
//
// Sections: helpers | press | one step: where the mouse points | one step: the pose | one step: carrying and
// collision | 3-D mouse points | release | right-button spin

#include "QenPlyr.h"

#include "KubMath.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "CocoaBridge.h"
#include "InputSteps.h"

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

constexpr float kDegrees = 0.017453292f;
constexpr float kSnapTolerance = 5.0f;  // degrees from a right angle that a turn is pulled onto it
constexpr float kSmallestStep = 0.001f; // a turning step at most this small steps nothing

using input_steps::PerspectiveView;
using input_steps::KeepAxes;
using input_steps::PlanView;
using input_steps::Turned;

bool RoomWall(const kubObject& o)
{
    return o.kind == KUB_MODEL && static_cast<const kubModel&>(o).roomKind == RoomKindWall;
}

// The file's behaviour bit (1 stackable item, 2 carries items); false for an object of no loaded file.
bool FileHas(const CQenPlyr& p, const kubObject* o, int32_t bit)
{
    if (!o || o->fileIndex < 0 || size_t(o->fileIndex) >= p.scene.files.size()) return false;
    return (p.scene.files[size_t(o->fileIndex)].behavior & bit) != 0;
}

// The selection still in the scene, or null.
kubObject* Dragged(const CQenPlyr& p)
{
    kubObject* s = p.edit.selected;
    return s && !s->deleted ? s : nullptr;
}

// The modifier keys held: 1 shift, 2 control, 4 option.
int ModifierKeys()
{
    const uint32_t flags = CocGetCurrentKeyModifiers();
    return ((flags & 0x20000) ? 1 : 0) | ((flags & 0x40000) ? 2 : 0) | ((flags & 0x80000) ? 4 : 0);
}

_D3DMATRIX WorldOf(CQenPlyr& p, kubObject* o)
{
    _D3DMATRIX m;
    p.GetWorldTransform(m, o);
    return m;
}

void ReadProjection(const CQenPlyr& p, _D3DMATRIX& projection, int viewport[4])
{
    // OpenGL keeps its matrices column by column, which is the row-vector layout.
    glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
    viewport[0] = viewport[1] = viewport[2] = viewport[3] = 0;
    if (p.renderer) p.renderer->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
}

// A step of at most the smallest size leaves the angle as it is.
float StepDown(float angle, float step)
{
    if (!(std::fabs(step) > kSmallestStep)) return angle;
    return step * std::floor(angle / step);
}

} // namespace

// ---- Press --------------------------------------------------------------------------------------------------------

namespace
{

// The pick of an ordinary press: false when the press ends here (a part selected by keyword, or nothing to drag).
bool PickForDrag(CQenPlyr& p, int x, int y)
{
    p.PickAttribute(x, y);
    if (PlanView(p) && !p.edit.groupingmode && input_steps::SelectPickedPartByKeyword(p)) return false;
    p.PickBoundingBox(x, y);
    if (p.GetPickableObject()) return true;
    if (p.edit.groupingmode) {
        p.edit.groupingmode = 0;
        p.Fire_OnGroupingModeEnd();
    } else if (p.edit.selected) {
        p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, nullptr);
        p.operations.pushoperation();
        p.edit.selected = nullptr;
        p.Fire_OnDeselect();
    }
    return false;
}

// In the click mode a press on another piece (or on a selected room wall) deselects later, unless a double click
// comes first.
bool DefersToClickMode(CQenPlyr& p)
{
    if (!p.editing.clickmodechange || !PerspectiveView(p) || p.edit.groupingmode) return false;
    kubObject* picked = p.GetPickableObject();
    const kubObject* s = p.edit.selected;
    const bool sameGroup = s && picked && (p.overlay.extraui & 8) && s->groupId != -1 && picked->groupId == s->groupId;
    if (!(s && RoomWall(*s)) && (picked == s || sameGroup)) return false;
    p.input.pressTime = p.GetTicks();
    CopyToSlot(p.host.pendingAction, sizeof p.host.pendingAction, "DeselSngClick3D");
    return true;
}

// Selects the picked piece; false when grouping mode keeps the selection and the piece is not in its group.
bool SelectPicked(CQenPlyr& p)
{
    kubObject* picked = p.edit.pick.object ? p.edit.pick.object : p.edit.selected;
    kubObject* s = p.edit.selected;
    if (!picked || picked == s) return true;
    if (p.edit.groupingmode) return s && s->groupId != -1 && picked->groupId == s->groupId;
    p.operations.addSelObjCommand(&p.edit.selected, s, picked);
    p.edit.selected = picked;
    return true;
}

// Where the move starts: in collision or below the floor, it may go on being so.
void RecordStartState(CQenPlyr& p)
{
    p.GetMoveBB();
    p.drag.dragCollided = !p.IsInSceneBox() || p.IsCollide() || p.IsOutOfWall();
    p.drag.dragNoCollision = !p.IsAboveFloor();
}

bool HandleDrag(const CQenPlyr& p)
{
    return p.drag.moveHandleDrag || p.drag.rotateHandleDrag;
}

bool Stacks(const CQenPlyr& p, const kubObject& s)
{
    return FileHas(p, &s, 1) && PerspectiveView(p) && !HandleDrag(p);
}

} // namespace

void CQenPlyr::TransStart(int x, int y)
{
    if (!drag.dragging) {
        if (!PickForDrag(*this, x, y)) return;
    } else if (edit.pick.object) {
        edit.selected = edit.pick.object;
    }
    if (DefersToClickMode(*this)) return;
    operations.cleanupoperation();
    if (!(editing.readonlymode & 1) || !SelectPicked(*this)) return;
    kubObject* s = Dragged(*this);
    if (!s) return;

    drag.dragging = 1;
    drag.dragRotation = s->offsetRotation;
    const _D3DMATRIX& eye = camera.cameraMode ? camera.savedCameraMatrix : camera.cameraMatrix;
    GetFloorCeiling({eye._41, eye._42, eye._43});
    SetCapture();
    const std::string text = ClickText(*s);
    RecordStartState(*this);
    if (Stacks(*this, *s)) {
        int top = -1;
        IsInBB(top);
        if (top != -1 && FileHas(*this, objects.FindByIndex(top), 2)) drag.stackTarget = top;
    }
    Fire_OnClick(text.c_str());
}

// ---- One step: where the mouse points -----------------------------------------------------------------------------

namespace
{

struct StepPoints {
    _D3DVECTOR last, now; // 3-D points under the last and the current mouse position
    int axes = 0;
};

// In the walk-through modes above 3 a piece moves on the floor, or only up and down while it is being lifted.
int AllowedAxes(const CQenPlyr& p)
{
    int axes = p.editing.moveAxis;
    if (p.nav.walkthroughmode > 3) {
        if (p.drag.moveHandleDrag || p.drag.dragDetached)
            axes = (axes & ~7) | 2;
        else
            axes &= ~2;
    }
    return axes;
}

// The two window points unprojected at the depth of the selection's centre; a horizontal move unprojects them in
// a view turned up by the camera's pitch, so that the mouse's up and down become forward and back.
void ScreenPlanePoints(CQenPlyr& p, const _D3DVECTOR& centre, int x, int y, StepPoints& points)
{
    _D3DMATRIX projection, toWindow, view = p.camera.viewMatrix, unproject;
    int viewport[4];
    ReadProjection(p, projection, viewport);
    float depth = 0;
    if (p.renderer && p.renderer->getPrjMode() == 0) {
        D3DUtil_SetProjectionMatrix(toWindow, IDENTITYMATRIX, p.camera.viewMatrix, projection, viewport);
        _D3DVECTOR c;
        TransformCoord(c, centre, toWindow);
        depth = c.z;
        if (!(points.axes & 2)) {
            _D3DMATRIX pitch;
            D3DUtil_SetRotateXMatrix(pitch, (90.0f + p.camera.cameraRotation.x) * kDegrees);
            MultiplyMatrix(view, pitch);
        }
    }
    D3DUtil_SetUnProjectionMatrix(unproject, IDENTITYMATRIX, view, projection, viewport);
    TransformCoord(points.last, {float(p.input.lastX), float(p.input.lastY), depth}, unproject);
    TransformCoord(points.now, {float(x), float(y), depth}, unproject);
}

// The points on a plane through the selection's box; false when none can be had.
bool BoxPlanePoints(CQenPlyr& p, const _D3DVECTOR& centre, _D3DMATRIX world, int x, int y, StepPoints& points)
{
    _D3DMATRIX projection, toWindow;
    int viewport[4];
    ReadProjection(p, projection, viewport);
    points.last = {float(p.input.lastX), float(p.input.lastY), 0};
    points.now = {float(x), float(y), 0};
    if (!(points.axes & 2)) {
        D3DUtil_SetProjectionMatrix(toWindow, IDENTITYMATRIX, p.camera.viewMatrix, projection, viewport);
        _D3DVECTOR foot;
        TransformCoord(foot, {centre.x, 0, centre.z}, toWindow);
        points.last.y = foot.y;
        points.now.y = foot.y + float(y - p.input.lastY);
        _D3DMATRIX down;
        D3DXMatrixTranslation(&down, 0, -centre.y, 0);
        MultiplyMatrix(world, down);
    }
    return p.Get3DTrans(points.last, points.now, world, projection, viewport, points.axes);
}

// The turn of a rotate drag: the change of direction from the selection's centre to the mouse, or with the rotate
// handle outside the plan view one degree per pixel of upward movement.
_D3DVECTOR DraggedRotation(CQenPlyr& p, const _D3DVECTOR& centre, int x, int y, int keys)
{
    _D3DVECTOR& turn = p.drag.dragRotation;
    if (!p.drag.rotateHandleDrag || PlanView(p)) {
        _D3DMATRIX projection, toWindow, unproject;
        int viewport[4];
        ReadProjection(p, projection, viewport);
        D3DUtil_SetProjectionMatrix(toWindow, IDENTITYMATRIX, p.camera.viewMatrix, projection, viewport);
        D3DUtil_SetUnProjectionMatrix(unproject, IDENTITYMATRIX, p.camera.viewMatrix, projection, viewport);
        _D3DVECTOR c, last, now, a, b;
        TransformCoord(c, centre, toWindow);
        const float depth = std::fmin(1.0f, std::fmax(0.0f, c.z));
        TransformCoord(last, {float(p.input.lastX), float(p.input.lastY), depth}, unproject);
        TransformCoord(now, {float(x), float(y), depth}, unproject);
        GetRotationAngle(a, centre, last);
        GetRotationAngle(b, centre, now);
        const int axes = p.drag.rotateHandleDrag ? 2 : p.editing.rotationAxis;
        if (axes & 4) turn.x -= b.x - a.x;
        if (axes & 2) turn.y -= b.y - a.y;
        if (axes & 1) turn.z -= b.z - a.z;
    } else {
        turn.y -= float(y - p.input.lastY);
    }
    ClampAngle(turn);
    const float step = p.editing.rotationIncrement;
    _D3DVECTOR rotation{StepDown(turn.x, step), StepDown(turn.y, step), StepDown(turn.z, step)};
    if (!(keys & 2)) SnapTo90(rotation, kSnapTolerance);
    return rotation;
}

} // namespace

// ---- One step: the pose -------------------------------------------------------------------------------------------

namespace
{

_D3DVECTOR MovedPosition(CQenPlyr& p, const kubObject& s, const StepPoints& points)
{
    _D3DVECTOR d, position = s.offsetPosition;
    SubtractVector(d, points.now, points.last);
    const bool constrained = !p.editing.moveobjonmouse3d || PlanView(p);
    if (const kubObject* wall = p.objects.FindByIndex(s.wallParentIndex); s.wallParentIndex != -1) {
        // A piece on a wall is placed in the wall's frame.
        if (wall) d = Turned(d, wall->offsetRotation, false);
        if (constrained) KeepAxes(d, points.axes);
    } else if (constrained && (points.axes & 8)) {
        d = Turned(d, s.offsetRotation, false);
        KeepAxes(d, points.axes);
        d = Turned(d, s.offsetRotation, true);
    } else if (constrained) {
        KeepAxes(d, points.axes);
    }
    AddVector(position, d);
    return position;
}

} // namespace

// ---- One step: carrying and collision -----------------------------------------------------------------------------

namespace
{

struct WorldBox {
    _D3DVECTOR lo, hi;
};

WorldBox BoxOf(CQenPlyr& p, kubObject* o, const _D3DVECTOR& lo, const _D3DVECTOR& hi)
{
    WorldBox b{lo, hi};
    CQenPlyr::TransformBB(b.lo, b.hi, WorldOf(p, o));
    return b;
}

WorldBox MoveBoxInWorld(CQenPlyr& p, kubObject* s)
{
    const float* m = p.drag.moveBox;
    return BoxOf(p, s, {m[0], m[1], m[2]}, {m[3], m[4], m[5]});
}

// Lifts the piece onto carrying furniture or sets it down; true when it landed on furniture.
bool CarryAndLand(CQenPlyr& p, kubObject* s)
{
    int under = -1;
    const int over = p.IsInBB(under);
    kubObject* overObject = p.objects.FindByIndex(over);
    kubObject* underObject = p.objects.FindByIndex(under);
    if (p.drag.stackTarget == -1) {
        if (over == -1) {
            p.drag.dragDetached = 0;
            if (underObject && FileHas(p, underObject, 2)) p.drag.stackTarget = under;
        } else if (overObject && FileHas(p, overObject, 2)) {
            if (!p.drag.dragDetached) {
                // Held over a carrying piece the first time: centred on it.
                const WorldBox moved = MoveBoxInWorld(p, s),
                               target = BoxOf(p, overObject, overObject->boxMin, overObject->boxMax);
                _D3DVECTOR position = s->offsetPosition;
                position.x += ((target.lo.x + target.hi.x) - (moved.lo.x + moved.hi.x)) / 2;
                position.z += ((target.lo.z + target.hi.z) - (moved.lo.z + moved.hi.z)) / 2;
                p.UpdateOffsets(position, s->offsetRotation, s->offsetScale);
            }
            p.drag.dragDetached = 1;
        }
    }
    if (p.drag.stackTarget != -1 && p.drag.stackTarget != under) p.drag.stackTarget = -1;
    if (p.drag.dragDetached) return false;
    if (underObject && !FileHas(p, underObject, 2)) {
        const WorldBox moved = MoveBoxInWorld(p, s),
                       below = BoxOf(p, underObject, underObject->boxMin, underObject->boxMax);
        _D3DVECTOR position = s->offsetPosition;
        position.y += below.hi.y - moved.lo.y;
        p.UpdateOffsets(position, s->offsetRotation, s->offsetScale);
    }
    return p.Landing() != nullptr;
}

// A refused step: the piece shows locked for one frame when it cannot slide onto a wall, then goes back.
void Refuse(CQenPlyr& p, kubObject* s, const _D3DVECTOR& oldPosition, const _D3DVECTOR& oldRotation)
{
    const int snapped = p.SnapToWall(oldPosition, oldRotation);
    if (snapped == 2) return;
    if (snapped == 0) {
        const uint32_t locked = s->locked;
        s->locked = 1;
        p.DrawHwnd(1, 1, 1);
        s->locked = locked;
    }
    p.UpdateOffsets(oldPosition, oldRotation, s->offsetScale);
}

} // namespace

void CQenPlyr::TransMove(int x, int y)
{
    kubObject* s = Dragged(*this);
    if (!s || s->locked || !(editing.readonlymode & 2) || RoomWall(*s)) return;
    const int keys = ModifierKeys();
    if ((host.isOpera || host.isChrome) && renderer) renderer->setCurrent(0);
    const _D3DMATRIX world = WorldOf(*this, s);
    _D3DVECTOR centre{(s->boxMin.x + s->boxMax.x) / 2, (s->boxMin.y + s->boxMax.y) / 2,
                      (s->boxMin.z + s->boxMax.z) / 2};
    TransformVector(centre, world);

    StepPoints points;
    points.axes = editing.moveAxis;
    const bool moving = editing.translationmode == 1;
    _D3DVECTOR rotation = s->offsetRotation;
    if (moving) {
        points.axes = AllowedAxes(*this);
        if (!editing.moveobjonmouse3d || PlanView(*this))
            ScreenPlanePoints(*this, centre, x, y, points);
        else if (!BoxPlanePoints(*this, centre, world, x, y, points))
            return;
    } else if (editing.translationmode == 2) {
        rotation = DraggedRotation(*this, centre, x, y, keys);
    }
    input.lastX = x;
    input.lastY = y;

    const _D3DVECTOR oldPosition = s->offsetPosition, oldRotation = s->offsetRotation;
    const _D3DVECTOR position = moving ? MovedPosition(*this, *s, points) : oldPosition;
    UpdateOffsets(position, rotation, s->offsetScale);
    const bool landed = Stacks(*this, *s) && CarryAndLand(*this, s);

    edit.hitObject = nullptr;
    edit.hitAttribute = nullptr;
    const bool bad = !IsInSceneBox() || IsCollide() || IsOutOfWall() || IsCollideWall(oldPosition, s->offsetPosition);
    const bool above = IsAboveFloor() != 0;
    const bool passThrough = drag.moveHandleDrag && keys == 2;
    if (passThrough || landed || ((drag.dragCollided || !bad) && (drag.dragNoCollision || above))) {
        drag.dragCollided = bad;
        drag.dragNoCollision = !above;
    } else {
        Refuse(*this, s, oldPosition, oldRotation);
    }
    DrawHwnd(1, 1, 1);
}

// ---- 3-D mouse points ---------------------------------------------------------------------------------------------

namespace
{

constexpr float kFlatTangent = 0.017453292519943295f; // tan of 1 degree, near enough
constexpr float kNearLimit = 3000.0f, kFarLimit = 3500.0f;

float Degrees(float radians)
{
    return radians / kDegrees;
}

float& At(_D3DVECTOR& v, int k)
{
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

float At(const _D3DVECTOR& v, int k)
{
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

// The angle in degrees of direction d against the plane across axis k.
float Elevation(const _D3DVECTOR& d, int k)
{
    return Degrees(std::atan2(At(d, k), std::hypot(At(d, (k + 1) % 3), At(d, (k + 2) % 3))));
}

// A ray nearly parallel to the plane is tilted to 1 degree, on the side of the other ray.
void Tilt(_D3DVECTOR& d, int k, float otherAngle)
{
    const float length = std::hypot(At(d, (k + 1) % 3), At(d, (k + 2) % 3));
    At(d, k) = std::copysign(std::fabs(kFlatTangent * length), otherAngle);
}

float Clamp(float v, float lo, float hi)
{
    return std::fmin(hi, std::fmax(lo, v));
}

// Both rays cut at the plane across axis k where ray a passes nearest the box centre c (held within the box);
// false when both rays run within 1 degree of the plane.
bool CutAtPlane(int k, const _D3DVECTOR& a0, _D3DVECTOR& da, const _D3DVECTOR& b0, _D3DVECTOR& db, const _D3DVECTOR& c,
                const _D3DVECTOR& lo, const _D3DVECTOR& hi, _D3DVECTOR& last, _D3DVECTOR& now)
{
    const float ea = Elevation(da, k), eb = Elevation(db, k);
    if (std::fabs(ea) >= 1 && std::fabs(eb) < 1) {
        Tilt(db, k, ea);
    } else if (std::fabs(ea) < 1) {
        if (std::fabs(eb) < 1) return false;
        Tilt(da, k, eb);
    }
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const float along = At(da, i) * (At(a0, i) - At(c, i)) + At(da, j) * (At(a0, j) - At(c, j));
    const float across = At(da, i) * At(da, i) + At(da, j) * At(da, j);
    const float v = Clamp(At(a0, k) - At(da, k) * along / across, At(lo, k), At(hi, k));
    const float ta = (v - At(a0, k)) / At(da, k), tb = (v - At(b0, k)) / At(db, k);
    last = {a0.x + da.x * ta, a0.y + da.y * ta, a0.z + da.z * ta};
    now = {b0.x + db.x * tb, b0.y + db.y * tb, b0.z + db.z * tb};
    return true;
}

} // namespace

bool CQenPlyr::Get3DTrans(_D3DVECTOR& last, _D3DVECTOR& now, const _D3DMATRIX& world, const _D3DMATRIX& projection,
                          const int viewport[4], int axes)
{
    _D3DMATRIX frame = world;
    _D3DVECTOR lo{overlay.selectionBox[0], overlay.selectionBox[1], overlay.selectionBox[2]};
    _D3DVECTOR hi{overlay.selectionBox[3], overlay.selectionBox[4], overlay.selectionBox[5]};
    if (!(axes & 8)) {
        frame = IDENTITYMATRIX;
        frame._41 = world._41, frame._42 = world._42, frame._43 = world._43;
        _D3DMATRIX turn = world;
        turn._41 = turn._42 = turn._43 = 0;
        TransformBB(lo, hi, turn);
    }
    const _D3DVECTOR c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    _D3DMATRIX unproject;
    D3DUtil_SetUnProjectionMatrix(unproject, frame, camera.viewMatrix, projection, viewport);
    _D3DVECTOR a0, a1, b0, b1, da, db;
    TransformCoord(a0, {last.x, last.y, 0}, unproject);
    TransformCoord(a1, {last.x, last.y, 1}, unproject);
    TransformCoord(b0, {now.x, now.y, 0}, unproject);
    TransformCoord(b1, {now.x, now.y, 1}, unproject);
    SubtractVector(da, a1, a0);
    SubtractVector(db, b1, b0);
    VectorNormalize(da);
    VectorNormalize(db);

    int plane = 1; // a level plane
    if ((axes & 2) || !(axes & 1)) {
        // An upright plane, across x or across z, whichever the rays meet at the steeper angle.
        const float acrossX = std::fmax(std::fabs(Elevation(da, 0)), std::fabs(Elevation(db, 0)));
        const float acrossZ = std::fmax(std::fabs(Elevation(da, 2)), std::fabs(Elevation(db, 2)));
        plane = (axes & 1) && acrossX >= acrossZ ? 0 : 2;
    }
    if (!CutAtPlane(plane, a0, da, b0, db, c, lo, hi, last, now)) return false;
    if (plane != 0 && !(axes & 4)) now.x = last.x;
    if (plane != 1 && !(axes & 2)) now.y = last.y;
    TransformVector(last, frame);
    TransformVector(now, frame);
    _D3DVECTOR eyeLast, eyeNow;
    TransformVector(eyeLast, last, camera.viewMatrix);
    TransformVector(eyeNow, now, camera.viewMatrix);
    if (!(eyeLast.z >= 0 && eyeNow.z >= 0)) return false;
    if (eyeNow.z > eyeLast.z && eyeNow.z > kNearLimit) return false;
    if (eyeLast.z > eyeNow.z && eyeLast.z > kFarLimit) return false;
    return std::isfinite(last.x + last.y + last.z + now.x + now.y + now.z);
}

// ---- Release ------------------------------------------------------------------------------------------------------

namespace
{

// A stackable item set down on furniture joins the furniture's group and takes its turn; set down on the floor
// it leaves its group.
void JoinSupport(CQenPlyr& p, kubObject* s)
{
    p.drag.dragDetached = 0;
    kubObject* support = p.Landing();
    if (!support) {
        p.ApplyGroup(s, -1);
        return;
    }
    if (s->groupId != -1 && s->groupId == support->groupId) return;
    p.UpdateOffsets(s->offsetPosition, support->offsetRotation, s->offsetScale);
    input_steps::JoinGroupOf(p, s, support);
}

} // namespace

void CQenPlyr::TransEnd(int, int)
{
    if (kubObject* s = Dragged(*this)) {
        if (kubObject* wall = objects.FindByIndex(s->wallParentIndex); wall && s->wallParentIndex != -1)
            RebuildWall(wall);
        if (FileHas(*this, s, 1) && PerspectiveView(*this) && !drag.rotateHandleDrag) JoinSupport(*this, s);
    }
    // With part selection on, a step that moved nothing stays open for the part's own edits.
    if (editing.selectedAttributeName.empty() || operations.ismoved()) operations.pushoperation();
    Fire_OnTransform("");
    drag.rotateHandleDrag = drag.moveHandleDrag = 0;
    editing.translationmode = editing.prevTranslationMode;
    drag.dragging = 0;
    ReleaseCapture();
    DrawHwnd(1, 1, 1);
}

// ---- Right-button spin --------------------------------------------------------------------------------------------

void CQenPlyr::PickStart(int x, int y)
{
    if (nav.inspectionmode) {
        drag.dragging = 1;
        SetCapture();
        return;
    }
    edit.spinObject = nullptr;
    if (!nav.pickenable || !PickAttribute(x, y)) return;
    kubObject* picked = edit.pick.object;
    const kubModel* model = ModelOf(picked);
    if (!model || !model->pickable) return;
    edit.spinObject = picked;
    DisconnectObject(picked);
    drag.dragging = 1;
    SetCapture();
}

void CQenPlyr::PickMove(int x, int y)
{
    kubObject* o = edit.spinObject;
    if (nav.inspectionmode || !o) return;
    const float dx = float(x - input.lastX), dy = float(y - input.lastY);
    if (dx == 0 && dy == 0) return;
    input.lastX = x;
    input.lastY = y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float half = length / std::sqrt(length * length + 225.0f) / 2;
    const Quaternion q{std::sin(half) * dy / length, std::sin(half) * dx / length, 0.0f, -std::cos(half)};
    _D3DMATRIX turn, turned;
    QuaternionToMatrix(turn, q);
    _D3DMATRIX local = o->localMatrix;
    const float tx = local._41, ty = local._42, tz = local._43;
    local._41 = local._42 = local._43 = 0;
    MultiplyMatrix(turned, local, turn);
    turned._41 = tx, turned._42 = ty, turned._43 = tz;
    o->localMatrix = turned;
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::PickEnd(int, int)
{
    if (!nav.inspectionmode && edit.spinObject) {
        // The spin leaves no trace: the piece goes back to where it hung.
        ReconnectObject(edit.spinObject);
        edit.spinObject = nullptr;
    }
    drag.dragging = 0;
    ReleaseCapture();
    DrawHwnd(1, 1, 1);
}
