// Picking: which material part and object lie under a view position, by the renderer's selection pick or by a ray
// against the triangles; the plan view's preference for furniture over walls; the selection's box top and handle
// icons as hit targets; and the keywords by which material parts can be selected.
//
// Sections: helpers | the pick record | selection picking | ray picking | pickable object | box tops and handles |
// keywords

#include "QenPlyr.h"

#include "BoxTriangles.h"
#include "InputSteps.h"
#include "Color.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "PluginWindow.h"
#include "SceneObject.h"
#include "StringUtil.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

constexpr float kHandleRadius = 12.0f; // pixels around a handle icon's centre that hit it
constexpr float kEdgeMargin = 5.0f;    // how far outside a wall's box a click may still meet its edges

using input_steps::PlanView;

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A model, or a clone with a source: what picking can hit.
bool Pickable(const kubObject* object)
{
    return object && (object->kind == KUB_MODEL || (object->kind == KUB_CLONE && CQenPlyr::ModelOf(object)));
}

bool Visible(const kubAttribute& part)
{
    return FloatToBYTE(part.colour[3]) != 0;
}

bool WallsSeeThrough(const CQenPlyr& p)
{
    return FloatToBYTE(p.display.wallalpha) != 255;
}

// Side-by-side stereo draws each eye into half of the area: a position maps onto the full width.
int StereoX(const CQenPlyr& p, int x)
{
    if (p.display.stereomode != 2) return x;
    const int half = p.host.window ? int(p.host.window->width / 2) : 0;
    if (x > half) x -= half;
    return x * 2;
}

// The current projection (OpenGL's layout is the row-vector layout) and the renderer's viewport.
void ReadProjection(const CQenPlyr& p, _D3DMATRIX& projection, int viewport[4])
{
    glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
    viewport[0] = viewport[1] = viewport[2] = viewport[3] = 0;
    if (p.renderer) p.renderer->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
}

// The model recorded in the pick, or null when the record holds none.
const kubModel* RecordedModel(const CQenPlyr& p)
{
    return Pickable(p.edit.pick.object) ? CQenPlyr::ModelOf(p.edit.pick.object) : nullptr;
}

bool WallOrPanel(const kubModel& model)
{
    return (model.roomKind & (RoomKindWall | RoomKindWallPanel)) != 0;
}

// ---- The pick record ----------------------------------------------------------------------------------------------

void Take(PICKREC& pick, kubObject* object, kubAttribute& part, float depth)
{
    CopyToSlot(pick.name, sizeof pick.name, std::string(part.name, strnlen(part.name, sizeof part.name)).c_str());
    pick.link = part.link;
    pick.sound = part.sound;
    pick.animationGroup = part.animationGroup;
    pick.depth = depth;
    pick.object = object;
    pick.attribute = &part;
    pick.hit = 1;
}

// A triangle's three corners through matrix (points, no division).
void Corners(const kubModel& model, const DISPLAYLIST& list, uint32_t first, const _D3DMATRIX& m, _D3DVECTOR (&v)[3])
{
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t index = list.corners[first + k].vertex;
        const _D3DVECTOR at = index < model.vertexCount ? model.vertices[index] : _D3DVECTOR{0, 0, 0};
        TransformVector(v[k], at, m);
    }
}

} // namespace

bool CQenPlyr::PickAttribute(int x, int y)
{
    if (nav.useRay) return PickAttributeByRay(x, y);
    x = StereoX(*this, x);
    edit.pick.Init();
    if (!renderer) return false;
    renderer->setCurrent(1);
    const auto held = HoldWorldMatrices(); // nothing in a pick moves an object
    const bool plan = PlanView(*this);
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->kind != KUB_MODEL) continue;
        const uint32_t kind = static_cast<const kubModel*>(o)->roomKind;
        if (!plan && WallsSeeThrough(*this) && (kind & (RoomKindWall | RoomKindCeiling)) &&
            objects.GetParentToWall(o) != -1)
            continue;
        PickObject(o, x, y);
    }
    for (const auto& slot : objects.objects)
        if (slot && slot->kind == KUB_CLONE) PickObject(slot.get(), x, y);
    return edit.pick.hit != 0;
}

