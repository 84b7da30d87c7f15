// The wall mesh builder: one wall of a floor plan (a room wall sharing the room's plan, or a free-standing panel
// with a plan of its own) becomes a slab along its chord with its ten parts, openings cut for its voids and for the
// fixtures attached to it, ends mitred against the walls meeting them and light maps chosen by its corners.
//
// Sections: part names | openings | mitres and light maps | part set-up and finish | the build

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "KubMath.h"
#include "MeshTopology.h"
#include "QenPlyr.h"
#include "Room/RoomLimits.h"
#include "Room/WallParts.h"
#include "ThreeDLib.h"
#include "WallFaces.h"

// ---- Part names ---------------------------------------------------------------------------------------------------

const char* const kWallPartSuffixes[WallPartCount] = {"_R",   "_R_b", "_L",   "_L_b", "_F",
                                                      "_F_b", "_C",   "_C_b", "_T",   "_B"};

void NameWallParts(kubModel& wall)
{
    if (wall.attributeCount < WallPartCount || !wall.attributes) return;
    const std::string name(wall.name, strnlen(wall.name, sizeof wall.name));
    for (int i = 0; i < WallPartCount; ++i) {
        kubAttribute& part = wall.attributes[i];
        CopyNameCut(part.name, sizeof part.name, (name + kWallPartSuffixes[i]).c_str());
    }
}

namespace
{

// ---- Openings -----------------------------------------------------------------------------------------------------

constexpr float kBigBox = FLT_MAX;

struct Box {
    _D3DVECTOR min{kBigBox, kBigBox, kBigBox};
    _D3DVECTOR max{-kBigBox, -kBigBox, -kBigBox};

