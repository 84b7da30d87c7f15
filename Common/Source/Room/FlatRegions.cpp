// The region-based floor, ceiling and wall queries: GenFlats gathers the scene's horizontal and vertical faces
// into connected regions (room.floors and room.ceilings, which hold the vertical ones), GetFloorCeiling2 reads
// heights from the horizontal regions and GetNearestWall casts a level ray against the vertical ones.
//
// Sections: marks and the flood fill | gathering and cleaning | queries

#include "QenPlyr.h"

#include "FloorQueries.h"
#include "MeshTopology.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

using namespace floor_queries;

namespace
{

// ---- Marks and the flood fill -------------------------------------------------------------------------------------

// Marks in the flag word of a face's first corner; the other flag bits are the scene file's and stay.
constexpr uint16_t kHorizontal = 0x800;
constexpr uint16_t kVertical = 0x8;
constexpr uint16_t kKeptFlags = INDEX::EdgeVisible | INDEX::EdgeCrease;

struct FaceShape {
    _D3DVECTOR corner[3];
    _D3DVECTOR normal{0, 0, 0};
    float area = 0;
};

bool Shape(const kubModel& model, const DISPLAYLIST& list, uint32_t face, const _D3DMATRIX& world, FaceShape& s)
{
    if (!FaceCorners(model, list, face, world, s.corner)) return false;
    s.area = GetNormalVector(s.normal, s.corner[0], s.corner[1], s.corner[2]);
    return true;
}

void AddFace(kubRegion& region, const DISPLAYLIST& list, uint32_t face, const FaceShape& s)
{
    if (!region.Add(int32_t(list.corners[3 * face].vertex), int32_t(list.corners[3 * face + 1].vertex),
                    int32_t(list.corners[3 * face + 2].vertex)))
        return;
    region.area += s.area;
    for (const _D3DVECTOR& c : s.corner) {
        GetMinimumVector(region.boxMin, c);
        GetMaximumVector(region.boxMax, c);
    }
}

// Grows region from face over its neighbours: a horizontal region takes every unmarked level neighbour, a
// vertical one every unmarked neighbour parallel to the first face. Depth first, each new face expanded before
// the next corner of the face that reached it, with an explicit stack so a large mesh cannot exhaust the call
// stack.
void SearchAdjacency(const kubModel& model, DISPLAYLIST& list, uint32_t face, const _D3DVECTOR& normal,
                     const _D3DMATRIX& world, bool horizontal, kubRegion& region)
{
    struct Visit {
        uint32_t face;
        int corner;
    };
    std::vector<Visit> stack{{face, 0}};
    const uint16_t mark = horizontal ? kHorizontal : kVertical;
    while (!stack.empty()) {
        Visit& top = stack.back();
        if (top.corner == 3) {
            stack.pop_back();
            continue;
        }
        const int32_t across = list.corners[3 * top.face + uint32_t(top.corner++)].neighbour;
        if (across < 0 || uint32_t(across) >= list.cornerCount / 3 * 3) continue;
        const uint32_t next = uint32_t(across) / 3;
        uint16_t& flags = list.corners[3 * next].edgeFlags;
        if (flags & (kHorizontal | kVertical)) continue;
        FaceShape s;
        if (!Shape(model, list, next, world, s)) continue;
        const bool joins =
            horizontal ? std::fabs(s.normal.y) > 0.999f : std::fabs(DotProduct(normal, s.normal)) > 0.999f;
        if (!joins) continue;
        flags |= mark;
        AddFace(region, list, next, s);
        stack.push_back({next, 0});
    }
}

// ---- Gathering and cleaning ---------------------------------------------------------------------------------------

void Grow(kubFlats& flats, const kubRegion& region)
{
    GetMinimumVector(flats.boxMin, region.boxMin);
    GetMaximumVector(flats.boxMax, region.boxMax);
}

void RecomputeBox(kubFlats& flats)
{
    flats.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    flats.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = 0; i < flats.count; ++i)
        Grow(flats, flats.regions[i]);
}

// Keeps the regions that pass, in their order; the others free their triangles. The box is recomputed.
template <class Keep> void KeepRegions(kubFlats& flats, Keep keep)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < flats.count; ++i) {
        if (!keep(flats.regions[i])) continue;
        if (kept != i) flats.regions[kept] = std::move(flats.regions[i]);
        ++kept;
    }
    for (int32_t i = kept; i < flats.count; ++i)
        flats.regions[i] = kubRegion();
    flats.count = kept;
    RecomputeBox(flats);
}

// Keeps the regions lying inside the other list's box widened by 2 % of its largest extent.
void KeepInside(kubFlats& flats, const kubFlats& other)
{
    const _D3DVECTOR& lo = other.boxMin;
    const _D3DVECTOR& hi = other.boxMax;
    const float t = 0.02f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    KeepRegions(flats, [&](const kubRegion& r) {
        return r.boxMin.x >= lo.x - t && r.boxMin.y >= lo.y - t && r.boxMin.z >= lo.z - t && r.boxMax.x <= hi.x + t &&
               r.boxMax.y <= hi.y + t && r.boxMax.z <= hi.z + t;
    });
}