// ---- Selection picking --------------------------------------------------------------------------------------------

namespace
{

// The plan view's order: furniture before walls and panels, pickable before not pickable, then the nearer.
bool TakesSelectionHit(const CQenPlyr& p, const kubModel& model, float depth)
{
    const kubModel* recorded = RecordedModel(p);
    const bool nearer = depth < p.edit.pick.depth;
    if (!PlanView(p) || !recorded) return nearer;
    if (WallOrPanel(*recorded) && (model.roomKind & RoomKindModel)) return true;
    if (!recorded->pickable) return model.pickable ? true : nearer;
    return model.pickable && nearer;
}

} // namespace

void CQenPlyr::PickObject(kubObject* object, int x, int y)
{
    if (!object || object->deleted || !object->visible || !renderer) return;
    const bool plan = PlanView(*this);
    if (!plan && display.hidewallmode && objects.IsHidden(object)) return;
    _D3DMATRIX world;
    GetWorldTransform(world, object);
    renderer->setWorld(&world._11);
    kubModel* model = ModelOf(object);
    if (!model) return;
    const bool wide = plan && !editing.selectedAttributeName.empty();
    for (uint32_t i = 0; i < model->attributeCount; ++i) {
        kubAttribute& part = model->attributes[i];
        if (!Visible(part) || !part.displayList) continue;
        float depth = FLT_MAX;
        if (!renderer->pick(x, y, part.displayList.get(), &depth, wide && part.wallPart ? 1 : 0)) continue;
        if (TakesSelectionHit(*this, *model, depth)) Take(edit.pick, object, part, depth);
    }
}

// ---- Ray picking --------------------------------------------------------------------------------------------------

namespace
{

struct Ray {
    _D3DVECTOR origin, direction; // in eye space
    float DepthAt(float t) const { return origin.z + t * direction.z; }
};

Ray EyeRay(const CQenPlyr& p, int x, int y)
{
    _D3DMATRIX projection, unproject;
    int viewport[4];
    ReadProjection(p, projection, viewport);
    D3DUtil_SetUnProjectionMatrix(unproject, IDENTITYMATRIX, IDENTITYMATRIX, projection, viewport);
    Ray ray;
    _D3DVECTOR far;
    TransformCoord(ray.origin, {float(x), float(y), 0.0f}, unproject);
    TransformCoord(far, {float(x), float(y), 1.0f}, unproject);
    SubtractVector(ray.direction, far, ray.origin);
    VectorNormalize(ray.direction);
    return ray;
}

// World x view of an object.
_D3DMATRIX EyeMatrix(CQenPlyr& p, kubObject* object)
{
    _D3DMATRIX world, eye;
    p.GetWorldTransform(world, object);
    MultiplyMatrix(eye, world, p.camera.viewMatrix);
    return eye;
}

// The plan view's order for ray hits: furniture over walls, the lineage that may be picked over one that may not,
// and a wall face is not displaced by its own top.
bool TakesRayHit(const CQenPlyr& p, const kubModel& model, const kubAttribute& part, float depth)
{
    const kubModel* recorded = RecordedModel(p);
    bool nearer = depth < p.edit.pick.depth;
    if (!PlanView(p) || !recorded) return nearer;
    if (WallOrPanel(*recorded) && (model.roomKind & RoomKindModel)) return true;
    const kubAttribute* was = p.edit.pick.attribute;
    const std::string name(part.name, strnlen(part.name, sizeof part.name));
    if (recorded == &model && was && was->wallPart && name.find("_T") != std::string::npos) nearer = false;
    const bool before = recorded->pickableInChain != 0, now = model.pickableInChain != 0;
    if (before == now) return nearer;
    return now;
}

// Wall faces are hit near their edges too in the plan view, so thin walls can be picked from above.
void PickWallEdges(CQenPlyr& p, const Ray& ray)
{
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->deleted || !o->visible || !Pickable(o)) continue;
        kubModel* model = CQenPlyr::ModelOf(o);
        if (!model->hasWallParts) continue;
        const _D3DMATRIX m = EyeMatrix(p, o);
        _D3DVECTOR boxMin = o->boxMin, boxMax = o->boxMax;
        CQenPlyr::TransformBB(boxMin, boxMax, m);
        if (ray.origin.x < boxMin.x - kEdgeMargin || ray.origin.x > boxMax.x + kEdgeMargin ||
            ray.origin.y < boxMin.y - kEdgeMargin || ray.origin.y > boxMax.y + kEdgeMargin)
            continue;
        for (uint32_t i = 0; i < model->attributeCount; ++i) {
            kubAttribute& part = model->attributes[i];
            if (!Visible(part) || !part.wallPart || !part.displayList) continue;
            const DISPLAYLIST& list = *part.displayList;
            for (uint32_t c = 0; c + 3 <= list.cornerCount; c += 3) {
                _D3DVECTOR v[3];
                Corners(*model, list, c, m, v);
                float t[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
                bool hit = false;
                for (int k = 0; k < 3; ++k)
                    hit = intersect_line(ray.origin, ray.direction, v[k], v[(k + 1) % 3], t[k]) || hit;
                if (!hit) continue;
                const float depth = ray.DepthAt(std::fmin(t[0], std::fmin(t[1], t[2])));
                if (depth < p.edit.pick.depth) Take(p.edit.pick, o, part, depth);
            }
        }
    }
}

