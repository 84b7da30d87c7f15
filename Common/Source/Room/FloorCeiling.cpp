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

bool HoldsInPlan(const _D3DVECTOR& min, const _D3DVECTOR& max, const _D3DVECTOR& p, float widen)
{
    return min.x - widen <= p.x && p.x <= max.x + widen && min.z - widen <= p.z && p.z <= max.z + widen;
}

// The first face whose box (widened by 0.001 in x and z) holds the point decides: a face below it facing up is a
// floor, a face at or above it facing down a ceiling.
void DecidePart(const kubModel& model, const DISPLAYLIST& list, const _D3DMATRIX& world, const _D3DVECTOR& p,
                float area, const AreaLimits& limits, Heights& h)
{
    const uint32_t faces = list.cornerCount / 3;
    for (uint32_t f = 0; f < faces; ++f) {
        _D3DVECTOR c[3];
        if (!FaceCorners(model, list, f, world, c)) continue;
        _D3DVECTOR min = c[0], max = c[0];
        GetMinimumVector(min, c[1]), GetMinimumVector(min, c[2]);
        GetMaximumVector(max, c[1]), GetMaximumVector(max, c[2]);
        if (!HoldsInPlan(min, max, p, 0.001f)) continue;

        const float y = min.y;
        // Only the sign of the normal's y matters: that of (b - a) x (c - a).
        const float ny = (c[1].z - c[0].z) * (c[2].x - c[0].x) - (c[1].x - c[0].x) * (c[2].z - c[0].z);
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
            if (!HoldsInPlan(boxMin, boxMax, p, 0)) continue;
            const float area = part.horizontalArea;
            if (limits.maxArea >= 0 ? !(limits.minArea <= area && area <= limits.maxArea)
                                    : area < h.floorArea && area < h.ceilingArea)
                continue;
            DecidePart(*model, *part.displayList, world, p, area, limits, h);
        }
    }

    camera.floorHeight = h.floor;
    camera.ceilingHeight = h.ceiling;
    if (renderer) renderer->setFloorCeiling(h.floor, h.ceiling);
}
