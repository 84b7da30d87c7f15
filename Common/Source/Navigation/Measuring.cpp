// Measuring in the plan view: a press starts a segment at a point snapped to whole user units and to the nearest
// box edge on screen, the navigation step drags its end, and the release keeps it when it is long enough.
//
// Sections: box edges on screen | segments

#include "QenPlyr.h"

#include <cfloat>

#include "FloorPlan.h"
#include "InputSteps.h"
#include "KubMath.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

namespace
{

constexpr float kEdgeReach = 10.0f;   // pixels from an edge within which a point snaps onto it
constexpr float kShortestSegment = 5; // user units a segment needs to be kept

// ---- Box edges on screen ------------------------------------------------------------------------------------------

// The view, the renderer's projection and viewport: the three pieces of every window mapping here.
struct WindowMapping {
    _D3DMATRIX projection;
    int viewport[4] = {0, 0, 0, 0};
};

WindowMapping ReadMapping(CQenPlyr& p)
{
    WindowMapping m;
    p.renderer->getProjection(&m.projection._11);
    p.renderer->getViewport(&m.viewport[0], &m.viewport[1], &m.viewport[2], &m.viewport[3]);
    return m;
}

// The eight corners of a box in window pixels: the bottom face in order round it, then the top face.
void CornersOnScreen(const _D3DVECTOR& lo, const _D3DVECTOR& hi, const _D3DMATRIX& toWindow, kubPoint out[8])
{
    const _D3DVECTOR corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                                   {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    for (int i = 0; i < 8; ++i) {
        _D3DVECTOR w;
        TransformCoord(w, corners[i], toWindow);
        out[i] = kubPoint(w.x, w.y);
    }
}

// The nearest foot on the twelve edges of the box within reach of at; true when one was nearer than best.
bool NearerEdgeFoot(const kubPoint corners[8], const kubPoint& at, kubPoint& foot, float& best)
{
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        const int edges[3][2] = {{i, next}, {i + 4, next + 4}, {i, i + 4}};
        for (const auto& e : edges) {
            kubPoint f;
            float distance = 0;
            if (at.IsOn(corners[e[0]], corners[e[1]], kEdgeReach, f, distance) && distance < best) {
                best = distance;
                foot = f;
                found = true;
            }
        }
    }
    return found;
}

} // namespace

void CQenPlyr::SnapToBB(_D3DVECTOR& point)
{
    if (!renderer) return;
    const WindowMapping m = ReadMapping(*this);
    _D3DMATRIX toWindow;
    D3DUtil_SetProjectionMatrix(toWindow, IDENTITYMATRIX, camera.viewMatrix, m.projection, m.viewport);
    _D3DVECTOR s;
    TransformCoord(s, point, toWindow);
    const kubPoint at(s.x, s.y);

    kubPoint foot;
    float best = FLT_MAX;
    bool found = false;
    const auto held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->deleted || !o->visible || !ModelOf(o)) continue;
        _D3DMATRIX world, boxToWindow;
        GetWorldTransform(world, o);
        D3DUtil_SetProjectionMatrix(boxToWindow, world, camera.viewMatrix, m.projection, m.viewport);
        kubPoint corners[8];
        CornersOnScreen(o->boxMin, o->boxMax, boxToWindow, corners);
        found = NearerEdgeFoot(corners, at, foot, best) || found;
    }
    if (!found) return;
    _D3DMATRIX toWorld;
    D3DUtil_SetUnProjectionMatrix(toWorld, IDENTITYMATRIX, camera.viewMatrix, m.projection, m.viewport);
    TransformCoord(point, {foot.x, foot.y, s.z}, toWorld);
}

// ---- Segments -----------------------------------------------------------------------------------------------------

void CQenPlyr::MeasureStart(int x, int y)
{
    SetCapture();
    _D3DVECTOR point, unused;
    if (!input_steps::Unproject(*this, &camera.viewMatrix, 0.5f, x, y, x, y, point, unused)) return;
    // Whole user units, halves away from zero.
    for (float* v : {&point.x, &point.y, &point.z}) {
        *v /= scene.unitScale;
        SnapValue(*v, 1);
        *v *= scene.unitScale;
    }
    SnapToBB(point);
    edit.measurePoints.push_back(point);
    edit.measureEnds.push_back(point);
}

void CQenPlyr::MeasureEnd(int, int)
{
    if (!edit.measurePoints.empty() && !edit.measureEnds.empty()) {
        _D3DVECTOR d;
        SubtractVector(d, edit.measureEnds.back(), edit.measurePoints.back());
        if (Magnitude(d) / scene.unitScale < kShortestSegment) {
            edit.measurePoints.pop_back();
            edit.measureEnds.pop_back();
        }
    }
    ReleaseCapture();
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::ResetMeasure()
{
    edit.measurePoints.clear();
    edit.measureEnds.clear();
    draw.redrawRequest = 1;
}