// Outside the plan view hidden objects and, with see-through walls, walls, ceilings and what hangs on walls are
// passed over.
bool RayCandidate(CQenPlyr& p, kubObject* o, bool plan)
{
    if (!o || o->deleted || !o->visible || !Pickable(o)) return false;
    if (plan) return true;
    if ((p.display.hidewallmode || p.view.viewMode == 2) && p.objects.IsHidden(o)) return false;
    if (WallsSeeThrough(p) && ((CQenPlyr::ModelOf(o)->roomKind & (RoomKindWall | RoomKindCeiling)) ||
                               p.objects.GetParentToWall(o) != -1))
        return false;
    return true;
}

// Whether the ray can meet the object's box at all.
bool RayMeetsBox(const kubObject& o, const _D3DMATRIX& m, const Ray& ray, bool plan)
{
    _D3DVECTOR boxMin = o.boxMin, boxMax = o.boxMax;
    if (plan) {
        CQenPlyr::TransformBB(boxMin, boxMax, m);
        boxMin.x -= ray.origin.x, boxMax.x -= ray.origin.x;
        boxMin.y -= ray.origin.y, boxMax.y -= ray.origin.y;
    } else {
        // Turned so that the ray runs along +z through the origin.
        Quaternion q;
        Trackball(q, ray.direction, {0, 0, 1});
        _D3DMATRIX turn, both;
        QuaternionToMatrix(turn, q);
        MultiplyMatrix(both, m, turn);
        CQenPlyr::TransformBB(boxMin, boxMax, both);
    }
    return boxMin.x <= 0.001f && boxMax.x >= -0.001f && boxMin.y <= 0.001f && boxMax.y >= -0.001f;
}