// Starts a region at every unmarked level or upright face of one part and floods it.
void GatherPart(CQenPlyr& p, kubObject* owner, const kubModel& model, kubAttribute& part, const _D3DMATRIX& world)
{
    DISPLAYLIST& list = *part.displayList;
    EnsureLinks(list); // the flood fill walks the links
    const uint32_t faces = list.cornerCount / 3;
    for (uint32_t f = 0; f < faces; ++f)
        list.corners[3 * f].edgeFlags &= kKeptFlags;
    for (uint32_t f = 0; f < faces; ++f) {
        uint16_t& flags = list.corners[3 * f].edgeFlags;
        if (flags & (kHorizontal | kVertical)) continue;
        FaceShape s;
        if (!Shape(model, list, f, world, s) || !(s.area > 0)) continue;
        const bool horizontal = std::fabs(s.normal.y) > 0.999f;
        if (!horizontal && !(std::fabs(s.normal.y) < 0.001f)) continue;
        kubFlats& flats = horizontal ? p.room.floors : p.room.ceilings;
        kubRegion* region = flats.Add();
        if (!region) return;
        flags |= horizontal ? kHorizontal : kVertical;
        region->owner = owner;
        region->flag = part.passThrough ? 1 : 0;
        AddFace(*region, list, f, s);
        SearchAdjacency(model, list, f, s.normal, world, horizontal, *region);
        Grow(flats, *region);
    }
}

bool HoldsInPlan(const _D3DVECTOR& min, const _D3DVECTOR& max, const _D3DVECTOR& p)
{
    return min.x <= p.x && p.x <= max.x && min.z <= p.z && p.z <= max.z;
}

} // namespace

void CQenPlyr::GenFlats()
{
    {
        const auto held = HoldWorldMatrices();
        for (const auto& slot : objects.objects) {
            kubObject* o = slot.get();
            kubModel* model = MeshOf(o);
            if (!model || !model->vertices) continue;
            _D3DMATRIX world;
            GetWorldTransform(world, o);
            for (uint32_t a = 0; a < model->attributeCount; ++a) {
                kubAttribute& part = model->attributes[a];
                if (part.displayList && part.displayList->corners) GatherPart(*this, o, *model, part, world);
            }
        }
    }
    kubFlats& level = room.floors;
    kubFlats& upright = room.ceilings;
    KeepInside(upright, level);
    KeepInside(level, upright);
    const float least = 0.01f * (level.boxMax.x - level.boxMin.x) * (level.boxMax.z - level.boxMin.z);
    KeepRegions(level, [&](const kubRegion& r) { return r.area >= least; });
    level.Shrink();
    upright.Shrink();
}

// ---- Queries ------------------------------------------------------------------------------------------------------

void CQenPlyr::GetFloorCeiling2(const _D3DVECTOR& p)
{
    bool floorFound = false, ceilingFound = false;
    float floor = 0, ceiling = 0;
    const auto held = HoldWorldMatrices();
    for (int32_t i = 0; i < room.floors.count && !(floorFound && ceilingFound); ++i) {
        const kubRegion& region = room.floors.regions[i];
        const kubModel* model = MeshOf(region.owner);
        if (!HoldsInPlan(region.boxMin, region.boxMax, p) || !model || !model->vertices) continue;
        _D3DMATRIX world;
        GetWorldTransform(world, region.owner);
        for (int32_t t = 0; t < region.count; ++t) {
            const int32_t* v = region.Triangle(t);
            _D3DVECTOR c[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                valid = valid && v[k] >= 0 && uint32_t(v[k]) < model->vertexCount;
                if (valid) TransformVector(c[k], model->vertices[v[k]], world);
            }
            if (!valid) continue;
            _D3DVECTOR min = c[0], max = c[0];
            GetMinimumVector(min, c[1]), GetMinimumVector(min, c[2]);
            GetMaximumVector(max, c[1]), GetMaximumVector(max, c[2]);
            if (!HoldsInPlan(min, max, p)) continue;
            if (min.y < p.y)
                floor = min.y, floorFound = true;
            else
                ceiling = max.y, ceilingFound = true;
            break;
        }
    }
    camera.floorHeight = floorFound ? floor : room.ceilings.boxMin.y;
    camera.ceilingHeight = ceilingFound ? ceiling : room.ceilings.boxMax.y;
    if (renderer) renderer->setFloorCeiling(camera.floorHeight, camera.ceilingHeight);
}

bool CQenPlyr::GetNearestWall(_D3DVECTOR& out, const _D3DVECTOR& from, const _D3DVECTOR& direction)
{
    float best = FLT_MAX;
    bool found = false;
    for (int32_t i = 0; i < room.ceilings.count; ++i) {
        const kubRegion& region = room.ceilings.regions[i];
        const _D3DVECTOR& m = region.boxMin;
        const _D3DVECTOR& M = region.boxMax;
        if (!(m.y <= from.y && from.y <= M.y)) continue;
        // The region's box seen as an upright quadrilateral along its plan diagonal.
        const _D3DVECTOR a{M.x, M.y, M.z}, b{m.x, M.y, m.z}, c{m.x, m.y, m.z}, d{M.x, m.y, M.z};
        _D3DVECTOR n;
        GetNormalVector(n, a, b, d);
        const float facing = n.x * direction.x + n.z * direction.z;
        if (facing == 0) continue;
        const float t = -((from.x - a.x) * n.x + (from.z - a.z) * n.z) / facing;
        if (!(t >= 0)) continue;
        const _D3DVECTOR hit{from.x + t * direction.x, from.y, from.z + t * direction.z};
        _D3DVECTOR gap;
        SubtractVector(gap, hit, from);
        const float distance = Magnitude(gap);
        if (!isinvolved4(hit, a, b, c, d) || !(distance < best)) continue;
        const float back = 50 * scene.unitScale;
        out = {hit.x - back * direction.x, hit.y - back * direction.y, hit.z - back * direction.z};
        best = distance;
        found = true;
    }
    return found;
}
