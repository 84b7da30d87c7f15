// The mouse, wheel, key and hot-key handlers of navigation and editing. The mouse handlers only record the gesture
// and start or end it: the navigation step moves the camera on the tick, the drag operations move objects, and a
// single click whose meaning a second click may change is queued for the tick.
//
// The control panel's buttons act in PanelButtons.cpp.
//
// Sections: helpers | left button | double click | right and middle buttons | mouse move | wheel, keys, hot keys
// and the game pad's click

#include "QenPlyr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CocoaBridge.h"
#include "InputSteps.h"
#include "KubMath.h"
#include "SceneObject.h"
#include "WinShims.h"

using namespace input_steps;

namespace
{

// ---- Helpers ----

constexpr unsigned kLeftFlag = 0x01, kRightFlag = 0x02;
constexpr uint16_t kDoubleClickTrigger = 2;
constexpr int kClickSlop = 5; // pixels a click may move and still be a click

int PositionX(long position)
{
    return static_cast<int16_t>(static_cast<uint32_t>(position) & 0xFFFF);
}

int PositionY(long position)
{
    return static_cast<int16_t>((static_cast<uint32_t>(position) >> 16) & 0xFFFF);
}

bool WalkModeThree(const CQenPlyr& p)
{
    return p.nav.walkthroughmode == 3 && !p.nav.inspectionmode;
}

bool PanelInUse(const CQenPlyr& p)
{
    return (p.overlay.extraui & 4) && p.objects.Size() >= 4;
}

// The right press navigates only in the perspective camera, outside editing, in the look and orbit modes.
bool RightNavigates(const CQenPlyr& p)
{
    return p.camera.cameraMode == 0 && p.editing.translationmode == 0 && p.nav.walkthroughmode > 3;
}

void PressAt(CQenPlyr& p, int x, int y)
{
    p.input.pressX = p.input.lastX = x;
    p.input.pressY = p.input.lastY = y;
    p.draw.aaPass = 1;
}

void FirePicked(CQenPlyr& p, uint16_t trigger)
{
    kubAttribute* part = p.edit.pick.attribute;
    if (part) p.FireAttribute(part, trigger ? trigger : part->triggerMask);
}

// ---- Left button ----

// With the shift key in the object-editing modes a press groups the object under it, or starts the rubber band.
void ShiftPress(CQenPlyr& p, int x, int y)
{
    const kubObject* selected = p.edit.selected;
    if (!CQenPlyr::ModelOf(selected)) return;
    if (p.PickAttribute(x, y) && p.edit.pick.attribute) {
        const kubObject* object = p.GetPickableObject();
        if (object && !object->locked) {
            p.ProcessGrouping();
            return;
        }
    }
    if (PlanView(p)) p.drag.rubberBand = 1;
}

// A press on a handle: 1 turn and 2 vertical move start a handle drag (true), 3 and 4 tell the page.
enum class Handle { None, Drag, Done };

Handle HandlePress(CQenPlyr& p, int x, int y)
{
    const int hit = p.ControllerHitTest(x, y);
    const bool move = hit == 2 && (p.editing.moveAxis & 2);
    const bool turn = hit == 1 && (p.editing.rotationAxis & 2);
    if (move || turn) {
        p.drag.dragging = 1;
        p.editing.prevTranslationMode = p.editing.translationmode;
        p.editing.translationmode = move ? 1 : 2;
        (move ? p.drag.moveHandleDrag : p.drag.rotateHandleDrag) = 1;
        p.operations.cleanupoperation();
        return Handle::Drag;
    }
    if (hit == 3 || hit == 4) {
        p.Fire_OnEventButtonClicked(hit == 3 ? 2 : 3);
        return Handle::Done;
    }
    return Handle::None;
}

void StartLeftGesture(CQenPlyr& p, int x, int y, bool handleDrag)
{
    if (PlanView(p) && p.edit.measuring) {
        p.MeasureStart(x, y);
    } else if (p.editing.translationmode == 0 || p.nav.inspectionmode) {
        p.NavStart(x, y);
    } else if (p.edit.groupingmode == 0 || handleDrag) {
        p.TransStart(x, y);
    } else {
        p.PickAttribute(x, y);
        QueueClickAction(p, "ProcessGrouping");
    }
}

void EndLeftGesture(CQenPlyr& p, int x, int y)
{
    if (p.editing.translationmode == 0 || p.nav.inspectionmode) {
        p.NavEnd(x, y);
        if (std::abs(x - p.input.pressX) < kClickSlop && std::abs(y - p.input.pressY) < kClickSlop)
            QueueClickAction(p, "FireAttribute");
        return;
    }
    if (!((p.overlay.extraui & 8) && ShiftAlone())) p.TransEnd(x, y);
    if (p.editing.clickmodechange && PerspectiveView(p) && !p.edit.selected)
        QueueClickAction(p, "Fire_OnReqTransModeChange");
}

// ---- Double click ----

// With part keywords in use, a new selection stays in the open step so that a part change can join it.
void ChangeSelection(CQenPlyr& p, kubObject* object)
{
    if (!object) {
        p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, nullptr);
        p.operations.pushoperation();
        p.edit.selected = nullptr;
        p.Fire_OnDeselect();
    } else if (p.editing.readonlymode & 1) {
        p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, object);
        if (p.editing.selectedAttributeName.empty()) p.operations.pushoperation();
        p.edit.selected = object;
        if (CQenPlyr::ModelOf(object)) p.Fire_OnClick(p.ClickText(*object).c_str());
    }
    p.draw.redrawRequest = 1;
}

