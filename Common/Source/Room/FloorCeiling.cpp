// Floor and ceiling heights under a point, from the material parts of the scene's first loaded file (the room):
// each part whose box holds the point is decided by its first face whose box holds it.

#include "QenPlyr.h"

#include "FloorQueries.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cfloat>

using namespace floor_queries;

namespace
{

// The heights found so far and the areas of the parts that gave them.
struct Heights {
    float floor = 0;
    float ceiling = 0;
    float floorArea = 0;
    float ceilingArea = 0;
};

// The area limits on a part's surface area; maxArea below 0 means no limit, and then the largest part wins.
struct AreaLimits {
    float minArea = 0;
    float maxArea = -1;
};

bool HoldsInPlan(const _D3DVECTOR& min, const _D3DVECTOR& max, const _D3DVECTOR& p)
{
    return min.x <= p.x && p.x <= max.x && min.z <= p.z && p.z <= max.z;
}

// A vertex's world x and z, the same sums TransformVector makes, here where the compiler can keep them inline:
// they run for every face the query passes over.
struct PlanPoint {
    float x, z;
};

PlanPoint ToPlan(const _D3DVECTOR& v, const _D3DMATRIX& m)
{
    return {v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41, v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43};
}

// Rooms and most furniture are only moved: then the sums above come down to the translation, exactly.
bool OnlyMoves(const _D3DMATRIX& m)
{
    return m._11 == 1 && m._12 == 0 && m._13 == 0 && m._21 == 0 && m._22 == 1 && m._23 == 0 && m._31 == 0 &&
           m._32 == 0 && m._33 == 1;
}

// The first face whose box (widened by 0.001 in x and z) holds the point decides: a face below it facing up is a
// floor, a face at or above it facing down a ceiling.
template <bool onlyMoves>
void DecidePart(const kubModel& model, const DISPLAYLIST& list, const _D3DMATRIX& world, const _D3DVECTOR& p,
                float area, const AreaLimits& limits, Heights& h)
{
    constexpr float widen = 0.001f;
    const uint32_t faces = list.cornerCount / 3, vertexCount = model.vertexCount;
    const INDEX* corners = list.corners.get();
    const _D3DVECTOR* vertices = model.vertices.get();
    auto plan = [&world](const _D3DVECTOR& v) {
        return onlyMoves ? PlanPoint{v.x + world._41, v.z + world._43} : ToPlan(v, world);
    };
    for (uint32_t f = 0; f < faces; ++f) {
        const uint32_t v0 = corners[3 * f].vertex, v1 = corners[3 * f + 1].vertex, v2 = corners[3 * f + 2].vertex;
        if (v0 >= vertexCount || v1 >= vertexCount || v2 >= vertexCount) continue;
        const PlanPoint a = plan(vertices[v0]), b = plan(vertices[v1]), c = plan(vertices[v2]);
        if (std::min({a.x, b.x, c.x}) - widen > p.x || std::max({a.x, b.x, c.x}) + widen < p.x ||
            std::min({a.z, b.z, c.z}) - widen > p.z || std::max({a.z, b.z, c.z}) + widen < p.z)
            continue;

        _D3DVECTOR w[3];
        FaceCorners(model, list, f, world, w);
        const float y = std::min({w[0].y, w[1].y, w[2].y});
        // Only the sign of the normal's y matters: that of (b - a) x (c - a).
        const float ny = (w[1].z - w[0].z) * (w[2].x - w[0].x) - (w[1].x - w[0].x) * (w[2].z - w[0].z);
        const bool unlimited = limits.maxArea < 0;
        if (p.y > y && ny > 0) {
            if (unlimited ? area > h.floorArea : y > h.floor) h.floor = y, h.floorArea = area;
        } else if (p.y <= y && ny < 0) {
            if (unlimited ? area > h.ceilingArea : y < h.ceiling) h.ceiling = y, h.ceilingArea = area;
        }
        return;
    }
}

} // namespace

void CQenPlyr::GetFloorCeiling(const _D3DVECTOR& p)
{
    _D3DVECTOR sceneMin, sceneMax;
    GetSceneBox(sceneMin, sceneMax);
    const bool empty = sceneMin.y == FLT_MAX;
    Heights h;
    h.floor = empty ? 0 : sceneMin.y;
    h.ceiling = empty ? 200 * scene.unitScale : sceneMax.y;

    AreaLimits limits;
    const float unit2 = editing.atelierunit * editing.atelierunit;
    limits.maxArea = editing.floorspace / unit2;
    limits.minArea = nav.floorOffset / unit2;

    const auto held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        const kubModel* model = MeshOf(o);
        if (!model || o->deleted || o->fileIndex != 0 || model->roomKind == RoomKindWall || !model->vertices) continue;
        _D3DMATRIX world;
        GetWorldTransform(world, o);
        for (uint32_t a = 0; a < model->attributeCount; ++a) {
            const kubAttribute& part = model->attributes[a];
            if (!part.displayList || !part.displayList->corners) continue;
            _D3DVECTOR boxMin = part.boxMin, boxMax = part.boxMax;
            TransformBB(boxMin, boxMax, world);
            if (!HoldsInPlan(boxMin, boxMax, p)) continue;
            const float area = part.horizontalArea;
            if (limits.maxArea >= 0 ? !(limits.minArea <= area && area <= limits.maxArea)
                                    : area < h.floorArea && area < h.ceilingArea)
                continue;
            if (OnlyMoves(world))
                DecidePart<true>(*model, *part.displayList, world, p, area, limits, h);
            else
                DecidePart<false>(*model, *part.displayList, world, p, area, limits, h);
        }
    }

    camera.floorHeight = h.floor;
    camera.ceilingHeight = h.ceiling;
    if (renderer) renderer->setFloorCeiling(h.floor, h.ceiling);
}
