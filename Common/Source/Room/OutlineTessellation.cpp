// Floor and ceiling outlines into the face corners of one material part: triangles, normals, texture
// coordinates and surface area.
#include <cmath>
#include <cstdint>
#include <new>

#include "KubMath.h"
#include "OutlineTriangulation.h"
#include "QenPlyr.h"

namespace
{

// How a surface kind lays its texture: kind 1 floors, 0 ceilings with a model of their own, -1 the ceiling
// inside a single room model.
struct SurfaceLayout {
    float repeat; // plan units per texture repeat
    float facing; // +1 up, -1 down; also the sign of v
    bool thirdUV; // the third texture coordinates copy the first
    float x0, x1; // plan box
    float y0, y1;
    float vOrigin;   // plan y where v is 0
    kubPoint centre; // of the texture rectangle, the turn's centre
    float angle;     // texture turn, radians
};

SurfaceLayout LayoutFor(int kind, const kubModel& model, float unitScale, float textureAngle)
{
    SurfaceLayout s;
    const bool floor = kind == 1;
    s.repeat = floor ? 181.8f : 148.0f;
    s.facing = floor ? 1.0f : -1.0f;
    s.thirdUV = !floor;
    // The plan's y axis is the model's z axis.
    s.x0 = model.boxMin.x / unitScale;
    s.x1 = model.boxMax.x / unitScale;
    s.y0 = model.boxMin.z / unitScale;
    s.y1 = model.boxMax.z / unitScale;
    s.vOrigin = floor ? s.y0 : s.y1;
    s.centre = kubPoint((s.x1 - s.x0) / 2 / s.repeat, (s.y1 - s.y0) / 2 / s.repeat);
    s.angle = textureAngle;
    return s;
}

void WriteCorner(INDEX& corner, uint32_t vertex, const kubPoint& at, const SurfaceLayout& s, int slot)
{
    corner.vertex = vertex;
    corner.normal = {0, s.facing, 0};
    // A face's corners carry its normal one component each: x, y, z.
    corner.faceNormalComponent = slot == 1 ? s.facing : 0.0f;
    kubPoint repeating((at.x - s.x0) / s.repeat, s.facing * (at.y - s.vOrigin) / s.repeat);
    kubPoint::RotateCenter(repeating, s.centre, s.angle);
    corner.baseUV = {repeating.x, repeating.y};
    // The light map covers the box once.
    corner.lightMapUV = {(at.x - s.x0) / (s.x1 - s.x0), s.facing * (at.y - s.vOrigin) / (s.y1 - s.y0)};
    if (s.thirdUV) corner.specularUV = corner.baseUV;
}

double TriangleArea(const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    _D3DVECTOR d;
    SubtractVector(d, a, b);
    const double ab = Magnitude(d);
    SubtractVector(d, b, c);
    const double bc = Magnitude(d);
    SubtractVector(d, c, a);
    const double ca = Magnitude(d);
    const double h = (ab + bc + ca) * 0.5;
    // Rounding can take a sliver's product just below zero.
    return std::sqrt(std::fmax(0.0, (h - ab) * h * (h - bc) * (h - ca)));
}

// The first vertex of the outline's copy in the model: the ceiling of a single room model sits after the floor
// copy of the outline, which follows the wall vertices.
uint32_t VertexOffset(int kind, const kubModel& model)
{
    if (kind != -1) return 0;
    return (model.vertexCount - 2 * model.segmentCount) / 4;
}

bool VerticesExist(const DISPLAYLIST& list, uint32_t offset, int edgeCount, const kubSegment* segments)
{
    for (int k = 0; k < edgeCount; ++k) {
        for (int32_t point : {segments[k].start, segments[k].end}) {
            if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(point) >= list.vertexCount) return false;
        }
    }
    return true;
}

} // namespace

bool CQenPlyr::TesselateLoop(kubModel* model, kubAttribute* part, int pointCount, const kubPoint* points, int edgeCount,
                             kubSegment* segments, int kind)
{
    if (!model || !part || !part->displayList || (kind != 1 && kind != 0 && kind != -1)) return false;
    if (!OutlineIsUsable(pointCount, points, edgeCount, segments)) return false;
    DISPLAYLIST& list = *part->displayList;
    const int wanted = edgeCount - 2;
    const uint32_t offset = VertexOffset(kind, *model);
    if (!list.corners || !list.vertices || list.cornerCount != 3u * static_cast<uint32_t>(wanted) ||
        !VerticesExist(list, offset, edgeCount, segments))
        return false;

    OutlineTriangulator triangulator;
    int found;
    try {
        found = triangulator.Triangulate(points, edgeCount, segments, kind == 1 ? 1 : -1);
    } catch (const std::bad_alloc&) {
        return false;
    }

    const SurfaceLayout layout = LayoutFor(kind, *model, scene.unitScale, part->textureAngle);
    part->horizontalArea = 0;
    part->planeNormal = {0, layout.facing, 0};
    INDEX* corner = list.corners.get();
    for (const OutlineTriangle& triangle : triangulator.Triangles()) {
        for (int slot = 0; slot < 3; ++slot) {
            const int32_t point = triangle.corner[slot];
            WriteCorner(corner[slot], offset + static_cast<uint32_t>(point), points[point], layout, slot);
        }
        const double area = TriangleArea(list.vertices[corner[0].vertex], list.vertices[corner[1].vertex],
                                         list.vertices[corner[2].vertex]);
        part->horizontalArea = static_cast<float>(static_cast<double>(part->horizontalArea) + area);
        corner += 3;
    }
    return found == wanted;
}