// The floor point under (x, y) inside the room becomes the target the tick walks the camera to.
void WalkToFloor(CQenPlyr& p, int x, int y)
{
    if (p.view.viewMode <= 0) return;
    _D3DVECTOR nearPoint, farPoint, unused;
    if (!Unproject(p, &p.camera.viewMatrix, 0.0f, x, y, x, y, nearPoint, unused) ||
        !Unproject(p, &p.camera.viewMatrix, 1.0f, x, y, x, y, farPoint, unused))
        return;
    _D3DVECTOR dir;
    SubtractVector(dir, farPoint, nearPoint);
    VectorNormalize(dir);
    if (!(dir.y < -0.001f)) return;
    const float t = -nearPoint.y / dir.y;
    const float fx = nearPoint.x + dir.x * t, fz = nearPoint.z + dir.z * t;
    _D3DVECTOR min, max;
    p.GetRoomBox(min, max);
    if (!(fx > min.x && fx < max.x && fz > min.z && fz < max.z)) return;
    p.camera.walkTarget = {fx, 0.0f, fz};
    p.camera.walkStep = 0;
}

// In the click mode a double click selects, deselects, switches moving on or off, or walks to the floor point.
void ClickModeDoubleClick(CQenPlyr& p, int x, int y)
{
    p.PickAttribute(x, y);
    // Keyword selection of parts in this view belongs to newer documents or to the "selattr3d" setting.
    const bool partSelected = (p.docs.orvversion > 1 || p.editing.selattr3d) && SelectPickedPartByKeyword(p);
    kubObject* object = partSelected ? nullptr : p.GetPickableObject();
    if (!partSelected && object != p.edit.selected) ChangeSelection(p, object);
    if (p.editing.translationmode != 0) {
        if (object) return;
        p.editing.translationmode = p.editing.prevTranslationMode = 0;
        p.draw.redrawRequest = 1;
    } else if (object) {
        p.editing.translationmode = p.editing.prevTranslationMode = 1;
        p.draw.redrawRequest = 1;
    } else {
        if (partSelected) return;
        WalkToFloor(p, x, y);
        FirePicked(p, kDoubleClickTrigger);
    }
}

// ---- Mouse move ----

// Dragging the camera icon in the plan view moves (1) or turns (2) the perspective camera it stands for.
void CameraIconMove(CQenPlyr& p, int x, int y)
{
    if (p.renderer) p.renderer->setCurrent(0);
    _D3DVECTOR last, now;
    if (Unproject(p, &p.camera.viewMatrix, 0.0f, p.input.lastX, p.input.lastY, x, y, last, now)) {
        _D3DMATRIX& kept = p.camera.savedCameraMatrix;
        if (p.drag.camIconDrag == 1) {
            kept._41 += now.x - last.x, kept._42 += now.y - last.y, kept._43 += now.z - last.z;
        } else {
            const _D3DVECTOR at{kept._41, kept._42, kept._43};
            _D3DVECTOR a{last.x - at.x, 0, last.z - at.z}, b{now.x - at.x, 0, now.z - at.z};
            VectorNormalize(a);
            VectorNormalize(b);
            float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, DotProduct(a, b))));
            _D3DVECTOR c;
            CrossProduct(c, a, b);
            if (c.y < 0) angle = -angle;
            if (std::isfinite(angle)) {
                kept._41 = kept._42 = kept._43 = 0;
                _D3DMATRIX turn;
                D3DUtil_SetRotateYMatrix(turn, -angle);
                MultiplyMatrix(kept, turn);
                kept._41 = at.x, kept._42 = at.y, kept._43 = at.z;
            }
        }
        if (p.nav.walkthroughmode == 5) TransformVector(p.view.orbitCenter, {0, 0, p.view.orbitDistance}, kept);
    }
    p.DrawHwnd(1, 1, 1);
    p.input.lastX = x;
    p.input.lastY = y;
}

} // namespace

