// The floors and ceilings of a JSON-form room: each outline triangulated into its model's one part, linked to the
// walls along it, and the walls standing free inside a floor linked to the floor and ceiling around them.
//
// Sections: failure | one floor or ceiling | walls inside a floor | all of them

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "JsonRoom.h"
#include "MeshTopology.h"
#include "QenPlyr.h"

// ---- Failure ----

void FailRoomBuild(CQenPlyr& p)
{
    p.Reset();
    p.SetSplash();
    p.scene.sceneLoaded = 1;
    p.scene.onLoadPending = 1;
    p.Fire_OnErrorLoadingData(kRoomBuildError);
}

void FailJsonRoom(CQenPlyr& p)
{
    FailRoomBuild(p);
    ClearJsonRoomTexts(p);
}

namespace
{

// ---- One floor or ceiling ----

struct FlatKind {
    bool ceiling;
    int forwardLink, backwardLink; // kubSegment::builderLinks slots
    const char* lightMap;
    int tessellation; // TesselateLoop kind
};
constexpr FlatKind kFloor{false, kubSegment::LinkForwardFloor, kubSegment::LinkBackwardFloor, "floor00.jpg", 1};
constexpr FlatKind kCeiling{true, kubSegment::LinkForwardCeiling, kubSegment::LinkBackwardCeiling, "ceiling00.jpg", 0};

// The outline's own copy of its points and its edges, with room behind them for every diagonal the tessellator
// tries.
struct LocalOutline {
    std::vector<kubPoint> points;
    std::vector<kubSegment> segments;
};

// Links the wall along each edge to the flat, and gives the edge that wall's thickness.
void LinkWalls(CQenPlyr& p, const std::vector<uint32_t>& outline, int32_t slot, const FlatKind& kind,
               LocalOutline& local)
{
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int32_t a = static_cast<int32_t>(outline[k]), b = static_cast<int32_t>(outline[(k + 1) % n]);
        for (kubSegment& wall : p.plan.planSegments) {
            const bool forward = wall.start == a && wall.end == b;
            if (!forward && !(wall.start == b && wall.end == a)) continue;
            wall.builderLinks[forward ? kind.forwardLink : kind.backwardLink] = slot;
            local.segments[k].thickness = wall.thickness;
            break;
        }
    }
}

void SetBoxes(kubModel& model, kubAttribute& part)
{
    _D3DVECTOR low{FLT_MAX, FLT_MAX, FLT_MAX}, high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (uint32_t k = 0; k < model.vertexCount; ++k) {
        const _D3DVECTOR& v = model.vertices[k];
        low = {std::fmin(low.x, v.x), std::fmin(low.y, v.y), std::fmin(low.z, v.z)};
        high = {std::fmax(high.x, v.x), std::fmax(high.y, v.y), std::fmax(high.z, v.z)};
    }
    part.boxMin = model.boxMin = model.worldBoxMin = low;
    part.boxMax = model.boxMax = model.worldBoxMax = high;
}

void SetMaterial(CQenPlyr& p, kubAttribute& part, const JsonRoomFlat& flat, const FlatKind& kind)
{
    p.SetMadori2Tex(&part, flat.tex, kind.ceiling ? flat.spc : std::string(), p.load.sceneDirectory);
    if (kind.ceiling) part.power = 100; // no gloss
    Texture* lightMap = p.textures.FindTitle(kind.lightMap, false);
    part.textures[kubAttribute::TextureLightMap] = lightMap;
    part.originalTextures[kubAttribute::OriginalLightMap] = lightMap;

    part.textureAngle = static_cast<float>(double(flat.angle) * M_PI / 180);
    if (!kind.ceiling) {
        part.reflection = static_cast<float>(flat.ref) / 100;
        if (flat.ref != 0) {
            part.mirror = 1;
            part.reflectionType = 3;
        }
        part.floorPart = 1;
    }
    part.metadata = flat.meta;
    part.sequence = flat.seq;
}

// The model's outline, vertices and part storage, and the local outline; throws std::bad_alloc.
void MakeStorage(kubModel& model, kubAttribute& part, const std::vector<kubPoint>& roomPoints, const JsonRoomFlat& flat,
                 float height, LocalOutline& local)
{
    const std::size_t n = flat.outline.size();
    model.outline.reset(new uint32_t[n]);
    std::copy(flat.outline.begin(), flat.outline.end(), model.outline.get());
    model.outlineCount = static_cast<uint32_t>(n);
    model.vertices.reset(new _D3DVECTOR[n]);
    model.vertexCount = static_cast<uint32_t>(n);
    const uint32_t corners = static_cast<uint32_t>(3 * (n - 2));
    part.displayList = std::make_shared<DISPLAYLIST>(model.vertexCount, model.vertices.get(), corners,
                                                     std::unique_ptr<INDEX[]>(new INDEX[corners]));

    local.points.reserve(n);
    for (uint32_t index : flat.outline)
        local.points.emplace_back(roomPoints[index].x, roomPoints[index].y);
    local.segments.resize(n * (n - 1) / 2);
    for (std::size_t k = 0; k < n; ++k) {
        const int32_t a = static_cast<int32_t>(k), b = static_cast<int32_t>((k + 1) % n);
        local.segments[k].initialize(a, a, b, b);
        local.segments[k].CalcLength(local.points.data());
        model.vertices[k] = {local.points[k].x, height, local.points[k].y};
    }
}

