// The faces of a wall's cell grid: the vertex set that shares equal vertices and the writer of every open cell's
// faces into the ten wall parts. Used by the wall mesh builder only.
#pragma once

#include <cstdint>
#include <memory>

#include "Attribute.h"
#include "FloorPlan.h"
#include "MathTypes.h"
#include "Room/WallParts.h"

// The distinct vertices of one build: a vertex equal in all three coordinates to one written before gets that
// one's index. Answers the same indexes as a search from index 0 up, in constant time per vertex.
class WallVertexSet
{
public:
    // Writes into vertices (room for capacity); false when the lookup table cannot be had.
    bool Reset(_D3DVECTOR* vertices, uint32_t capacity);
    // The index of v. A set already full answers its last vertex (the grid's counts never let it fill).
    uint32_t Add(const _D3DVECTOR& v);
    uint32_t Count() const { return count; }
    const _D3DVECTOR* Vertices() const { return vertices; }

private:
    _D3DVECTOR* vertices = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t mask = 0;                  // table size - 1, a power of two minus one
    std::unique_ptr<uint32_t[]> table; // vertex index + 1 per slot, 0 empty
};

// The corner records of one part and how many triangles are written into them.
struct WallPartCorners {
    INDEX* corners = nullptr;
    uint32_t capacity = 0; // corner records
    uint32_t triangles = 0;
};

// What the faces are made from: the segment holding its cell grid and mitre positions, the plan points its curve
// runs through, and the wall's height, thickness and the scene's unit scale.
struct WallShape {
    const kubSegment& segment;
    const kubPoint* points;
    float height;
    float thickness;
    float unitScale;
};

// Writes the faces of every open cell, row by row from the bottom and column by column from the wall's start, in
// the order R, L, F, C, T, B: vertices in the wall's local frame, corner normals as plan directions (x, 0, y).
void WriteWallFaces(const WallShape& shape, WallVertexSet& vertices, WallPartCorners (&parts)[WallPartCount]);