// ---- Left button ----

int CQenPlyr::OnLButtonDown(unsigned, unsigned flags, long position)
{
    if (!host.initialized) return 0;
    if (WalkModeThree(*this)) {
        // The buttons held choose how this gesture navigates: right alone pitches, both move.
        if (!(flags & kRightFlag)) {
            nav.savedNavigationMode = nav.navigationmode;
        } else if (!(flags & kLeftFlag)) {
            nav.savedNavigationMode = nav.navigationmode;
            nav.navigationmode = 2;
        } else {
            nav.navigationmode = 1;
        }
    } else if (input.rightDown) {
        return 0;
    }
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    drag.dragging = 0;
    PressAt(*this, x, y);
    const int eventX = PositionX(position), eventY = PositionY(position);

    if (input.mousemode != 0) {
        if (input.mousemode < 3 && PickAttribute(x, y)) FirePicked(*this, 0);
        Fire_OnMouseDown(int(flags), eventX, eventY);
        return 0;
    }
    if (PanelInUse(*this) && ControlPanelPress(x, y) != 0) return 0;
    if (edit.urmode) {
        Fire_OnOPInURMode();
        return 0;
    }
    if ((overlay.extraui & 1) && PlanView(*this)) {
        const int part = CameraHitTest(x, y);
        if (part != 0) {
            drag.camIconDrag = part;
            operations.cleanupoperation();
            return 0;
        }
    }
    bool handleDrag = false;
    if (editing.translationmode != 0 && edit.selected) {
        if ((overlay.extraui & 8) && ShiftAlone()) {
            ShiftPress(*this, x, y);
            return 0;
        }
        if (overlay.extraui & 2) {
            const Handle handle = HandlePress(*this, x, y);
            if (handle == Handle::Done) return 0;
            handleDrag = handle == Handle::Drag;
        }
    }
    input.leftDown = 1;
    StartLeftGesture(*this, x, y, handleDrag);
    Fire_OnMouseDown(int(flags), eventX, eventY);
    return 0;
}

int CQenPlyr::OnLButtonUp(unsigned, unsigned, long)
{
    if (PendingIs(*this, "AttrSelected")) {
        host.pendingAction[0] = '\0';
        if (edit.selectedAttribute) {
            const char* name = edit.selectedAttribute->name;
            Fire_OnClick(std::string(name, strnlen(name, sizeof edit.selectedAttribute->name)).c_str());
        }
        draw.redrawRequest = 1;
    }
    if (input.doubleClicked) {
        input.doubleClicked = 0;
        return 0;
    }
    if (!host.initialized || input.mousemode != 0) return 0;
    if (WalkModeThree(*this))
        nav.navigationmode = nav.savedNavigationMode;
    else if (input.rightDown)
        return 0;
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    if (drag.camIconDrag != 0) {
        drag.camIconDrag = 0;
    } else if (edit.measuring && PlanView(*this)) {
        MeasureEnd(x, y);
    } else if (drag.rubberBand) {
        RubberBandSelect();
        operations.pushoperation();
        drag.rubberBand = 0;
    } else if (input.leftDown) {
        EndLeftGesture(*this, x, y);
    }
    input.leftDown = 0;
    DrawHwnd(1, 1, 1);
    return 0;
}

// ---- Double click ----