void PickTriangles(CQenPlyr& p, const Ray& ray)
{
    const bool plan = PlanView(p);
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!RayCandidate(p, o, plan)) continue;
        const _D3DMATRIX m = EyeMatrix(p, o);
        if (!RayMeetsBox(*o, m, ray, plan)) continue;
        kubModel* model = CQenPlyr::ModelOf(o);
        for (uint32_t i = 0; i < model->attributeCount; ++i) {
            kubAttribute& part = model->attributes[i];
            if (!Visible(part) || !part.displayList) continue;
            const DISPLAYLIST& list = *part.displayList;
            // The first triangle met counts, not the nearest.
            for (uint32_t c = 0; c + 3 <= list.cornerCount; c += 3) {
                _D3DVECTOR v[3];
                Corners(*model, list, c, m, v);
                float t = 0;
                if (!intersect_fronttriangle(ray.origin, ray.direction, v[0], v[1], v[2], t) || t < 0) continue;
                const float depth = ray.DepthAt(t);
                if (TakesRayHit(p, *model, part, depth)) Take(p.edit.pick, o, part, depth);
                break;
            }
        }
    }
}

} // namespace

bool CQenPlyr::PickAttributeByRay(int x, int y)
{
    x = StereoX(*this, x);
    edit.pick.Init();
    const auto held = HoldWorldMatrices(); // nothing in a pick moves an object
    const Ray ray = EyeRay(*this, x, y);
    if (PlanView(*this) && !editing.selectedAttributeName.empty()) PickWallEdges(*this, ray);
    PickTriangles(*this, ray);
    return edit.pick.hit != 0;
}

// ---- Pickable object ----------------------------------------------------------------------------------------------

kubObject* CQenPlyr::GetPickableObject()
{
    kubObject* picked = edit.pick.object;
    const kubModel* model = ModelOf(picked);
    if (!picked || !model) return nullptr;
    if (model->pickable) return picked;
    // A part of a furniture piece selects the piece as a whole.
    kubObject* top = objects.GetParentObject(picked);
    if (!top || top == picked) return nullptr;
    edit.pick.object = top;
    const kubModel* topModel = ModelOf(top);
    return topModel && topModel->pickable ? top : nullptr;
}

// ---- Box tops and handles -----------------------------------------------------------------------------------------

namespace
{

// The selection as a model or a clone with a source, or null.
kubObject* SelectedPiece(const CQenPlyr& p)
{
    kubObject* s = p.edit.selected;
    return Pickable(s) ? s : nullptr;
}

_D3DVECTOR SelectionBoxMin(const CQenPlyr& p)
{
    const float* b = p.overlay.selectionBox;
    return {b[0], b[1], b[2]};
}

_D3DVECTOR SelectionBoxMax(const CQenPlyr& p)
{
    const float* b = p.overlay.selectionBox;
    return {b[3], b[4], b[5]};
}

} // namespace