enum class FlatResult { Built, OutOfMemory, NotTessellated };

FlatResult BuildFlat(CQenPlyr& p, int32_t slot, const JsonRoomFlat& flat, const FlatKind& kind)
{
    kubModel* model = RoomModel(p, static_cast<std::size_t>(slot));
    if (!model || model->attributeCount < 1) return FlatResult::Built;
    kubAttribute& part = model->attributes[0];
    NameModel(*model, flat.name);
    NamePart(part, flat.name);
    const float height = kind.ceiling ? flat.height : 0.0f;
    if (kind.ceiling) model->height = height;

    LocalOutline local;
    try {
        MakeStorage(*model, part, p.plan.planPoints2, flat, height, local);
    } catch (const std::bad_alloc&) {
        return FlatResult::OutOfMemory;
    }
    const int n = static_cast<int>(flat.outline.size());
    LinkWalls(p, flat.outline, slot, kind, local);
    part.area = CQenPlyr::GetOffsetArea(n, local.points.data(), n, local.segments.data(), -1);
    SetBoxes(*model, part);
    SetMaterial(p, part, flat, kind);

    if (!p.TesselateLoop(model, &part, n, local.points.data(), n, local.segments.data(), kind.tessellation))
        return FlatResult::NotTessellated;
    SetAdjacency(model->vertices.get(), model->vertexCount, part.displayList->corners.get(),
                 part.displayList->cornerCount);
    p.CalcZeroFrame(model);
    return FlatResult::Built;
}

// ---- Walls inside a floor ----

// Whether e lies inside the outline by the sum of the angles its edges subtend: 2 pi for a clockwise outline
// around it. A sum that is not a number counts as inside.
bool Inside(const kubPoint& e, const kubModel& flat, const std::vector<kubPoint>& points)
{
    float sum = 0;
    for (uint32_t k = 0; k < flat.outlineCount; ++k) {
        const kubPoint& a = points[flat.outline[k]];
        const kubPoint& b = points[flat.outline[(k + 1) % flat.outlineCount]];
        kubPoint u(a.x - e.x, a.y - e.y), v(b.x - e.x, b.y - e.y);
        u.Normalize();
        v.Normalize();
        const double angle = std::acos(double(u.x) * v.x + double(u.y) * v.y);
        sum = static_cast<float>(sum + (u.y * v.x - u.x * v.y > 0 ? angle : -angle));
    }
    const double offset = double(sum) - 2 * M_PI;
    return !(offset > 0.001) && !(offset < -0.001);
}

void LinkWallsInsideFlats(CQenPlyr& p, std::size_t first, std::size_t count)
{
    const std::vector<kubPoint>& points = p.plan.planPoints2;
    for (kubSegment& wall : p.plan.planSegments) {
        if (wall.builderLinks[kubSegment::LinkForwardFloor] != -1 ||
            wall.builderLinks[kubSegment::LinkBackwardFloor] != -1)
            continue;
        for (std::size_t slot = first; slot < first + count; ++slot) {
            const kubModel* flat = RoomModel(p, slot);
            if (!flat || !(flat->roomKind & (RoomKindFloor | RoomKindCeiling))) continue;
            if (!Inside(points[wall.start], *flat, points) && !Inside(points[wall.end], *flat, points)) continue;
            const bool floor = (flat->roomKind & RoomKindFloor) != 0;
            wall.builderLinks[floor ? kubSegment::LinkForwardFloor : kubSegment::LinkForwardCeiling] =
                wall.builderLinks[floor ? kubSegment::LinkBackwardFloor : kubSegment::LinkBackwardCeiling] =
                    static_cast<int32_t>(slot);
        }
    }
}

} // namespace

// ---- All of them ----

bool BuildJsonRoomFlats(CQenPlyr& p, const JsonRoomDescription& room)
{
    const std::size_t walls = room.walls.size(), floors = room.floors.size();
    const auto build = [&](const std::vector<JsonRoomFlat>& flats, std::size_t first, const FlatKind& kind) {
        for (std::size_t i = 0; i < flats.size(); ++i) {
            switch (BuildFlat(p, static_cast<int32_t>(first + i), flats[i], kind)) {
            case FlatResult::Built:
                break;
            case FlatResult::OutOfMemory:
                p.Reset();
                return false;
            case FlatResult::NotTessellated:
                FailJsonRoom(p);
                return false;
            }
        }
        return true;
    };
    if (!build(room.floors, walls, kFloor) || !build(room.ceilings, walls + floors, kCeiling)) return false;
    LinkWallsInsideFlats(p, walls, floors + room.ceilings.size());
    return true;
}