int CQenPlyr::OnLButtonDblClick(unsigned, unsigned, long)
{
    input.doubleClicked = 1;
    for (const char* cancelled :
         {"Fire_OnReqTransModeChange", "FireAttribute", "AttrSelected", "DeselSngClick3D", "ProcessGrouping"})
        if (PendingIs(*this, cancelled)) host.pendingAction[0] = '\0';
    if (!host.initialized || input.mousemode != 0) return 0;
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    if (PanelInUse(*this)) {
        const int id = controlPanel.HitTest(x, y);
        if (id != 0 && (!edit.urmode || id == 9 || id == 10)) return 0;
    }
    if (edit.urmode) {
        Fire_OnOPInURMode();
        return 0;
    }
    if (edit.groupingmode) {
        edit.groupingmode = 0;
        Fire_OnGroupingModeEnd();
        draw.redrawRequest = 1;
        return 0;
    }
    if (editing.clickmodechange && PerspectiveView(*this)) {
        ClickModeDoubleClick(*this, x, y);
    } else if (editing.translationmode == 0 && PickAttribute(x, y)) {
        FirePicked(*this, kDoubleClickTrigger);
    }
    return 0;
}

// ---- Right and middle buttons ----

int CQenPlyr::OnRButtonDown(unsigned message, unsigned flags, long position)
{
    if (!host.initialized || input.mousemode != 0) return 0;
    if (edit.urmode) {
        Fire_OnOPInURMode();
        return 0;
    }
    if (PlanView(*this) && edit.measuring) {
        // The right button takes back the last measured segment.
        if (!input.leftDown) {
            if (!edit.measurePoints.empty()) edit.measurePoints.pop_back();
            if (!edit.measureEnds.empty()) edit.measureEnds.pop_back();
        }
        draw.redrawRequest = 1;
        return 0;
    }
    if (WalkModeThree(*this)) return OnLButtonDown(message, flags, position);
    if (input.leftDown) return 0;
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    PressAt(*this, x, y);
    input.rightDown = 1;
    if (RightNavigates(*this))
        NavStart(x, y);
    else
        PickStart(x, y);
    Fire_OnMouseDown(int(flags), PositionX(position), PositionY(position));
    return 0;
}

int CQenPlyr::OnRButtonUp(unsigned message, unsigned flags, long position)
{
    if (!host.initialized || input.mousemode != 0) return 0;
    if (WalkModeThree(*this)) return OnLButtonUp(message, flags, position);
    if (input.leftDown) return 0;
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    if (RightNavigates(*this))
        NavEnd(x, y);
    else if (drag.dragging)
        PickEnd(x, y);
    input.rightDown = 0;
    return 0;
}

int CQenPlyr::OnMButtonDown(unsigned, unsigned flags, long position)
{
    if (!host.initialized || input.mousemode != 0) return 0;
    if (edit.urmode)
        Fire_OnOPInURMode();
    else
        Fire_OnMouseDown(int(flags), PositionX(position), PositionY(position));
    return 0;
}

int CQenPlyr::OnMButtonUp(unsigned, unsigned, long)
{
    return 0;
}

// ---- Mouse move ----

int CQenPlyr::OnMouseMove(unsigned, unsigned, long)
{
    if (!host.initialized) return 0;
    if (scene.sceneLoaded && (input.mousemode == 1 || input.mousemode == 2)) {
        input.hoverRequest = 1;
        return 0;
    }
    int x = 0, y = 0;
    GetMouseCoords(x, y);
    if (drag.camIconDrag != 0) {
        CameraIconMove(*this, x, y);
        return 0;
    }
    if (drag.rubberBand) {
        input.lastX = x;
        input.lastY = y;
        DrawHwnd(1, 1, 1);
        return 0;
    }
    // A grouping click that moves becomes a drag of the selection.
    if (edit.groupingmode && input.leftDown && !drag.dragging &&
        (std::abs(x - input.pressX) >= kClickSlop || std::abs(y - input.pressY) >= kClickSlop)) {
        host.pendingAction[0] = '\0';
        TransStart(x, y);
    }
    if (drag.dragging) {
        if (input.leftDown) TransMove(x, y);
        if (input.rightDown) PickMove(x, y);
    }
    return 0;
}

// ---- Wheel, keys, hot keys and the game pad's click ----

namespace
{

// Systems from 10.7 on scroll the other way round.
bool NaturalScrolling()
{
    int32_t major = 0, minor = 0, third = 0;
    CocGetSystemVersion(&major, &minor, &third);
    return major > 10 || (major == 10 && minor > 6);
}

// Any group in the playlist still playing.
bool AnimationPlaying(const CQenPlyr& p)
{
    for (const CPlaylist::Node* n = p.playlist.First(); n; n = n->next.get())
        if (n->group && !n->group->ended) return true;
    return false;
}

} // namespace

