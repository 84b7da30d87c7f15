// The camera's collision while it moves: the move from one point to another against the triangles of every model
// and clone in the scene. A model is rejected by its box before its triangles are looked at, and a triangle by its
// facing and its box before the exact ray and sphere tests. A blocking part holds the camera back; a part the
// camera passes through only runs its touch actions.

#include "QenPlyr.h"

#include <algorithm>
#include <cmath>

#include "Attribute.h"
#include "KubMath.h"
#include "SceneObject.h"
#include "CameraSteps.h"
#include "ThreeDLib.h"

namespace
{

constexpr uint16_t kTouchTrigger = 4;
constexpr float kShortestMove = 0.001f;

struct Box {
    _D3DVECTOR min, max;
};

bool Finite(const _D3DVECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Overlap(const Box& a, const _D3DVECTOR& min, const _D3DVECTOR& max)
{
    return a.min.x <= max.x && a.max.x >= min.x && a.min.y <= max.y && a.max.y >= min.y && a.min.z <= max.z &&
           a.max.z >= min.z;
}

// The box of the segment a-b grown by r on every axis.
Box SegmentBox(const _D3DVECTOR& a, const _D3DVECTOR& b, float r)
{
    return {{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r},
            {std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r}};
}

// The first triangle of the part facing the move that the ray A + t dir (0 < t <= length) meets, or that lies
// within r of B.
bool PartMet(const kubModel& model, const kubAttribute& part, const _D3DVECTOR& a, const _D3DVECTOR& b,
             const _D3DVECTOR& dir, float length, float r, const Box& reach)
{
    const DISPLAYLIST* list = part.displayList.get();
    if (!list || !list->corners) return false;
    const _D3DVECTOR* v = model.vertices.get();
    const uint32_t vertexCount = model.vertexCount;
    const uint32_t faces = list->cornerCount / 3;
    for (uint32_t f = 0; f < faces; ++f) {
        const INDEX* corner = &list->corners[size_t(f) * 3];
        if (corner[0].vertex >= vertexCount || corner[1].vertex >= vertexCount || corner[2].vertex >= vertexCount)
            continue;
        const _D3DVECTOR& p0 = v[corner[0].vertex];
        const _D3DVECTOR& p1 = v[corner[1].vertex];
        const _D3DVECTOR& p2 = v[corner[2].vertex];
        // Only the sign of the facing counts, so the normal need not be of unit length.
        const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e1z = p1.z - p0.z;
        const float e2x = p2.x - p0.x, e2y = p2.y - p0.y, e2z = p2.z - p0.z;
        const float nx = e1y * e2z - e1z * e2y, ny = e1z * e2x - e1x * e2z, nz = e1x * e2y - e1y * e2x;
        if (!(nx * dir.x + ny * dir.y + nz * dir.z <= 0)) continue;
        const _D3DVECTOR lo{std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y}), std::min({p0.z, p1.z, p2.z})};
        const _D3DVECTOR hi{std::max({p0.x, p1.x, p2.x}), std::max({p0.y, p1.y, p2.y}), std::max({p0.z, p1.z, p2.z})};
        if (!Overlap(reach, lo, hi)) continue;
        float t = 0;
        if (intersect_triangle(a, dir, p0, p1, p2, t) && t > 0 && t <= length) return true;
        if (insphere(b, r, p0, p1, p2)) return true;
    }
    return false;
}

} // namespace

namespace
{

// CameraCollides with the camera's radius r worked out once by the caller.
bool Collides(kubModel* model, const _D3DVECTOR& from, const _D3DVECTOR& to, kubAttribute** hit,
              const _D3DMATRIX& world, float r)
{
    if (!model || !model->vertices || !model->attributes) return false;
    _D3DMATRIX inverse;
    if (!InvertMatrix(inverse, world)) return false;
    _D3DVECTOR a, b;
    TransformVector(a, from, inverse);
    TransformVector(b, to, inverse);
    if (!Finite(a) || !Finite(b)) return false;

    const Box reach = SegmentBox(a, b, r);
    if (!Overlap(reach, model->boxMin, model->boxMax)) return false;
    _D3DVECTOR dir;
    SubtractVector(dir, b, a);
    const float length = Magnitude(dir);
    if (length < kShortestMove) return false;
    ScaleVector(dir, 1.0f / length);

    for (uint32_t i = 0; i < model->attributeCount; ++i) {
        kubAttribute& part = model->attributes[i];
        if (!PartMet(*model, part, a, b, dir, length, r, reach)) continue;
        if (hit) *hit = &part;
        return true;
    }
    return false;
}

} // namespace

bool CQenPlyr::CameraCollides(kubModel* model, const _D3DVECTOR& from, const _D3DVECTOR& to, kubAttribute** hit,
                              const _D3DMATRIX& world)
{
    return Collides(model, from, to, hit, world, camera_steps::CameraRadius(renderer));
}

bool CQenPlyr::CheckCollision(const _D3DVECTOR& from, _D3DVECTOR& to)
{
    if (!nav.cameracollisionenable) return false;
    // The touch actions may change the camera: the start is kept by value.
    const _D3DVECTOR start = from;
    const float r = camera_steps::CameraRadius(renderer);
    // The touch actions queue sounds, links and animations; none moves an object before the test ends.
    const auto held = HoldWorldMatrices();
    bool touched = false;
    // Models first; clones only when no model was met. A blocking part ends the search at once.
    for (const uint32_t kind : {uint32_t(KUB_MODEL), uint32_t(KUB_CLONE)}) {
        if (touched) break;
        for (size_t slot = 0; slot < objects.objects.size(); ++slot) {
            kubObject* object = objects.objects[slot].get();
            if (!object || object->deleted || object->kind != kind) continue;
            kubModel* model = ModelOf(object);
            if (!model) continue;
            _D3DMATRIX world;
            GetWorldTransform(world, object);
            kubAttribute* part = nullptr;
            if (!Collides(model, start, to, &part, world, r) || !part) continue;
            if (!part->passThrough) {
                to = start;
                FireAttribute(part, kTouchTrigger);
                return true;
            }
            FireAttribute(part, kTouchTrigger);
            touched = true;
        }
    }
    return touched;
}
