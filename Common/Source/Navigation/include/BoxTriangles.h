// The twelve triangles of an axis-aligned box, which picking and the exact collision test both use. Corners are
// numbered by bits: 1 maximum x, 2 maximum z, 4 maximum y.
#pragma once

#include "MathTypes.h"

namespace box_triangles
{

// Two triangles per face: bottom, minimum z, top, maximum z, maximum x, minimum x.
constexpr int kTriangles[12][3] = {{0, 1, 2}, {3, 2, 1}, {4, 5, 0}, {1, 0, 5}, {6, 7, 4}, {5, 4, 7},
                                   {2, 3, 6}, {7, 6, 3}, {5, 7, 1}, {3, 1, 7}, {6, 4, 2}, {0, 2, 4}};

inline _D3DVECTOR Corner(const _D3DVECTOR& lo, const _D3DVECTOR& hi, int n)
{
    return {n & 1 ? hi.x : lo.x, n & 4 ? hi.y : lo.y, n & 2 ? hi.z : lo.z};
}

} // namespace box_triangles