int CQenPlyr::OnMouseWheel(unsigned, unsigned wheel, long position)
{
    if (edit.urmode) {
        Fire_OnOPInURMode();
        input.wheelTicks = 0;
        return 0;
    }
    const int delta = static_cast<int16_t>((wheel >> 16) & 0xFFFF);
    if (delta == 0) {
        input.wheelTicks = 0;
        return 0;
    }
    // While objects are edited the wheel zooms only in the plan view with nothing selected, or, in the click
    // mode, once the selection is let go.
    bool zooms = true;
    if (editing.translationmode != 0) {
        if (!PlanView(*this) && !editing.clickmodechange) {
            zooms = false;
        } else if (!PlanView(*this)) {
            operations.addSelObjCommand(&edit.selected, edit.selected, nullptr);
            edit.selected = nullptr;
            Fire_OnDeselect();
            editing.translationmode = editing.prevTranslationMode = 0;
            draw.redrawRequest = 1;
        } else if (edit.selected) {
            zooms = false;
        }
    }
    if (zooms) {
        const bool up = (delta > 0) != NaturalScrolling();
        input.wheelTicks += up ? 120 : -120;
    }
    Fire_OnMouseWheel(static_cast<int>(wheel & 0xFFFF), delta, PositionX(position), PositionY(position));
    return 0;
}

int32_t CQenPlyr::NotifyMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    tagRECT client{0, 0, 0, 0};
    GetClientRect(host.window, &client);
    int mouseX = 0, mouseY = 0;
    GetMouseCoords(mouseX, mouseY);
    if (mouseX < 1 || mouseX >= client.right - client.left || mouseY < 1 || mouseY >= client.bottom - client.top)
        return 0;
    // The browser's own wheel events win: once one came, the page's copies are dropped.
    if (input.wheelNotified == 0) {
        const uint32_t wheel = static_cast<uint32_t>(delta) << 16;
        const uint32_t position = (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF);
        OnMouseWheel(0, wheel, static_cast<long>(static_cast<int32_t>(position)));
    }
    return 1;
}

int CQenPlyr::OnKeyDown(unsigned, unsigned key, long flags)
{
    if (static_cast<int>(key) == 27 && host.fullScreen) ScriptFullScreenMode(0, 0, 0);
    Fire_OnKeyDown(static_cast<int>(key), static_cast<int>(flags));
    return 0;
}

int CQenPlyr::OnKeyUp(unsigned, unsigned key, long flags)
{
    Fire_OnKeyUp(static_cast<int>(key), static_cast<int>(flags));
    return 0;
}

int CQenPlyr::OnHotKey(unsigned, unsigned identifier, long)
{
    if (identifier == input.hotKeyIncGamma) {
        IncGamma();
    } else if (identifier == input.hotKeyDecGamma) {
        DecGamma();
    } else if (identifier == input.hotKeyConfigure) {
        ScriptConfigure();
    } else if (identifier == input.hotKeyHome) {
        Home();
    } else if (identifier == input.hotKeyLayout) {
        display.renderinghint ^= 0x80;
        DrawHwnd(1, 1, 1);
    } else if (identifier == input.hotKeyPlay) {
        if (AnimationPlaying(*this)) {
            anim.paused = anim.paused ? 0 : 1;
        } else {
            AddAnimationGroup(anim.hotKeyGroup, 0, 0);
            draw.redrawRequest = 1;
        }
    } else if (identifier == input.hotKeyStereo) {
        const int last = display.quadBuffer ? 3 : 2;
        display.stereomode = display.stereomode >= last || display.stereomode < 0 ? 0 : display.stereomode + 1;
        DrawHwnd(1, 1, 1);
    }
    return 0;
}

int CQenPlyr::OnJoyClicked(unsigned, unsigned, long)
{
    tagRECT client{0, 0, 0, 0};
    GetClientRect(host.window, &client);
    int x = (client.right - client.left) / 2;
    if (display.stereomode == 2) x /= 2;
    const int y = (client.bottom - client.top) / 2;
    if (PickAttribute(x, y) && edit.pick.attribute)
        FireAttribute(edit.pick.attribute, edit.pick.attribute->triggerMask);
    return 0;
}
