// GetArea over 1,000 placed models of 400 triangles each, all matched by their texture, against a plain sum of the
// same triangles' areas (cross products in model space). The ratio of the two is what matching, placement and the
// area rules add.
#include "MeshScene.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

constexpr int kModels = 1000;
constexpr int kGrid = 10; // 10 x 10 quads, each side of a two-sided wall piece: 400 triangles

void BuildScene(CQenPlyr& p)
{
    p.objects.ReAllocate(kModels);
    Texture* oak = p.textures.Add("/img/oak.jpg", false);
    for (int m = 0; m < kModels; ++m) {
        mesh_scene::MeshPart part;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                for (float z : {0.0f, 10.0f}) {
                    const auto q = mesh_scene::UprightQuad(float(i) * 10, z, float(i + 1) * 10, z, float(j) * 10,
                                                           float(j + 1) * 10);
                    part.triangles.insert(part.triangles.end(), q.begin(), q.end());
                }
        kubModel* model = mesh_scene::AddMeshModel(p, 0, {part});
        model->attributes[0].textures[kubAttribute::TextureBase] = oak;
        model->ComputeTransform({float(m), 0, 0}, {0, float(m % 360), 0}, 1.5f);
    }
}

void BM_GetArea(benchmark::State& state)
{
    TestPlayer p;
    BuildScene(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.GetArea("oak.jpg", 0));
}
BENCHMARK(BM_GetArea)->Unit(benchmark::kMicrosecond);

void BM_PlainTriangleAreaSum(benchmark::State& state)
{
    TestPlayer p;
    BuildScene(p);
    for (auto _ : state) {
        double sum = 0;
        for (const auto& slot : p.objects.objects) {
            const kubModel& model = *static_cast<const kubModel*>(slot.get());
            for (uint32_t a = 0; a < model.attributeCount; ++a) {
                const DISPLAYLIST& list = *model.attributes[a].displayList;
                for (uint32_t c = 0; c + 2 < list.cornerCount; c += 3) {
                    const _D3DVECTOR& v0 = model.vertices[list.corners[c].vertex];
                    const _D3DVECTOR& v1 = model.vertices[list.corners[c + 1].vertex];
                    const _D3DVECTOR& v2 = model.vertices[list.corners[c + 2].vertex];
                    const float ux = v1.x - v0.x, uy = v1.y - v0.y, uz = v1.z - v0.z;
                    const float wx = v2.x - v0.x, wy = v2.y - v0.y, wz = v2.z - v0.z;
                    const float nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
                    sum += std::sqrt(double(nx) * nx + double(ny) * ny + double(nz) * nz) / 2;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainTriangleAreaSum)->Unit(benchmark::kMicrosecond);

} // namespace
