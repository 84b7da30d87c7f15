// The page's edits of the selection outside a drag: turning it by steps, locking it, showing its box and
// deselecting it.

#include "QenPlyr.h"

#include "KubMath.h"
#include "SceneObject.h"

#include <cmath>

namespace
{

constexpr float kSmallestStep = 0.001f; // a step at most this small keeps the angle

// One step further along the axis, onto the step grid; a step that is no number keeps the angle too.
float TurnedBy(float angle, float step)
{
    if (!std::isfinite(step) || std::fabs(step) <= kSmallestStep) return angle;
    return step * std::floor((step + angle) / step);
}

} // namespace

void CQenPlyr::TurnObject(float x, float y, float z)
{
    kubObject* s = edit.selected;
    if (!s || s->locked || !(editing.readonlymode & 2)) return;
    if (s->kind == KUB_MODEL && !(static_cast<kubModel*>(s)->roomKind & (RoomKindModel | RoomKindWallPanel))) return;
    const _D3DVECTOR& r = s->offsetRotation;
    _D3DVECTOR turned{TurnedBy(r.x, x), TurnedBy(r.y, y), TurnedBy(r.z, z)};
    ClampAngle(turned);
    UpdateOffsets(s->offsetPosition, turned, s->offsetScale);
    CloseEditStep();
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetObjectLock(unsigned char flag)
{
    if (edit.selected) edit.selected->locked = flag;
    if (overlay.boundingbox) DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetBoundingBox(unsigned char flag)
{
    if (flag == overlay.boundingbox) return;
    overlay.boundingbox = flag;
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::DeselectObject()
{
    if (!edit.selected) return;
    operations.addSelObjCommand(&edit.selected, edit.selected, nullptr);
    CloseEditStep();
    edit.selected = nullptr;
    if (edit.groupingmode) {
        edit.groupingmode = 0;
        Fire_OnGroupingModeEnd();
    }
    DrawHwnd(1, 1, 1);
}