    void Grow(const _D3DVECTOR& low, const _D3DVECTOR& high)
    {
        GetMinimumVector(min, low);
        GetMaximumVector(max, high);
    }
};

// A void the builder can cut: finite, with left < right and bottom < top.
bool IsCuttable(const kubHole& hole)
{
    return std::isfinite(hole.left) && std::isfinite(hole.top) && std::isfinite(hole.right) &&
           std::isfinite(hole.bottom) && hole.left < hole.right && hole.bottom < hole.top;
}

// The opening of a box in the wall's local frame, when the box reaches into the wall's thickness.
void AddBoxOpening(std::vector<kubHole>& openings, const Box& box, float length, float thickness)
{
    if (box.min.z <= thickness / 2 && box.max.z >= -thickness / 2)
        openings.push_back({box.min.x + length / 2, box.max.y, box.max.x + length / 2, box.min.y});
}

// A base height as a row of the grid: within 0 .. the wall's height.
float ClampedBase(float base, float height)
{
    const float top = height > 0 ? height : 0.0f;
    return !(base > 0) ? 0.0f : base > top ? top : base;
}

// ---- Mitres and light maps ----------------------------------------------------------------------------------------

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2 * kPi;
// Within 15 degrees of a straight line (or of a fold back onto it) a wall end is square.
const float kStraightSine = static_cast<float>(std::sin(0.2617993877991494));
constexpr float kOpenCornerDegrees = 165.0f;

// The corner angle a at one end and side of a wall and the thickness of the wall met there (0 at a free end).
struct Corner {
    float angle = kPi;
    float neighbourThickness = 0;
};

Corner CornerAt(const kubPoint& point, int wallIndex, bool next, int segmentCount, const kubSegment* segments)
{
    Corner corner;
    const std::vector<kubConnection>& list = point.connections;
    const int count = static_cast<int>(list.size());
    int i = 0;
    while (i < count && list[i].segment != wallIndex)
        ++i;
    // A free end, or lists that do not hold this wall (filled for another plan): the end is square.
    if (count < 2 || i == count) return corner;
    int neighbour;
    if (next) {
        const bool last = i == count - 1;
        corner.angle = last ? kTwoPi - list[i].angle : list[i + 1].angle - list[i].angle;
        neighbour = last ? 0 : i + 1;
    } else {
        corner.angle = i == 0 ? list[count - 1].angle : kTwoPi - list[i].angle + list[i - 1].angle;
        neighbour = i == 0 ? count - 1 : i - 1;
    }
    const int32_t other = list[neighbour].segment;
    if (other >= 0 && other < segmentCount) corner.neighbourThickness = segments[other].thickness;
    return corner;
}

// Fills the segment's four mitre positions and corner angles (degrees, each measured on its own side).
void SetMitres(kubSegment& segment, int wallIndex, int segmentCount, const kubSegment* segments, const kubPoint* points)
{
    const float length = segment.length;
    for (int end = 0; end < 2; ++end) {
        const kubPoint& point = points[end == 0 ? segment.start : segment.end];
        for (int side = 0; side < 2; ++side) {
            const bool next = side == 0;
            const Corner corner = CornerAt(point, wallIndex, next, segmentCount, segments);
            float d = 0;
            const float sine = std::sin(corner.angle);
            if (std::fabs(sine) > kStraightSine)
                d = (corner.neighbourThickness + segment.thickness * std::cos(corner.angle)) / (2 * sine);
            // Slots: 0 start/next, 1 start/previous, 2 end/next, 3 end/previous.
            const int slot = 2 * end + side;
            const float positions[4] = {d, -d, length - d, length + d};
            segment.facePositions[slot] = positions[slot];
            segment.builderValues[slot] = corner.angle * 180 / kPi;
        }
    }
    segment.builderValues[1] = 360 - segment.builderValues[1];
    segment.builderValues[3] = 360 - segment.builderValues[3];
}

// Each side's light map darkens the ends whose corner is closed (under 165 degrees on that side).
void SetLightMaps(kubModel& wall, const kubSegment& segment, const TextureManager& textures)
{
    static const char* const kWallLightMaps[4] = {"wall00.jpg", "wall01.jpg", "wall02.jpg", "wall03.jpg"};
    auto open = [&](int slot) { return segment.builderValues[slot] >= kOpenCornerDegrees ? 1 : 0; };
    Texture* rSide = textures.FindTitle(kWallLightMaps[2 * open(0) + open(3)], false);
    Texture* lSide = textures.FindTitle(kWallLightMaps[open(1) + 2 * open(2)], false);
    Texture* ends = textures.FindTitle("wall00.jpg", false);
    Texture* topAndBottom = textures.FindTitle("ceiling00.jpg", false);
    Texture* const byPart[WallPartCount] = {rSide, rSide, lSide, lSide,        ends,
                                            ends,  ends,  ends,  topAndBottom, topAndBottom};
    for (int i = 0; i < WallPartCount; ++i) {
        wall.attributes[i].textures[kubAttribute::TextureLightMap] = byPart[i];
        wall.attributes[i].originalTextures[kubAttribute::OriginalLightMap] = byPart[i];
    }
}

// ---- Part set-up and finish ---------------------------------------------------------------------------------------

const _D3DVECTOR kOutward[WallPartCount] = {{0, 0, -1}, {0, 0, -1}, {0, 0, 1},  {0, 0, 1}, {1, 0, 0},
                                            {1, 0, 0},  {-1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

void SetUpParts(kubModel& wall)
{
    for (int i = 0; i < WallPartCount; ++i) {
        kubAttribute& part = wall.attributes[i];
        part.outwardDirection = kOutward[i];
        part.planeNormal = kOutward[i];
        part.planar = 1;
        part.label.assign(part.name, strnlen(part.name, sizeof part.name));
        if (i == WallR || i == WallL || i == WallF || i == WallC) part.pickable = 1;
        if (i == WallT || i == WallB) part.horizontalArea = 1;
    }
    wall.pickable = 1;
}

// Boxes the parts and the model by the vertices their corners use, and links the corners.
void FinishParts(kubModel& wall, const WallVertexSet& vertices)
{
    Box mesh;
    for (int i = 0; i < WallPartCount; ++i) {
        kubAttribute& part = wall.attributes[i];
        DISPLAYLIST& list = *part.displayList;
        Box box;
        for (uint32_t k = 0; k < list.cornerCount; ++k) {
            const _D3DVECTOR& v = wall.vertices[list.corners[k].vertex];
            box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y), std::min(box.min.z, v.z)};
            box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y), std::max(box.max.z, v.z)};
        }
        part.boxMin = box.min;
        part.boxMax = box.max;
        mesh.Grow(box.min, box.max);
        if (list.cornerCount) SetAdjacency(wall.vertices.get(), vertices.Count(), list.corners.get(), list.cornerCount);
    }
    wall.boxMin = mesh.min;
    wall.boxMax = mesh.max;
}

