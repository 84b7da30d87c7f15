// Scenes of triangle meshes built in code for the floor, ceiling and wall queries and the wall cut-away: level and
// upright quads, grids of them, and models made of parts of such triangles, with shared vertices and the
// neighbour links across shared edges that a mesh from a scene file carries.
// Header-only: only programs that link the player include it.
#pragma once

#include "QenPlyr.h"
#include "SceneObject.h"

#include <algorithm>
#include <cfloat>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace mesh_scene
{

struct Tri {
    _D3DVECTOR a, b, c;
};

// A level quad (x0..x1, z0..z1) at height y as two triangles whose normals point up or down.
inline std::vector<Tri> LevelQuad(float x0, float z0, float x1, float z1, float y, bool up)
{
    const _D3DVECTOR p00{x0, y, z0}, p01{x0, y, z1}, p10{x1, y, z0}, p11{x1, y, z1};
    if (up) return {{p00, p01, p10}, {p11, p10, p01}};
    return {{p00, p10, p01}, {p11, p01, p10}};
}

// n x n level quads covering (x0..x1, z0..z1); neighbouring quads share their vertices.
inline std::vector<Tri> LevelGrid(float x0, float z0, float x1, float z1, float y, int n, bool up)
{
    std::vector<Tri> tris;
    const float dx = (x1 - x0) / float(n), dz = (z1 - z0) / float(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const std::vector<Tri> q = LevelQuad(x0 + float(i) * dx, z0 + float(j) * dz, x0 + float(i + 1) * dx,
                                                 z0 + float(j + 1) * dz, y, up);
            tris.insert(tris.end(), q.begin(), q.end());
        }
    return tris;
}

// An upright quad over the plan line (x0, z0)-(x1, z1) from height y0 to y1.
inline std::vector<Tri> UprightQuad(float x0, float z0, float x1, float z1, float y0, float y1)
{
    const _D3DVECTOR a{x0, y0, z0}, b{x1, y0, z1}, c{x1, y1, z1}, d{x0, y1, z0};
    return {{a, b, c}, {a, c, d}};
}

struct MeshPart {
    std::vector<Tri> triangles;
    float area = 0; // the part's recorded surface area
    uint16_t passThrough = 0;
};

// A model of the given parts in loaded file `file`, in the table's next slot (the table grows as needed). Equal
// positions share one vertex; a corner's neighbour is the corner of the other face across the same edge. The
// parts' boxes and the model's box hold their triangles.
inline kubModel* AddMeshModel(CQenPlyr& p, int32_t file, const std::vector<MeshPart>& parts,
                              uint32_t roomKind = RoomKindModel)
{
    if (p.objects.nextSlot >= p.objects.Size()) p.objects.ReAllocate(p.objects.Size() + 16);
    kubModel* model = p.objects.AddModel(file, int32_t(p.objects.nextSlot));
    if (!model) return nullptr;
    using Key = std::tuple<float, float, float>;
    std::map<Key, uint32_t> index;
    std::vector<_D3DVECTOR> vertices;
    auto vertexOf = [&](const _D3DVECTOR& v) {
        const auto found = index.emplace(Key{v.x, v.y, v.z}, uint32_t(vertices.size()));
        if (found.second) vertices.push_back(v);
        return found.first->second;
    };
    for (const MeshPart& part : parts)
        for (const Tri& t : part.triangles)
            vertexOf(t.a), vertexOf(t.b), vertexOf(t.c);
    if (!model->Create(uint32_t(parts.size()), uint32_t(vertices.size()), nullptr)) return nullptr;
    std::copy(vertices.begin(), vertices.end(), model->vertices.get());
    model->roomKind = roomKind;
    model->boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    model->boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    for (size_t a = 0; a < parts.size(); ++a) {
        const std::vector<Tri>& tris = parts[a].triangles;
        const uint32_t cornerCount = uint32_t(tris.size() * 3);
        auto corners = std::make_unique<INDEX[]>(cornerCount);
        kubAttribute& part = model->attributes[a];
        part.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
        part.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> edges; // ordered edge -> corner leaving along it
        for (size_t f = 0; f < tris.size(); ++f) {
            const _D3DVECTOR* v[3] = {&tris[f].a, &tris[f].b, &tris[f].c};
            for (int k = 0; k < 3; ++k) {
                corners[3 * f + size_t(k)].vertex = vertexOf(*v[k]);
                GetMinimumVector(part.boxMin, *v[k]);
                GetMaximumVector(part.boxMax, *v[k]);
            }
            for (int k = 0; k < 3; ++k)
                edges[{corners[3 * f + size_t(k)].vertex, corners[3 * f + size_t((k + 1) % 3)].vertex}] =
                    uint32_t(3 * f + size_t(k));
        }
        for (const auto& [edge, corner] : edges) {
            const auto other = edges.find({edge.second, edge.first});
            if (other != edges.end()) corners[corner].neighbour = int32_t(other->second);
        }
        part.displayList =
            std::make_shared<DISPLAYLIST>(model->vertexCount, model->vertices.get(), cornerCount, std::move(corners));
        part.horizontalArea = parts[a].area;
        part.passThrough = parts[a].passThrough;
        GetMinimumVector(model->boxMin, part.boxMin);
        GetMaximumVector(model->boxMax, part.boxMax);
    }
    return model;
}

} // namespace mesh_scene