void CQenPlyr::PickBoundingBox(int x, int y)
{
    kubObject* s = SelectedPiece(*this);
    if (!PlanView(*this) || !s || !renderer || WallOrPanel(*ModelOf(s))) return;
    const _D3DVECTOR lo = SelectionBoxMin(*this), hi = SelectionBoxMax(*this);
    _D3DVECTOR c[4] = {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    _D3DMATRIX world;
    GetWorldTransform(world, s);
    renderer->setWorld(&world._11);
    renderer->project(&c[0].x, &c[0].y, &c[0].z);
    if (c[0].z > edit.pick.depth) return;
    for (int i = 1; i < 4; ++i)
        renderer->project(&c[i].x, &c[i].y, &c[i].z);
    const _D3DVECTOR at{float(x), float(y), c[0].z};
    for (int i = 0; i < 4; ++i) {
        const _D3DVECTOR& a = c[i];
        const _D3DVECTOR& b = c[(i + 1) % 4];
        if ((b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x) < 0) return;
    }
    edit.pick.object = s;
}

void CQenPlyr::PickBoundingBox2(int x, int y)
{
    kubObject* s = SelectedPiece(*this);
    if (!s || !renderer || WallOrPanel(*ModelOf(s))) return;
    _D3DMATRIX world;
    GetWorldTransform(world, s);
    renderer->setWorld(&world._11);
    _D3DVECTOR from{float(x), float(y), 0.0f}, to{float(x), float(y), 1.0f}, direction;
    renderer->unProject(&from.x, &from.y, &from.z);
    renderer->unProject(&to.x, &to.y, &to.z);
    SubtractVector(direction, to, from);
    VectorNormalize(direction);
    const _D3DVECTOR lo = SelectionBoxMin(*this), hi = SelectionBoxMax(*this);
    using box_triangles::Corner;
    for (const auto& t : box_triangles::kTriangles) {
        float distance = 0;
        if (intersect_triangle(from, direction, Corner(lo, hi, t[0]), Corner(lo, hi, t[1]),
                               Corner(lo, hi, t[2]), distance)) {
            edit.pick.object = s;
            return;
        }
    }
}

namespace
{

// Handles as bits: 1 rotate, 2 vertical move, 4 copy (or swap), 8 delete.
constexpr uint32_t kRotate = 1, kVertical = 2, kCopy = 4, kDelete = 8;

std::string SceneFileName(const CQenPlyr& p, const kubObject& object)
{
    if (object.fileIndex < 0 || size_t(object.fileIndex) >= p.scene.files.size()) return std::string();
    return GetFileNameString(p.scene.files[size_t(object.fileIndex)].fileName);
}

uint32_t OfferedHandles(const CQenPlyr& p, const kubObject& s)
{
    const std::string name = SceneFileName(p, s);
    const bool furniture = StartsWith(name.c_str(), "furn_");
    uint32_t offered = kCopy | kDelete | ((p.editing.rotationAxis & 2) ? kRotate : 0);
    if (p.overlay.hidecopyicon && !(p.overlay.showexchangeicon && furniture)) offered &= ~kCopy;
    if (!PlanView(p) && (p.overlay.extraui & 4) && (p.editing.moveAxis & 2)) offered |= kVertical;
    if (furniture) {
        if (!p.objects.IsFirstPickable(&s)) offered &= kRotate | kVertical;
    } else if (!StartsWith(name.c_str(), "pillar") && !StartsWith(name.c_str(), "beam") &&
               !StartsWith(name.c_str(), "dwall")) {
        offered &= kVertical | kDelete;
    }
    if (!(p.editing.readonlymode & 2)) offered &= kCopy | kDelete;
    if (!(p.editing.readonlymode & 4)) offered &= ~kDelete;
    if (!(p.editing.readonlymode & 8)) offered &= ~kCopy;
    return offered;
}

} // namespace

int CQenPlyr::ControllerHitTest(int x, int y)
{
    const kubObject* s = edit.selected;
    if (!s || !(editing.readonlymode & 1) || s->locked) return 0;
    if (s->kind == KUB_MODEL && static_cast<const kubModel*>(s)->roomKind == RoomKindWall) return 0;
    const uint32_t offered = OfferedHandles(*this, *s);
    for (int handle = 0; handle < 4; ++handle) {
        if (!(offered & (1u << handle))) continue;
        const float dx = float(x) - float(overlay.controllerRects[handle * 3]);
        const float dy = float(y) - float(overlay.controllerRects[handle * 3 + 1]);
        if (std::sqrt(dx * dx + dy * dy) < kHandleRadius) return handle + 1;
    }
    return 0;
}

// ---- Keywords -----------------------------------------------------------------------------------------------------

bool CQenPlyr::IsKeywordHit(const char* name) const
{
    if (!name) return false;
    const std::string text(name);
    const bool back = text.size() >= 2 && text.compare(text.size() - 2, 2, "_b") == 0;
    for (const std::string& keyword : Split(editing.selectedAttributeName, "|")) {
        if (text.compare(0, keyword.size(), keyword) != 0) continue;
        // The back faces of walls are never chosen by the wall keywords.
        if ((keyword == "wall" || keyword == "wl") && back) continue;
        return true;
    }
    return false;
}

void CQenPlyr::SelectAttribute(const char* keywords)
{
    if (!keywords) return;
    editing.selectedAttributeName = keywords;
    edit.selectedAttribute = nullptr;
    draw.redrawRequest = 1;
}