// The new mesh of one build, made in full before the model's old one is let go.
struct NewMesh {
    std::shared_ptr<_D3DVECTOR[]> vertices;
    std::shared_ptr<DISPLAYLIST> lists[WallPartCount];
    WallVertexSet vertexSet;
    WallPartCorners parts[WallPartCount];

    // False when memory runs out.
    bool Make(const kubSegment& grid)
    {
        const uint32_t vertexCount = static_cast<uint32_t>(grid.faceVertexFloats);
        const int32_t triangles[WallPartCount] = {grid.band1Above, grid.band1Below, grid.band2Above, grid.band2Below,
                                                  grid.band3Above, grid.band3Below, grid.band4Above, grid.band4Below,
                                                  grid.topFaces,   grid.bottomFaces};
        try {
            vertices.reset(new _D3DVECTOR[vertexCount]());
            if (!vertexSet.Reset(vertices.get(), vertexCount)) return false;
            for (int i = 0; i < WallPartCount; ++i) {
                const uint32_t corners = 3 * static_cast<uint32_t>(triangles[i]);
                std::unique_ptr<INDEX[]> records(new INDEX[corners]);
                parts[i] = {records.get(), corners, 0};
                lists[i] = std::make_shared<DISPLAYLIST>(vertexCount, vertices.get(), corners, std::move(records));
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
};

} // namespace

// ---- The build ----------------------------------------------------------------------------------------------------

// The openings of the wall: its own voids (at most kMostWallVoids are looked at; those that cannot be cut are
// skipped), then one per fixture attached to it, in object-table order. The cells grow with the square of the
// openings, so fixtures stop adding once the wall holds kMostWallVoids.
static std::vector<kubHole> GatherOpenings(CQenPlyr& player, kubModel& wall, const _D3DMATRIX& toWall, float length)
{
    std::vector<kubHole> openings;
    const uint32_t voids = wall.voids ? std::min<uint32_t>(wall.voidCount, kMostWallVoids) : 0;
    for (uint32_t i = 0; i < voids; ++i)
        if (IsCuttable(wall.voids[i])) openings.push_back(wall.voids[i]);

    const float thickness = wall.thickness;
    std::vector<KUBDATA>& files = player.scene.files;
    kubObjectManager& table = player.objects;
    for (uint32_t slot = 0; slot < table.Size() && openings.size() < kMostWallVoids; ++slot) {
        kubObject* fixture = table.FindByIndex(static_cast<int32_t>(slot));
        if (!fixture || fixture->deleted || fixture->wallParentIndex != static_cast<int32_t>(wall.objectIndex))
            continue;
        if (fixture->fileIndex < 0 || static_cast<size_t>(fixture->fileIndex) >= files.size()) continue;
        KUBDATA& file = files[fixture->fileIndex];
        if (file.hanenmado) {
            kubObject* root = table.FindByIndex(file.rootObject);
            if (!root) continue;
            _D3DMATRIX matrix;
            player.GetWorldTransform(matrix, root);
            MultiplyMatrix(matrix, toWall);
            const size_t pairs = std::min(file.outline.size(), file.outline2.size());
            for (size_t k = 0; k < pairs && openings.size() < kMostWallVoids; ++k) {
                Box box;
                box.min = file.outline[k];
                box.max = file.outline2[k];
                CQenPlyr::TransformBB(box.min, box.max, matrix);
                AddBoxOpening(openings, box, length, thickness);
            }
            continue;
        }
        // The file's box; parts named "openspace" stand for the opening instead, when it has them.
        Box box;
        bool openSpace = false;
        const int64_t last = static_cast<int64_t>(file.firstObject) + file.objectCount;
        for (int64_t k = std::max<int64_t>(file.firstObject, 0); k < last && k < table.Size(); ++k) {
            kubObject* object = table.FindByIndex(static_cast<int32_t>(k));
            if (!object) continue;
            const kubModel* model = object->kind == KUB_MODEL   ? static_cast<kubModel*>(object)
                                    : object->kind == KUB_CLONE ? static_cast<kubClone*>(object)->source
                                                                : nullptr;
            if (!model) continue;
            _D3DMATRIX matrix;
            player.GetWorldTransform(matrix, object);
            if (IsScaleToZero(matrix)) continue;
            MultiplyMatrix(matrix, toWall);
            Box own;
            own.min = object->boxMin;
            own.max = object->boxMax;
            CQenPlyr::TransformBB(own.min, own.max, matrix);
            if (std::strncmp(model->name, "openspace", 9) == 0) {
                if (!openSpace) box = Box();
                openSpace = true;
                file.openSpace = 1;
                box.Grow(own.min, own.max);
            } else if (!openSpace) {
                box.Grow(own.min, own.max);
            }
        }
        AddBoxOpening(openings, box, length, thickness);
    }
    return openings;
}

void CQenPlyr::BuildWall(kubModel* wall, int wallIndex, int segmentCount, kubSegment* segments, int /*pointCount*/,
                         kubPoint* points)
{
    if (!wall || !segments || !points || wallIndex < 0 || wallIndex >= segmentCount) return;
    if (wall->attributeCount < WallPartCount || !wall->attributes) return;
    kubSegment& segment = segments[wallIndex];
    const float height = wall->height;
    const float length = segment.length;

    _D3DMATRIX world, toWall;
    GetWorldTransform(world, wall);
    if (!InvertMatrix(toWall, world)) toWall = IDENTITYMATRIX;
    // The old display lists hold GPU buffers, released below.
    if (renderer) renderer->setCurrent(0);

    std::vector<kubHole> openings = GatherOpenings(*this, *wall, toWall, length);
    const float* bases = wall->baseHeights;
    auto makeGrid = [&]() {
        segment.DeleteCellInfo();
        segment.CreateCellInfo(0, height, ClampedBase(bases[kubModel::BaseR], height),
                               ClampedBase(bases[kubModel::BaseL], height), ClampedBase(bases[kubModel::BaseF], height),
                               ClampedBase(bases[kubModel::BaseC], height), openings);
    };
    makeGrid();
    if (segment.faceVertexFloats == 0 && !segment.cells.empty()) {
        // Openings covering the whole face: the wall is built whole.
        openings.clear();
        makeGrid();
    }

    NewMesh mesh;
    if (segment.cells.empty() || !mesh.Make(segment)) {
        segment.DeleteCellInfo();
        wall->Cleanup2D();
        wall->Cleanup3D();
        return;
    }
    wall->vertices = mesh.vertices;
    wall->vertexCount = static_cast<uint32_t>(segment.faceVertexFloats);
    wall->sharedVertices = 0;
    for (int i = 0; i < WallPartCount; ++i) {
        wall->attributes[i].displayList = mesh.lists[i];
        wall->attributes[i].sharedDisplayList = 0;
    }

    const bool panel = wall->roomKind == RoomKindWallPanel;
    if (!panel) {
        const kubPoint& s = points[segment.start];
        const kubPoint& e = points[segment.end];
        wall->position = {(s.x + e.x) / 2, 0.0f, (s.y + e.y) / 2};
        wall->rotation = {0.0f, static_cast<float>(std::atan2(e.y - s.y, e.x - s.x) * 180 / 3.141592653589793), 0.0f};
        // The frame-0 pose starts from the offset: the placement goes there too, or posing would undo it.
        wall->offsetPosition = wall->position;
        wall->offsetRotation = wall->rotation;
    }
    CalcZeroFrame(wall);

    SetMitres(segment, wallIndex, segmentCount, segments, points);
    SetLightMaps(*wall, segment, textures);
    SetUpParts(*wall);

    // A room wall's faces are written with plan directions: the transposed world matrix takes them into the
    // wall's frame. A panel's plan lies in its own frame already.
    _D3DMATRIX normalMatrix = IDENTITYMATRIX;
    if (!panel) {
        GetWorldTransform(world, wall);
        TransposeMatrix(normalMatrix, world);
    }
    WriteWallFaces(WallShape{segment, points, height, wall->thickness, scene.unitScale, normalMatrix}, mesh.vertexSet,
                   mesh.parts);
    for (int i = 0; i < WallPartCount; ++i)
        mesh.lists[i]->cornerCount = 3 * mesh.parts[i].triangles;
    FinishParts(*wall, mesh.vertexSet);
    segment.DeleteCellInfo();
}
