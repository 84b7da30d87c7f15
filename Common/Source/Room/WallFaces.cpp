// The faces of a wall's open cells. Each cell has twelve vertices: four on the R side, four on the L side and four
// on the centre line, at its two columns and two rows; its R and L faces always, and the faces across the thickness
// (F, C, T, B) on each edge whose neighbour is missing or inside an opening.
//
// Sections: vertex set | per-cell vertices | faces

#include "WallFaces.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace
{

// ---- Per-cell vertices ----------------------------------------------------------------------------------------------

// Where each of a cell's twelve vertices lies: at the cell's first or second column, its lower or upper row, and on
// the R side, the centre line or the L side.
enum Side { SideR = 0, SideCentre = 1, SideL = 2 };
struct CellVertex {
    uint8_t column; // 0 x0, 1 x1
    uint8_t row;    // 0 y0, 1 y1
    uint8_t side;
};
constexpr CellVertex kCellVertices[12] = {
    {0, 1, SideR}, {1, 1, SideR}, {1, 0, SideR}, {0, 0, SideR},                     // V0 .. V3
    {0, 1, SideL}, {1, 1, SideL}, {1, 0, SideL}, {0, 0, SideL},                     // V4 .. V7
    {0, 1, SideCentre}, {1, 1, SideCentre}, {1, 0, SideCentre}, {0, 0, SideCentre}, // V8 .. V11
};

// Base-texture fraction of the thickness across the wall, measured from the R side (F and T faces); the C and B
// faces measure from the L side. Light-map coordinates across the thickness are fixed values.
constexpr float kAcrossFromR[3] = {0.0f, 0.5f, 1.0f};
constexpr float kLightMapAcrossFromR[3] = {0.01f, 0.5f, 0.99f};

struct Cell {
    uint32_t index[12];
    float alongWall[12]; // the vertex's own position along the wall (mitre positions at the wall's ends)
    float column[2];     // x0, x1
    float row[2];        // y0, y1
    kubPoint sideNormal[2]; // plan normal of the R side at x0 and x1
};

// A fraction of the wall's length or height squeezed into 0.01 .. 0.99; a wall without length or height gives 0.01.
float LightMapFraction(float value, float whole)
{
    return (whole != 0 ? value / whole : 0.0f) * 0.98f + 0.01f;
}

_D3DVECTOR PlanDirection(const kubPoint& p)
{
    return {p.x, 0.0f, p.y};
}

// The unit tangent of the curve at a position along the wall, turned to the R side.
kubPoint RSideNormal(const WallShape& shape, float x)
{
    const float length = shape.segment.length;
    const kubPoint tangent = shape.segment.CalcBezierd(length != 0 ? x / length : 0.0f, shape.points);
    return kubPoint(tangent.y, -tangent.x);
}

// ---- Faces --------------------------------------------------------------------------------------------------------

class FaceWriter
{
public:
    FaceWriter(const WallShape& shape, WallPartCorners (&parts)[WallPartCount]) : shape(shape), parts(parts)
    {
        scaleToTexture = 1.0f / 148.0f;
        rNormal = PlanDirection(shape.segment.GetDirection(1, shape.points));
        lNormal = PlanDirection(shape.segment.GetDirection(2, shape.points));
        towardsEnd = PlanDirection(shape.segment.GetDirection(3, shape.points));
        towardsStart = PlanDirection(shape.segment.GetDirection(0, shape.points));
    }

    void Write(const Cell& cell, const kubCell& flags)
    {
        const float length = shape.segment.length;
        const float thickness = shape.thickness;
        // R side.
        Face(cell, (flags.bands & 1) ? WallR : WallRBase, rNormal, {{3, 1, 2}, {1, 3, 0}}, [&](int v, INDEX& c) {
            const CellVertex& at = kCellVertices[v];
            c.normal = PlanDirection(cell.sideNormal[at.column]);
            SideCoordinates(c, cell.column[at.column], cell.row[at.row]);
        });
        // L side, its texture running the other way.
        Face(cell, (flags.bands & 4) ? WallL : WallLBase, lNormal, {{6, 4, 7}, {4, 6, 5}}, [&](int v, INDEX& c) {
            const CellVertex& at = kCellVertices[v];
            const kubPoint& n = cell.sideNormal[at.column];
            c.normal = PlanDirection(kubPoint(-n.x, -n.y));
            SideCoordinates(c, length - cell.column[at.column], cell.row[at.row]);
        });
        auto acrossEnd = [&](bool fromR) {
            return [&, fromR](int v, INDEX& c) {
                const CellVertex& at = kCellVertices[v];
                const int side = fromR ? at.side : 2 - at.side;
                const float y = cell.row[at.row];
                Set(c, kAcrossFromR[side] * thickness / shape.unitScale * scaleToTexture,
                    y / shape.unitScale * scaleToTexture, kLightMapAcrossFromR[side], LightMapFraction(y, shape.height));
            };
        };
        if (!flags.next)
            Face(cell, (flags.bands & 16) ? WallF : WallFBase, towardsEnd,
                 {{2, 9, 10}, {9, 2, 1}, {10, 5, 6}, {5, 10, 9}}, acrossEnd(true));
        if (!flags.previous)
            Face(cell, (flags.bands & 64) ? WallC : WallCBase, towardsStart,
                 {{7, 8, 11}, {8, 7, 4}, {11, 0, 3}, {0, 11, 8}}, acrossEnd(false));
        auto acrossTopOrBottom = [&](bool fromR) {
            return [&, fromR](int v, INDEX& c) {
                const CellVertex& at = kCellVertices[v];
                const int side = fromR ? at.side : 2 - at.side;
                Set(c, cell.alongWall[v] / shape.unitScale * scaleToTexture,
                    kAcrossFromR[side] * thickness / shape.unitScale * scaleToTexture,
                    LightMapFraction(cell.column[at.column], length), kLightMapAcrossFromR[side]);
            };
        };
        if (!flags.up)
            Face(cell, WallT, {0, 1, 0}, {{0, 9, 1}, {9, 0, 8}, {8, 5, 9}, {5, 8, 4}}, acrossTopOrBottom(true));
        if (!flags.down)
            Face(cell, WallB, {0, -1, 0}, {{7, 10, 6}, {10, 7, 11}, {11, 2, 10}, {2, 11, 3}},
                 acrossTopOrBottom(false));
    }

private:
    // Writes the face's triangles, each corner with the face normal as its corner normal until corner() says
    // otherwise.
    template <class CornerFn>
    void Face(const Cell& cell, int part, const _D3DVECTOR& faceNormal, std::initializer_list<std::initializer_list<int>> list,
              CornerFn corner)
    {
        WallPartCorners& target = parts[part];
        for (const auto& triangle : list) {
            if (3 * (target.triangles + 1) > target.capacity) return;
            INDEX* out = target.corners + 3 * target.triangles;
            int k = 0;
            for (int v : triangle) {
                INDEX& c = out[k];
                c = INDEX();
                c.vertex = cell.index[v];
                c.normal = faceNormal;
                c.faceNormalComponent = k == 0 ? faceNormal.x : k == 1 ? faceNormal.y : faceNormal.z;
                corner(v, c);
                ++k;
            }
            ++target.triangles;
        }
    }

    // Base, specular and light-map coordinates of an R or L face corner at position x along the wall, height y.
    void SideCoordinates(INDEX& c, float x, float y) const
    {
        Set(c, x / shape.unitScale * scaleToTexture, y / shape.unitScale * scaleToTexture,
            LightMapFraction(x, shape.segment.length), LightMapFraction(y, shape.height));
    }

    static void Set(INDEX& c, float u, float v, float lightU, float lightV)
    {
        c.baseUV = {u, v};
        c.specularUV = {u, v};
        c.lightMapUV = {lightU, lightV};
    }

    const WallShape& shape;
    WallPartCorners (&parts)[WallPartCount];
    float scaleToTexture;
    _D3DVECTOR rNormal, lNormal, towardsEnd, towardsStart;
};

} // namespace

