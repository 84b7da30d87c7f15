// Texture coordinates from a scene file's mapping record (KUBMAP): planar, cylindrical or spherical projection of
// mesh vertices held in the scene's orientation (z mirrored from the file's). A mapping other than 0, 1 and 2
// writes nothing.
#pragma once

#include "Attribute.h"
#include "KubFile.h"
#include "MathTypes.h"

#include <cstdint>

// Which texture-coordinate pair of the corner records CalcUV2 writes.
enum TexCoordPair : int32_t {
    TexPairBase = 1,     // INDEX::baseUV
    TexPairLightMap = 2, // INDEX::lightMapUV
    TexPairSpecular = 3, // INDEX::specularUV
    TexPairBump = 4,     // INDEX::bumpUV
};

// One (u, v) per vertex: out[i] for vertices[i], i below count. Always 0.
int32_t CalcUV(const KUBMAP& map, const _D3DVECTOR* vertices, uint32_t count, TDLUV* out);

// One (u, v) per face corner, normalised by the mapped extent of all vertexCount vertices and mended across the seam
// of the wrap-around projections; written into the pair of corners (3 x faceCount records) and nothing else of
// them. A face naming a vertex at or beyond vertexCount is left as it is. Always 0.
int32_t CalcUV2(const KUBMAP& map, const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t faceCount,
                _D3DVECTOR scale, int32_t pair);
int32_t CalcUV2(const KUBMAP& map, const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t faceCount,
                float scale, int32_t pair);

// The mapping's 3 x 3 rotation, row by row, from three angles in degrees.
void MatCalcYxz(float m[9], float ax, float ay, float az);

// Arc tangent of y / x over the full circle; x of 0 gives +pi/2 for y >= 0 and -pi/2 below.
float ArcTan2(float y, float x);

// Joins a triangle's three wrap-around values (in turns) across the seam: the first rule that applies adds 1 to the
// values lying more than half a turn below another.
void MendSeam(float a[3]);
