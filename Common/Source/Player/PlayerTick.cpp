// The periodic tick: hover tips, the end of a blink, the walk to a double-clicked point, a queued reload, the load
// event, one deferred task, and the frame step that advances navigation, downloads and animation. Nothing here
// waits: whatever is not ready stays queued for a later tick.
//
// Sections: helpers | hover tips | blink and walk | reload and load event | deferred tasks | OnTimer and the frame
// step | idle work and page visibility

#include "QenPlyr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Attribute.h"
#include "BrowserStreams.h"
#include "KubMath.h"
#include "NetscapeHelperObject.h"
#include "SceneObject.h"
#include "ThreeDLib.h"
#include "WinShims.h"

namespace
{

// ---- Helpers ----

// The mouse drives the camera: the arrow cursor belongs to this mode only.
bool Navigating(const CQenPlyr& p)
{
    return p.input.mousemode == 0 && p.editing.translationmode == 0;
}

bool PlanView(const CQenPlyr& p)
{
    return p.camera.cameraMode != 0 && p.camera.topView != 0;
}

bool Differs(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return std::fabs(a.x - b.x) > 0.001f || std::fabs(a.y - b.y) > 0.001f || std::fabs(a.z - b.z) > 0.001f;
}

// The action a hit part offers on click: 0 sound, 1 link, 2 animation group; -1 none or not clickable.
int ClickAction(const PICKREC& pick)
{
    const kubAttribute* part = pick.attribute;
    if (!pick.hit || !part || !(part->triggerMask & 3)) return -1;
    if (!part->sound.empty()) return 0;
    if (!part->link.empty()) return 1;
    if (part->animationGroup < 0xfffe) return 2;
    return -1;
}

// ---- Hover tips ----

bool TipsOn(const CQenPlyr& p)
{
    return Navigating(p) || ((p.overlay.extraui & 1) && PlanView(p)) || ((p.overlay.extraui & 2) && p.edit.selected) ||
           ((p.overlay.extraui & 4) && p.objects.Size() >= 4);
}

// The arrow cursor and no tip: the mouse has moved or rested long enough.
void ClearTip(CQenPlyr& p)
{
    if (Navigating(p)) p.SetCursorImage(3);
    if (p.host.tipHandle) {
        p.HideTip(p.host.tipHandle);
        p.host.tipHandle = nullptr;
    }
}

// With a game pad the event banner goes with the tip; answers the redraw it needs.
int ClearBanner(CQenPlyr& p)
{
    if (!p.pad.gamepad || p.overlay.eventBanner == -1) return 0;
    p.overlay.eventBanner = -1;
    return 1;
}

void ShowTipAt(CQenPlyr& p, int x, int y)
{
    if (Navigating(p)) {
        p.SetCursorImage(3);
        if (p.PickAttribute(x, y)) {
            const int action = ClickAction(p.edit.pick);
            if (action >= 0) p.SetCursorImage(action);
        }
    }
    std::string text;
    bool found = false;
    int hit;
    if ((p.overlay.extraui & 4) && p.objects.Size() >= 4 && (hit = p.controlPanel.HitTest(x, y)) != 0) {
        text = p.controlPanel.GetTip(std::abs(hit));
        found = true;
    } else if ((p.overlay.extraui & 1) && PlanView(p) && (hit = p.CameraHitTest(x, y)) != 0) {
        text = p.CameraGetTip(hit);
        found = true;
    } else if ((p.overlay.extraui & 2) && p.edit.selected && (hit = p.ControllerHitTest(x, y)) != 0) {
        if (hit == 3 && p.overlay.showexchangeicon) hit = 5;
        text = p.ControllerGetTip(hit);
        found = true;
    }
    if (found) p.host.tipHandle = p.ShowTip(tagRECT{x, y, x, y + 16}, text);
}

// With a game pad: the banner of what lies at the centre of the view.
int AimBanner(CQenPlyr& p)
{
    tagRECT client{0, 0, 0, 0};
    GetClientRect(p.host.window, &client);
    int x = (client.right - client.left) / 2;
    const int y = (client.bottom - client.top) / 2;
    if (p.display.stereomode == 2) x /= 2;
    const PICKREC kept = p.edit.pick;
    if (p.PickAttribute(x, y)) {
        const int action = ClickAction(p.edit.pick);
        if (action >= 0) p.overlay.eventBanner = action;
    }
    p.edit.pick = kept;
    p.input.keyNavMoving = 0;
    p.input.mouseNavMoving = 0;
    return 1;
}

int HoverStep(CQenPlyr& p)
{
    if (!p.scene.sceneLoaded || !p.CheckWindowVisible()) return 0;
    const bool tips = TipsOn(p);
    int x = p.input.hoverMouseX, y = p.input.hoverMouseY;
    if (tips) {
        p.GetMouseCoords(x, y);
        if (x != p.input.hoverMouseX || y != p.input.hoverMouseY) p.input.hoverCount = 0;
        p.input.hoverMouseX = x;
        p.input.hoverMouseY = y;
    }
    if (p.pad.gamepad) {
        // Walking straight on with the pad keeps the tip; turning and moving at once is a new view.
        if (Differs(p.camera.cameraPosition, p.input.hoverCameraPosition) &&
            Differs(p.camera.cameraRotation, p.input.hoverCameraRotation))
            p.input.hoverCount = 0;
        p.input.hoverCameraPosition = p.camera.cameraPosition;
        p.input.hoverCameraRotation = p.camera.cameraRotation;
    }
    if (p.input.wheelTicks != 0) p.input.hoverCount = 0;

    int redraw = 0;
    if (p.input.hoverCount < 6 || p.input.hoverCount == 330) {
        if (tips) ClearTip(p);
        redraw = ClearBanner(p);
    } else if (p.input.hoverCount == 6) {
        if (tips) ShowTipAt(p, x, y);
        if (p.pad.gamepad) redraw = AimBanner(p);
    } else if (p.input.hoverCount > 330) {
        p.input.hoverCount = 330;
    }
    ++p.input.hoverCount;
    return redraw;
}

// ---- Blink and walk ----

int BlinkStep(CQenPlyr& p)
{
    if (p.overlay.blinkCounter == -1) return 0;
    if (++p.overlay.blinkCounter >= 30) {
        for (const auto& slot : p.objects.objects) {
            if (!slot || slot->kind != KUB_MODEL) continue;
            const kubModel& model = static_cast<const kubModel&>(*slot);
            for (uint32_t i = 0; i < model.attributeCount; ++i)
                model.attributes[i].blink = 0;
        }
        p.overlay.blinkCounter = -1;
    }
    return 1;
}

// One of the remaining steps of the walk: the camera covers 1/remaining of the way left.
void WalkOneStep(CQenPlyr& p, float remaining)
{
    const float near = 200.0f * p.scene.unitScale;
    if (p.view.viewMode == 1) {
        // The camera stops short of the point, by the same distance the orbit keeps.
        _D3DVECTOR ahead{p.camera.cameraMatrix._31, 0.0f, p.camera.cameraMatrix._33};
        VectorNormalize(ahead);
        const _D3DVECTOR stop{p.camera.walkTarget.x - ahead.x * near, p.camera.cameraPosition.y,
                              p.camera.walkTarget.z - ahead.z * near};
        p.camera.cameraPosition.x += (stop.x - p.camera.cameraPosition.x) / remaining;
        p.camera.cameraPosition.z += (stop.z - p.camera.cameraPosition.z) / remaining;
        p.camera.cameraMatrix._41 = p.camera.cameraPosition.x;
        p.camera.cameraMatrix._43 = p.camera.cameraPosition.z;
    } else {
        _D3DVECTOR away{p.camera.cameraPosition.x - p.view.orbitCenter.x,
                        p.camera.cameraPosition.y - p.view.orbitCenter.y,
                        p.camera.cameraPosition.z - p.view.orbitCenter.z};
        VectorNormalize(away);
        p.view.orbitCenter.x += (p.camera.walkTarget.x - p.view.orbitCenter.x) / remaining;
        p.view.orbitCenter.z += (p.camera.walkTarget.z - p.view.orbitCenter.z) / remaining;
        p.view.orbitDistance = near + (p.view.orbitDistance - near) * (remaining - 1.0f) / remaining;
        p.camera.cameraPosition = {p.view.orbitCenter.x + away.x * p.view.orbitDistance,
                                   p.view.orbitCenter.y + away.y * p.view.orbitDistance,
                                   p.view.orbitCenter.z + away.z * p.view.orbitDistance};
        p.camera.cameraMatrix._41 = p.camera.cameraPosition.x;
        p.camera.cameraMatrix._42 = p.camera.cameraPosition.y;
        p.camera.cameraMatrix._43 = p.camera.cameraPosition.z;
    }
    _D3DMATRIX view;
    InvertMatrix(view, p.camera.cameraMatrix);
    p.SetViewMatrix(view);
    p.CheckSegmentVisibility();
}

int WalkStep(CQenPlyr& p)
{
    if (p.camera.walkStep < 0) return 0;
    if (p.camera.walkStep == 0) {
        p.camera.walkStep = 1;
    } else if (p.camera.walkStep >= 11) {
        p.camera.walkStep = -1;
    } else {
        WalkOneStep(p, static_cast<float>(11 - p.camera.walkStep));
        ++p.camera.walkStep;
    }
    return 1;
}

// ---- Reload and load event ----

// A generated room pending for the reload: one loaded-file entry for it, built at once for a local page and
// through a pseudo document otherwise.
void ReloadRoom(CQenPlyr& p, int32_t kind, void (CQenPlyr::*create)())
{
    p.scene.files.resize(1);
    if (p.load.localLoad) {
        (p.*create)();
        return;
    }
    p.scene.files[0].kind = kind;
    p.load.pendingOrvText = "dummy";
    p.DownloadFile(std::string(), DownloadDocument);
}

void ReloadStep(CQenPlyr& p)
{
    if (!p.load.reloadPending || (p.downloader && p.downloader->IsBusy())) return;
    p.load.reloadPending = 0;
    p.Reset();
    if (!p.room.roomPoints.empty()) {
        ReloadRoom(p, 2, &CQenPlyr::CreateMadori);
    } else if (!p.room.room2Walls.empty()) {
        ReloadRoom(p, 4, &CQenPlyr::CreateMadori2);
    } else {
        const std::string url = std::move(p.load.reloadUrl);
        p.load.reloadUrl.clear();
        p.Filename(url.c_str());
    }
}

void LoadEventStep(CQenPlyr& p)
{
    if (!p.scene.onLoadPending) return;
    p.scene.onLoadPending = 0;
    p.Fire_OnLoad();
    if (p.plan.madoriConverted) p.Fire_OnMadoriConverted(p.plan.madoriConverted);
}

// ---- Deferred tasks ----

// A task that a second click may still cancel waits until the double-click time has passed since the press.
bool PastDoubleClick(CQenPlyr& p)
{
    const uint32_t since = p.GetTicks() - p.input.pressTime; // unsigned: right across the wrap of the clock
    return since > static_cast<uint32_t>(p.GetDblClickInterval());
}

void LeaveMoveMode(CQenPlyr& p)
{
    p.editing.prevTranslationMode = 0;
    p.editing.translationmode = 0;
}

bool Deselect(CQenPlyr& p)
{
    if (p.input.leftDown || p.input.rightDown) return false;
    p.operations.addSelObjCommand(&p.edit.selected, p.edit.selected, nullptr);
    p.operations.pushoperation();
    p.edit.selected = nullptr;
    p.Fire_OnDeselect();
    if (p.editing.clickmodechange && !p.camera.topView) LeaveMoveMode(p);
    return true;
}

bool Grouping(CQenPlyr& p)
{
    if (p.input.leftDown) return false;
    const kubObject* object = p.GetPickableObject();
    if (object && object->kind == KUB_MODEL && static_cast<const kubModel*>(object)->roomKind == RoomKindModel) {
        p.ProcessGrouping();
    } else {
        p.edit.groupingmode = 0;
        p.Fire_OnGroupingModeEnd();
    }
    return true;
}

// Runs the task named in pendingAction when it is due; true when the tick must end with a full redraw.
bool DeferredStep(CQenPlyr& p)
{
    const std::string name(p.host.pendingAction, strnlen(p.host.pendingAction, sizeof p.host.pendingAction));
    auto is = [&name](const char* task) { return name == task; };
    const bool afterDoubleClick =
        is("Fire_OnReqTransModeChange") || is("FireAttribute") || is("DeselSngClick3D") || is("ProcessGrouping");
    const bool atOnce = is("PrintFormProc") || is("LoadOrvLocalProc") || is("SaveOrvLocalProc") ||
                        is("OnCaptureButtonClicked") || is("OnPrintButtonClicked") || is("OnInitialized");
    if (!atOnce && !(afterDoubleClick && PastDoubleClick(p))) return false;

    // The task may queue another one: the slot is cleared before it runs.
    const std::string task = name;
    p.host.pendingAction[0] = '\0';
    if (task == "PrintFormProc") {
        p.PrintFormProc();
    } else if (task == "LoadOrvLocalProc" || task == "SaveOrvLocalProc") {
        char path[kOrvPathResultSize] = {};
        if (task == "LoadOrvLocalProc")
            p.LoadOrvLocalProc(path);
        else
            p.SaveOrvLocalProc(path);
    } else if (task == "OnCaptureButtonClicked") {
        bool handled = false;
        p.Fire_OnCaptureButtonClicked(handled);
        if (!handled) p.SaveScreenProc();
    } else if (task == "OnPrintButtonClicked") {
        bool handled = false;
        p.Fire_OnPrintButtonClicked(handled);
        if (!handled) p.PrintForm(p.draw.printForm.argument);
    } else if (task == "OnInitialized") {
        p.Fire_OnInitialized();
    } else if (task == "Fire_OnReqTransModeChange") {
        LeaveMoveMode(p);
        return true;
    } else if (task == "FireAttribute") {
        if (p.PickAttribute(p.input.pressX, p.input.pressY) && p.edit.pick.attribute)
            p.FireAttribute(p.edit.pick.attribute, p.edit.pick.attribute->triggerMask);
    } else if (task == "DeselSngClick3D") {
        return Deselect(p);
    } else if (task == "ProcessGrouping") {
        return Grouping(p);
    }
    return false;
}

} // namespace