// ---- Vertex set ---------------------------------------------------------------------------------------------------

bool WallVertexSet::Reset(_D3DVECTOR* out, uint32_t size)
{
    vertices = out;
    capacity = size;
    count = 0;
    uint32_t slots = 16;
    while (slots < 2 * static_cast<uint64_t>(size))
        slots *= 2;
    table.reset(new (std::nothrow) uint32_t[slots]());
    mask = table ? slots - 1 : 0;
    return table != nullptr;
}

uint32_t WallVertexSet::Add(const _D3DVECTOR& v)
{
    // Adding 0 turns -0 into +0, so the two, which compare equal, hash alike.
    const float key[3] = {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
    uint32_t bits[3];
    std::memcpy(bits, key, sizeof bits);
    uint32_t slot = (bits[0] * 0x9E3779B1u) ^ (bits[1] * 0x85EBCA77u) ^ (bits[2] * 0xC2B2AE3Du);
    slot ^= slot >> 15;
    for (slot &= mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = table[slot];
        if (entry == 0) break;
        const _D3DVECTOR& w = vertices[entry - 1];
        if (w.x == v.x && w.y == v.y && w.z == v.z) return entry - 1;
    }
    if (count == capacity) return count ? count - 1 : 0;
    vertices[count] = v;
    table[slot] = ++count;
    return count - 1;
}

// ---- Faces of every open cell -------------------------------------------------------------------------------------

void WriteWallFaces(const WallShape& shape, WallVertexSet& vertices, WallPartCorners (&parts)[WallPartCount])
{
    const kubSegment& segment = shape.segment;
    const float half = segment.length / 2;
    const float halfThickness = shape.thickness / 2;
    const float zBySide[3] = {-halfThickness, 0.0f, halfThickness};
    FaceWriter writer(shape, parts);
    const int32_t columns = segment.columnCount;
    for (int32_t r = 0; r < segment.rowCount; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const kubCell& flags = segment.cells[static_cast<size_t>(c) + static_cast<size_t>(r) * columns];
            if (flags.inOpening) continue;
            Cell cell;
            cell.column[0] = segment.columnBreaks[c];
            cell.column[1] = segment.columnBreaks[c + 1];
            cell.row[0] = segment.rowBreaks[r];
            cell.row[1] = segment.rowBreaks[r + 1];
            // Positions along the wall of each side at the cell's two columns: the mitres at the wall's ends.
            const float along[3][2] = {
                {c == 0 ? segment.facePositions[0] : cell.column[0],
                 c == columns - 1 ? segment.facePositions[3] : cell.column[1]},
                {cell.column[0], cell.column[1]},
                {c == 0 ? segment.facePositions[1] : cell.column[0],
                 c == columns - 1 ? segment.facePositions[2] : cell.column[1]},
            };
            for (int v = 0; v < 12; ++v) {
                const CellVertex& at = kCellVertices[v];
                cell.alongWall[v] = along[at.side][at.column];
                cell.index[v] = vertices.Add({cell.alongWall[v] - half, cell.row[at.row], zBySide[at.side]});
            }
            cell.sideNormal[0] = RSideNormal(shape, cell.column[0]);
            cell.sideNormal[1] = RSideNormal(shape, cell.column[1]);
            writer.Write(cell, flags);
        }
    }
}
