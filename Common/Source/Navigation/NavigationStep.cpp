// The per-frame navigation step: once per tick the state the mouse, wheel and game-pad handlers recorded becomes
// one camera step, tested against the scene, and the view follows. The handlers never move the camera themselves.
//
// Sections: helpers | plan measure | inspection | plan pan and zoom | walking, looking and the orbit | the step |
// gestures and flag tests

#include "QenPlyr.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CameraSteps.h"
#include "InputSteps.h"
#include "KubMath.h"
#include "ThreeDLib.h"
#include "WinShims.h"

using namespace camera_steps;

namespace
{

// ---- Helpers ----

constexpr float kPi = 3.14159265f;
constexpr float kDegreesPerRadian = 57.2957795f;

bool FiniteVector(const _D3DVECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteMatrix(const _D3DMATRIX& m)
{
    for (const auto& row : m.m)
        for (const float v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

// The rotation of an angle step of n pixels.
float AngleStep(const CQenPlyr& p, float n)
{
    return n * p.nav.speed / 6150.0f * kPi;
}

_D3DMATRIX AxisRotation(float angle, const _D3DVECTOR& axis)
{
    Quaternion q;
    AngleAxisToQuaternion(q, angle, axis.x, axis.y, axis.z);
    _D3DMATRIX m;
    QuaternionToMatrix(m, q);
    return m;
}

// Into lo..hi; a page's limits the wrong way round give lo.
float Clamp(float v, float lo, float hi)
{
    return std::max(lo, std::min(v, hi));
}

_D3DVECTOR Scaled(const _D3DVECTOR& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

void Add(_D3DVECTOR& v, const _D3DVECTOR& a, float s)
{
    v.x += a.x * s, v.y += a.y * s, v.z += a.z * s;
}

// A camera axis flattened to the floor unless the walk-through mode lets the camera fly (mode 0).
_D3DVECTOR Level(const CQenPlyr& p, _D3DVECTOR axis)
{
    if (p.nav.walkthroughmode != 0) axis.y = 0;
    return Normalize(axis);
}

_D3DVECTOR LevelAlways(_D3DVECTOR axis)
{
    axis.y = 0;
    return Normalize(axis);
}

// The scene box's diagonal, 0 for an empty scene.
float SceneDiagonal(CQenPlyr& p, _D3DVECTOR* centre = nullptr)
{
    _D3DVECTOR min, max;
    p.GetSceneBox(min, max);
    const _D3DVECTOR d{max.x - min.x, max.y - min.y, max.z - min.z};
    if (centre) *centre = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    const float length = Magnitude(d);
    return std::isfinite(length) && max.x >= min.x ? length : 0.0f;
}

// The signed angle in degrees from a to b, negative when the chosen component of a x b is.
float SignedAngle(_D3DVECTOR a, _D3DVECTOR b, int component)
{
    VectorNormalize(a);
    VectorNormalize(b);
    const float dot = std::clamp(DotProduct(a, b), -1.0f, 1.0f);
    float angle = std::acos(dot) * kDegreesPerRadian;
    _D3DVECTOR c;
    CrossProduct(c, a, b);
    const float side = component == 0 ? c.x : c.y;
    if (side < 0) angle = -angle;
    return std::isfinite(angle) ? angle : 0.0f;
}

// How far the mouse turned the view since the last step: pitch (about x) and yaw (about y) in degrees.
bool LookAngles(CQenPlyr& p, int x, int y, float& pitch, float& yaw)
{
    p.renderer->setCurrent(0);
    _D3DVECTOR p0, p1;
    if (!input_steps::Unproject(p, nullptr, 0.0f, p.input.lastX, p.input.lastY, x, y, p0, p1)) return false;
    pitch = SignedAngle({0, p0.y, p0.z}, {0, p1.y, p1.z}, 0);
    yaw = SignedAngle({p0.x, 0, p0.z}, {p1.x, 0, p1.z}, 1);
    return true;
}

_D3DMATRIX RotationDegrees(float x, float y, float z)
{
    _D3DMATRIX m;
    D3DUtil_SetRotateXYZMatrix(m, {x, y, z}, kRadiansPerDegree);
    return m;
}

// ---- Plan measure ----

// While the left button is held, the end of the last segment follows the mouse, snapped to right angles and whole
// user units.
int MeasureStep(CQenPlyr& p, int x, int y)
{
    if (!p.input.leftDown) return 0;
    _D3DVECTOR w, unused;
    if (p.edit.measurePoints.empty() ||
        !input_steps::Unproject(p, &p.camera.viewMatrix, 0.5f, x, y, x, y, w, unused))
        return 1;
    const _D3DVECTOR& s = p.edit.measurePoints.back();
    _D3DVECTOR d;
    SubtractVector(d, w, s);
    float length = Magnitude(d) / p.scene.unitScale;
    if (!(length >= 5)) return 1;
    VectorNormalize(d);
    float angle = std::atan2(d.z, d.x) * kDegreesPerRadian;
    SnapTo90(angle, 10);
    d.x = std::cos(angle * kRadiansPerDegree);
    d.z = std::sin(angle * kRadiansPerDegree);
    SnapValue(length, 1);
    _D3DVECTOR end = s;
    Add(end, d, length * p.scene.unitScale);
    p.SnapToBB(end);
    if (p.edit.measureEnds.empty())
        p.edit.measureEnds.push_back(end);
    else
        p.edit.measureEnds.back() = end;
    return 1;
}

// ---- Inspection ----

// The left button turns the scene about its centre like a trackball; the camera stays.
void Trackball(CQenPlyr& p, int x, int y)
{
    _D3DVECTOR p0, p1;
    if (!input_steps::Unproject(p, nullptr, 0.5f, p.input.lastX, p.input.lastY, x, y, p0, p1)) return;
    _D3DMATRIX toScene;
    InvertMatrix(toScene, p.camera.viewMatrix);
    for (_D3DVECTOR* v : {&p0, &p1}) {
        VectorNormalize(*v);
        *v = Scaled(*v, 500.0f);
        v->z = -v->z;
        TransformNormal(*v, toScene);
    }
    Quaternion q;
    ::Trackball(q, p0, p1);
    QuaternionNormalize(q);
    Quaternion turned;
    MultiplyQuaternion(turned, p.view.cameraQuaternion, q);
    QuaternionNormalize(turned);
    p.view.cameraQuaternion = turned;
    const _D3DVECTOR& c = p.camera.inspectionCenter;
    _D3DMATRIX rotation, m;
    QuaternionToMatrix(rotation, turned);
    D3DXMatrixTranslation(&m, -c.x, -c.y, -c.z);
    MultiplyMatrix(m, rotation);
    _D3DMATRIX back;
    D3DXMatrixTranslation(&back, c.x, c.y, c.z);
    MultiplyMatrix(m, back);
    p.camera.cameraObject.localMatrix = m;
}

// The right button moves the camera towards the centre or away, between 1.1 and 8 radii from it.
void Dolly(CQenPlyr& p, int y)
{
    const _D3DVECTOR eye = Row(p.camera.cameraMatrix, 3);
    _D3DVECTOR d;
    SubtractVector(d, p.camera.inspectionCenter, eye);
    const float dist = Magnitude(d);
    if (!(dist > 0)) return;
    const float radius = p.camera.inspectionRadius;
    float step = float(p.input.lastY - y);
    if (step > 0 && dist - step < 1.1f * radius) step = dist - 1.1f * radius;
    if (step < 0 && dist - step > 8.0f * radius) step = dist - 8.0f * radius;
    p.camera.cameraPosition = eye;
    Add(p.camera.cameraPosition, d, step / dist);
    ApplyCameraPosition(p);
}

int InspectionStep(CQenPlyr& p, int x, int y)
{
    if (p.input.leftDown)
        Trackball(p, x, y);
    else if (p.input.rightDown)
        Dolly(p, y);
    p.input.lastX = x;
    p.input.lastY = y;
    return 1;
}

// ---- Plan pan and zoom ----

// While objects are edited, the plan view still pans with the left button on empty ground and zooms with the wheel.
int PlanPanStep(CQenPlyr& p, int x, int y)
{
    if (p.nav.walkthroughmode <= 3 || !input_steps::PlanView(p) || p.edit.selected) return 0;
    if (p.input.wheelTicks != 0) {
        if (p.input.wheelTicks < 0)
            p.ZoomOut();
        else
            p.ZoomIn();
        p.input.wheelTicks = 0;
        return 1;
    }
    if (!p.input.leftDown || (x == p.input.lastX && y == p.input.lastY)) return 0;
    p.camera.cameraPosition.x += float(p.input.lastX - x);
    p.camera.cameraPosition.z -= float(p.input.lastY - y);
    ApplyCameraPosition(p);
    p.input.lastX = x;
    p.input.lastY = y;
    return 1;
}

// ---- Walking, looking and the orbit ----

// What one navigation step works on: the orientation being built, its three turns, the scene scale.
struct Step {
    _D3DMATRIX m;              // the camera's orientation (its position row zero)
    _D3DMATRIX r1, r2, r3;     // turns applied after it: m x r3 x r2 x r1
    float k = 0;               // the scene scale
    bool collide = true;       // the move is tested against the scene
    _D3DVECTOR right, up, ahead; // m's rows
};

// The steer and pan mouse modes measure the mouse from the centre of the view.
void CentreOffset(const CQenPlyr& p, int x, int y, float& dx, float& dy)
{
    tagRECT client{0, 0, 0, 0};
    GetClientRect(p.host.window, &client);
    dx = float(x - (client.right - client.left) / 2);
    dy = float(y - (client.bottom - client.top) / 2);
}

void WalkModes(CQenPlyr& p, Step& s, int x, int y, bool shift)
{
    _D3DVECTOR& at = p.camera.cameraPosition;
    const float rate = s.k * p.nav.speed * 0.25f;
    if (p.input.mousemode == 1 || p.input.mousemode == 2) {
        if (p.pad.gamepad) return;
        float dx = 0, dy = 0;
        CentreOffset(p, x, y, dx, dy);
        if (p.input.mousemode == 1) {
            s.r2 = AxisRotation(AngleStep(p, -2 * dx), {0, 1, 0});
            Add(at, Level(p, s.ahead), -dy * rate);
        } else {
            Add(at, Level(p, s.right), dx * rate);
            Add(at, Level(p, s.ahead), -dy * rate);
        }
        return;
    }
    if (p.input.mousemode != 0) return;
    const float px = float(x - p.input.pressX), py = float(y - p.input.pressY);
    switch (p.nav.navigationmode) {
    case 2:
        s.r1 = AxisRotation(AngleStep(p, -py), s.right);
        s.r2 = AxisRotation(AngleStep(p, -px), s.up);
        break;
    case 3:
        s.r3 = AxisRotation(AngleStep(p, px), s.ahead);
        break;
    case 1:
        if (p.nav.walkthroughmode != 3) Add(at, s.right, px * rate);
        Add(at, s.up, -py * rate);
        break;
    default:
        if (!shift) {
            s.r2 = AxisRotation(AngleStep(p, -px), {0, 1, 0});
            Add(at, Level(p, s.ahead), -py * rate);
        } else {
            Add(at, s.right, px * rate);
        }
        break;
    }
}

// Walk-through mode 4 (and 5 with the guide shown): the wheel walks, the mouse looks or pans.
void LookModes(CQenPlyr& p, Step& s, int x, int y, bool shift)
{
    _D3DVECTOR& at = p.camera.cameraPosition;
    if (p.input.wheelTicks != 0) {
        _D3DVECTOR centre;
        const float half = SceneDiagonal(p, &centre) / 2;
        _D3DVECTOR away;
        SubtractVector(away, centre, at);
        const float dist = Magnitude(away);
        const float f = half > 0 && dist > half ? (dist - half) / half + 1 : 1;
        Add(at, LevelAlways(s.ahead), -float(p.input.wheelTicks) * p.scene.unitScale * 0.2f * f);
        return;
    }
    if (x == p.input.lastX && y == p.input.lastY) return;
    if (!shift) {
        float pitch = 0, yaw = 0;
        if (!p.renderer || !LookAngles(p, x, y, pitch, yaw)) return;
        const _D3DVECTOR& turn = p.camera.cameraRotation;
        s.m = RotationDegrees(Clamp(turn.x + pitch, p.nav.stviewrxmin, p.nav.stviewrxmax), turn.y + yaw, turn.z);
    } else {
        Add(at, s.up, float(y - p.input.lastY));
        Add(at, s.right, -float(x - p.input.lastX));
    }
    s.collide = false;
}

// Walk-through mode 5: the camera orbits its target, pans with it, and the wheel changes the distance or the zoom.
void OrbitMode(CQenPlyr& p, Step& s, int x, int y, bool shift)
{
    _D3DVECTOR& at = p.camera.cameraPosition;
    _D3DVECTOR& target = p.view.orbitCenter;
    float& distance = p.view.orbitDistance;
    const float unit = p.scene.unitScale;
    _D3DVECTOR v;
    if (distance > 0)
        SubtractVector(v, target, at);
    else
        SubtractVector(v, at, target);
    const int wheel = p.input.wheelTicks;
    if (wheel == 0) {
        if (x == p.input.lastX && y == p.input.lastY) return;
        if (!shift) {
            float pitch = 0, yaw = 0;
            if (!p.renderer || !LookAngles(p, x, y, pitch, yaw)) return;
            const _D3DVECTOR& turn = p.camera.cameraRotation;
            const float top = p.nav.stviewrxlimit ? 0.0f : p.nav.stviewrxmax;
            const _D3DVECTOR angles{Clamp(turn.x + pitch * p.nav.stviewrotscl, p.nav.stviewrxmin, top),
                                    turn.y + yaw * p.nav.stviewrotscl, turn.z};
            s.m = RotationDegrees(angles.x, angles.y, angles.z);
            _D3DMATRIX about;
            D3DUtil_SetRotateCenterMatrix(about, angles, target, kRadiansPerDegree);
            TransformVector(at, {target.x, target.y, target.z - distance}, about);
        } else {
            const float a = float(x - p.input.lastX) * p.nav.stviewmovscl;
            const float b = float(y - p.input.lastY) * p.nav.stviewmovscl;
            _D3DVECTOR delta = Scaled(s.up, b);
            Add(delta, s.right, -a);
            bool move = true;
            if (p.view.viewMode == 2) {
                _D3DVECTOR min, max;
                p.GetRoomBox(min, max);
                const _D3DVECTOR moved{target.x + delta.x, target.y + delta.y, target.z + delta.z};
                move = moved.x > min.x && moved.x < max.x && moved.z > min.z && moved.z < max.z &&
                       moved.y > min.y + 50 * unit;
            }
            if (move) AddVector(at, delta);
            AddVector(target, at, v);
        }
        s.collide = false;
        return;
    }
    if (!p.nav.stviewwlktozoom) {
        float step = float(wheel) * unit * 0.2f * p.nav.stviewwlkscl;
        const float half = SceneDiagonal(p) / 2;
        if (half > 0 && std::fabs(distance) > half) step *= (std::fabs(distance) - half) / half + 1;
        const _D3DVECTOR along = Normalize(v);
        if (!shift) {
            float n = distance + step;
            if (p.view.viewMode == 2)
                n = std::max(n, 50 * unit);
            else if (std::fabs(n) < 0.1f * unit)
                n = std::copysign(0.1f * unit, n);
            distance = n;
            at = target;
            Add(at, along, -n);
        } else if (p.view.viewMode != 2) {
            Add(at, along, -step);
            Add(target, along, -step);
            s.collide = false;
        }
        return;
    }
    const float f = p.nav.stviewwlkscl * 0.1f + 1;
    if (wheel < 0)
        p.view.zoom *= f;
    else
        p.view.zoom /= f;
    if (p.renderer) p.renderer->setZoom(p.view.zoom);
}

void PadStep(CQenPlyr& p, Step& s)
{
    _D3DVECTOR& at = p.camera.cameraPosition;
    const GamePadState& pad = p.pad;
    s.r2 = AxisRotation(-(float(pad.padTurn) * p.nav.speed / 100 / 20), {0, 1, 0});
    Add(at, s.right, float(pad.padStrafe) * p.nav.speed / 100 * 5);
    Add(at, s.up, -float(pad.padRise) * 65 * p.scene.unitScale);
    Add(at, Level(p, s.ahead), -float(pad.padForward) * p.nav.speed / 100 * 5);
    p.pad.padMoved = 1;
}

// With gravity and nothing else going on the camera sinks towards the floor until something holds it.
int Fall(CQenPlyr& p, const _D3DVECTOR& old)
{
    if (!p.nav.gravityenable || !(p.camera.cameraPosition.y > 0)) return 0;
    p.camera.cameraPosition.y -= p.nav.fallSpeed;
    p.CheckCollision(old, p.camera.cameraPosition);
    ApplyCameraPosition(p);
    p.LookAtCameraTarget();
    return 1;
}

// The eye as the game pad's crouch puts it; the camera position itself stays upright.
_D3DVECTOR Crouch(CQenPlyr& p)
{
    _D3DVECTOR eye = p.camera.cameraPosition;
    if (p.pad.padCrouch != p.pad.lastPadCrouch) {
        p.pad.lastPadCrouch = p.pad.padCrouch;
        eye.y -= float(p.pad.padCrouch) * 0.5f * p.scene.unitScale;
        p.CheckCollision(p.camera.cameraPosition, eye);
    }
    return eye;
}

void ShowStep(CQenPlyr& p, const _D3DVECTOR& eye)
{
    SetRow(p.camera.cameraMatrix, 3, eye);
    _D3DMATRIX seen = p.camera.cameraMatrix;
    if (p.pad.padLookX != 0 || p.pad.padLookY != 0)
        MultiplyMatrix(seen, RotationDegrees(float(p.pad.padLookX), float(p.pad.padLookY), 0), p.camera.cameraMatrix);
    _D3DMATRIX view;
    InvertMatrix(view, seen);
    p.SetViewMatrix(view);
    p.LookAtCameraTarget();
    p.CheckSegmentVisibility();
}

} // namespace

// ---- The step ----

int CQenPlyr::CheckSpeed()
{
    if (!scene.sceneLoaded) return 0;
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    if (input_steps::PlanView(*this) && edit.measuring) return MeasureStep(*this, x, y);
    if (nav.inspectionmode) return InspectionStep(*this, x, y);
    if (editing.translationmode != 0) return PlanPanStep(*this, x, y);

    const _D3DVECTOR old = camera.cameraPosition;
    const float oldDistance = view.orbitDistance;
    long button = input.leftDown ? 1 : 0;
    long shift = input_steps::ShiftAlone() ? 1 : 0;
    if (nav.walkthroughmode > 3 && input.rightDown) button = shift = 1;
    const bool padActive = pad.padStrafe != 0 || pad.padCrouch != pad.lastPadCrouch || pad.padRise != 0 ||
                           pad.padTurn != 0 || pad.padForward != 0;
    long lx = x, ly = y;
    Easing(&lx, &ly, &button, &shift, padActive ? 1 : 0);
    x = int(lx), y = int(ly);
    if (!button && !input.hoverRequest && !padActive && input.wheelTicks == 0) return Fall(*this, old);
    // The scene box and the collision ask for every model's world matrix; nothing in the step moves an object.
    const auto held = HoldWorldMatrices();

    Step s;
    s.k = SceneDiagonal(*this) / 200 / 20;
    s.r1 = s.r2 = s.r3 = IDENTITYMATRIX;
    s.m = camera.cameraMatrix;
    SetRow(s.m, 3, {0, 0, 0});
    s.right = Row(s.m, 0), s.up = Row(s.m, 1), s.ahead = Row(s.m, 2);
    const bool planeLook = nav.walkthroughmode == 4 || (nav.walkthroughmode == 5 && display.guideShown);
    if (padActive)
        PadStep(*this, s);
    else if (nav.walkthroughmode <= 3) {
        if (input.wheelTicks == 0) WalkModes(*this, s, x, y, shift != 0);
    } else if (planeLook)
        LookModes(*this, s, x, y, shift != 0);
    else if (nav.walkthroughmode == 5)
        OrbitMode(*this, s, x, y, shift != 0);

    MultiplyMatrix(s.m, s.r3);
    MultiplyMatrix(s.m, s.r2);
    MultiplyMatrix(s.m, s.r1);
    // A step that went where no number can say leaves the camera as it was.
    if (FiniteMatrix(s.m)) camera.cameraMatrix = s.m;
    if (!FiniteVector(camera.cameraPosition)) camera.cameraPosition = old;
    if (s.collide && CheckCollision(old, camera.cameraPosition)) view.orbitDistance = oldDistance;
    ShowStep(*this, Crouch(*this));

    input.lastX = x;
    input.lastY = y;
    input.wheelTicks = 0;
    camera.lastShiftState = int32_t(shift);
    FireCameraMove(*this);
    return 1;
}

// ---- Gestures and flag tests ----

void CQenPlyr::NavStart(long, long)
{
    if (nav.inspectionmode) {
        SetCapture();
        return;
    }
    SetRow(camera.cameraMatrix, 3, camera.cameraPosition);
    InvertMatrix(camera.viewMatrix, camera.cameraMatrix);
    SetCapture();
    if (input.leftDown || input.rightDown) operations.cleanupoperation();
}

void CQenPlyr::NavEnd(long, long)
{
    ReleaseCapture();
    DrawHwnd(1, 1, 1);
}

bool CQenPlyr::IsPitching(unsigned long flags) const
{
    return nav.navigationmode == 2 || (nav.uienable == 0 && (flags & 4));
}

bool CQenPlyr::IsBanking(unsigned long flags) const
{
    return nav.navigationmode == 3 || (nav.uienable == 0 && (flags & 8));
}

bool CQenPlyr::IsMoving(unsigned long flags) const
{
    return nav.navigationmode == 1 || (nav.uienable == 0 && (flags & 32));
}
