// Steps the mouse handlers and the navigation step share: the views, the modifier keys and the deferred actions.
#pragma once

#include "QenPlyr.h"
#include "SceneObject.h"
#include "KubMath.h"
#include "ThreeDLib.h"

#include <cstring>

namespace input_steps
{

// Exactly the shift key among the modifier keys held now.
bool ShiftAlone();

inline bool PlanView(const CQenPlyr& p)
{
    return p.camera.cameraMode != 0 && p.camera.topView != 0;
}

inline bool PerspectiveView(const CQenPlyr& p)
{
    return p.camera.cameraMode == 0 && p.camera.topView == 0;
}

// Queues a click action for the tick, which runs it once the double-click time has passed.
inline void QueueClickAction(CQenPlyr& p, const char* name)
{
    p.input.pressTime = p.GetTicks();
    CopyToSlot(p.host.pendingAction, sizeof p.host.pendingAction, name);
}

// A picked part that one of the keywords names becomes the selected part (the next release tells the page); a
// picked part they miss lets go of the selected one. True when a part was selected.
inline bool SelectPickedPartByKeyword(CQenPlyr& p)
{
    if (p.editing.selectedAttributeName.empty() || !p.edit.pick.attribute) return false;
    if (p.IsKeywordHit(p.edit.pick.attribute->name)) {
        p.edit.selectedAttribute = p.edit.pick.attribute;
        CopyToSlot(p.host.pendingAction, sizeof p.host.pendingAction, "AttrSelected");
        return true;
    }
    if (p.edit.selectedAttribute) {
        p.edit.selectedAttribute = nullptr;
        p.draw.redrawRequest = 1;
    }
    return false;
}

inline bool PendingIs(const CQenPlyr& p, const char* name)
{
    return std::strncmp(p.host.pendingAction, name, sizeof p.host.pendingAction) == 0;
}

// Two window points unprojected at depth with the model-view matrix m (null: the identity); the renderer's own
// matrix comes back. False without a renderer.
inline bool Unproject(CQenPlyr& p, const _D3DMATRIX* m, float depth, int x0, int y0, int x1, int y1, _D3DVECTOR& p0,
                      _D3DVECTOR& p1)
{
    if (!p.renderer) return false;
    ThreeDLib& r = *p.renderer;
    const _D3DMATRIX identity = IDENTITYMATRIX;
    r.matrixMode(ThreeDLib::tdlModelView);
    r.pushMatrix();
    r.loadMatrix(&(m ? *m : identity).m[0][0]);
    p0 = {float(x0), float(y0), depth};
    p1 = {float(x1), float(y1), depth};
    r.unProject(&p0.x, &p0.y, &p0.z);
    r.unProject(&p1.x, &p1.y, &p1.z);
    r.popMatrix();
    return true;
}

// Keeps the components of d that the axes allow (x 4, y 2, z 1).
inline void KeepAxes(_D3DVECTOR& d, int axes)
{
    if (!(axes & 4)) d.x = 0;
    if (!(axes & 2)) d.y = 0;
    if (!(axes & 1)) d.z = 0;
}

// d turned into (back = false) or out of (back = true) the frame of a user rotation (degrees).
inline _D3DVECTOR Turned(const _D3DVECTOR& d, const _D3DVECTOR& rotation, bool back)
{
    constexpr float kRadiansPerDegree = 0.017453292f;
    _D3DMATRIX m, inverse;
    D3DUtil_SetRotateXYZMatrix(m, rotation, -kRadiansPerDegree);
    if (back) {
        InvertMatrix(inverse, m);
        m = inverse;
    }
    _D3DVECTOR out;
    TransformNormal(out, d, m);
    return out;
}

// s joins the group of the support it was set down on; a support with no group gets a new one first.
inline void JoinGroupOf(CQenPlyr& p, kubObject* s, kubObject* support)
{
    int32_t group = support->groupId;
    if (group == -1) {
        p.records.groups.emplace_back();
        group = int32_t(p.records.groups.size() - 1);
        p.ApplyGroup(support, group);
    }
    p.ApplyGroup(s, group);
}

} // namespace input_steps
