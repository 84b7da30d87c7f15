// The floor and ceiling query at a point over 200 parts of 2,000 triangles each (20 models of 10 parts), every
// part's box holding the point, against a bare loop over the same parts: box rejection, then point-in-triangle
// tests until the first triangle under the point. The ratio of the two is what the query adds.
#include "MeshScene.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int kModels = 20;
constexpr int kPartsPerModel = 10;
constexpr int kColumns = 50; // 50 x 20 quads: 2,000 triangles a part
constexpr int kRows = 20;
constexpr _D3DVECTOR kPoint{251, 120, 97};

// A level part of 50 x 20 quads of 10 units over (0..500, 0..200) at height y, facing up or down.
mesh_scene::MeshPart Part(float y, bool up, float area)
{
    mesh_scene::MeshPart part;
    part.area = area;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            const auto q =
                mesh_scene::LevelQuad(float(i) * 10, float(j) * 10, float(i + 1) * 10, float(j + 1) * 10, y, up);
            part.triangles.insert(part.triangles.end(), q.begin(), q.end());
        }
    return part;
}

// Floors below the point and ceilings above it, alternating, each with its own area.
void BuildScene(CQenPlyr& p)
{
    p.objects.ReAllocate(kModels);
    for (int m = 0; m < kModels; ++m) {
        std::vector<mesh_scene::MeshPart> parts;
        for (int k = 0; k < kPartsPerModel; ++k) {
            const int n = m * kPartsPerModel + k;
            const bool floor = n % 2 == 0;
            parts.push_back(Part(floor ? float(n) / 4 : 250 - float(n) / 4, floor, 1000 + float(n)));
        }
        mesh_scene::AddMeshModel(p, 0, parts);
    }
}

bool InTriangle(float x, float z, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    const float d1 = (x - b.x) * (a.z - b.z) - (a.x - b.x) * (z - b.z);
    const float d2 = (x - c.x) * (b.z - c.z) - (b.x - c.x) * (z - c.z);
    const float d3 = (x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z);
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

void BM_GetFloorCeiling(benchmark::State& state)
{
    TestPlayer p;
    BuildScene(p);
    for (auto _ : state) {
        p.GetFloorCeiling(kPoint);
        benchmark::DoNotOptimize(p.camera.floorHeight);
    }
}
BENCHMARK(BM_GetFloorCeiling)->Unit(benchmark::kMicrosecond);

void BM_BareBoxAndTriangleLoop(benchmark::State& state)
{
    TestPlayer p;
    BuildScene(p);
    for (auto _ : state) {
        float floor = -1e30f, ceiling = 1e30f;
        for (const auto& slot : p.objects.objects) {
            const kubModel& model = *static_cast<const kubModel*>(slot.get());
            for (uint32_t a = 0; a < model.attributeCount; ++a) {
                const kubAttribute& part = model.attributes[a];
                if (kPoint.x < part.boxMin.x || kPoint.x > part.boxMax.x || kPoint.z < part.boxMin.z ||
                    kPoint.z > part.boxMax.z)
                    continue;
                const DISPLAYLIST& list = *part.displayList;
                for (uint32_t c = 0; c + 2 < list.cornerCount; c += 3) {
                    const _D3DVECTOR& v0 = model.vertices[list.corners[c].vertex];
                    const _D3DVECTOR& v1 = model.vertices[list.corners[c + 1].vertex];
                    const _D3DVECTOR& v2 = model.vertices[list.corners[c + 2].vertex];
                    if (!InTriangle(kPoint.x, kPoint.z, v0, v1, v2)) continue;
                    if (v0.y < kPoint.y)
                        floor = std::max(floor, v0.y);
                    else
                        ceiling = std::min(ceiling, v0.y);
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(floor);
        benchmark::DoNotOptimize(ceiling);
    }
}
BENCHMARK(BM_BareBoxAndTriangleLoop)->Unit(benchmark::kMicrosecond);

} // namespace
