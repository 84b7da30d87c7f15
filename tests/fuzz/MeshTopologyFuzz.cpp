// Mesh normals, adjacency and edges on arbitrary meshes (coordinates that are not finite, repeated and missing
// vertices): normals stay finite and of unit or zero length, and the edge pass agrees with the plain pairwise
// search.
#include "MeshTopology.h"
#include "PairwiseEdges.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

bool UnitOrZero(const _D3DVECTOR& n)
{
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return std::isfinite(length) && (length == 0.0f || std::fabs(length - 1.0f) < 1e-3f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const uint32_t vertexCount = 1 + data[0] % 32;
    const float creaseCos = float(int(data[1]) - 128) / 128.0f;
    size_t at = 2;
    std::vector<_D3DVECTOR> vertices(vertexCount, _D3DVECTOR{0, 0, 0});
    for (uint32_t v = 0; v < vertexCount && at + 12 <= size; ++v, at += 12)
        std::memcpy(&vertices[v], data + at, 12);
    std::vector<INDEX> corners;
    for (; at < size && corners.size() < 3000; ++at) {
        INDEX c;
        c.vertex = data[at] % (vertexCount + 2); // some corners name no vertex
        corners.push_back(c);
    }
    const uint32_t cornerCount = uint32_t(corners.size());

    Connect* lists = nullptr;
    SetNormal(vertices.data(), vertexCount, corners.data(), cornerCount, creaseCos, &lists);
    SetNormal(vertices.data(), vertexCount, corners.data(), cornerCount, creaseCos, &lists);
    delete[] lists;
    for (uint32_t f = 0; f < cornerCount / 3; ++f) {
        const INDEX* c = &corners[3 * f];
        if (!UnitOrZero({c[0].faceNormalComponent, c[1].faceNormalComponent, c[2].faceNormalComponent})) std::abort();
        for (int k = 0; k < 3; ++k)
            if (!UnitOrZero(c[k].normal)) std::abort();
    }
    SetAdjacency(vertices.data(), vertexCount, corners.data(), cornerCount);
    for (uint32_t i = 0; i < cornerCount / 3 * 3; ++i)
        if (corners[i].neighbour < -1 || corners[i].neighbour >= int32_t(cornerCount)) std::abort();

    kubAttribute part;
    SetEdge(corners.data(), cornerCount, part);
    if (!SameEdges(part, PairwiseEdges(corners))) std::abort();

    if (cornerCount >= 3) AdjustUV(data[1] % 4, corners.data(), &INDEX::baseUV);
    return 0;
}