// ---- OnTimer and the frame step ----

int CQenPlyr::OnTimer(unsigned, unsigned, long)
{
    int redraw = HoverStep(*this);
    redraw |= BlinkStep(*this);
    redraw |= WalkStep(*this);
    ReloadStep(*this);
    LoadEventStep(*this);
    const bool fullRedraw = host.pendingAction[0] != '\0' && DeferredStep(*this);
    // A tick that changed the view draws it whole and leaves navigation, downloads and animation to the next.
    if (fullRedraw || redraw)
        DrawHwnd(1, 1, 1);
    else
        DrawScene();
    return 0;
}

void CQenPlyr::DrawScene()
{
    if (!host.initialized) return;
    const int speed = CheckSpeed();
    const int download = CheckDownload();
    const int animation = CheckAnimation() ? 1 : 0;
    DrawHwnd(static_cast<unsigned long>(speed | download | animation | draw.redrawRequest), 1, 1);
    // The navigation step and the frame have taken this tick's hover and game-pad moves.
    input.hoverRequest = 0;
    pad.padMoved = 0;
}

// ---- Idle work and page visibility ----

int CQenPlyr::OnIdle(unsigned, unsigned, long)
{
    if (host.initialized && sound) sound->OnTask();
    return 0;
}

int CQenPlyr::CheckWindowVisible()
{
    std::string visibility;
    if (!browser || !browser->GetElementVisibility(host.instance, visibility)) return 1;
    return strncasecmp(visibility.c_str(), "hidden", 6) == 0 ? 0 : 1;
}
