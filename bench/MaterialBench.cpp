// Setting a material value of an object whose part holds about 100,000 triangles: SetMaterial with a new smoothing
// angle (the value stored, the part's normals recomputed, the change recorded for undo), against recomputing the
// same normals alone with SetNormal. Everything SetMaterial adds to the normals should stay small beside them
// (within 1.2 times).
#include "MeshScene.h"
#include "MeshTopology.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace
{

constexpr int kGrid = 224; // 2 x 224 x 224 = 100,352 triangles

struct BigPart {
    BigPart()
    {
        p.overlay.extraui = 4 | 16 | 64; // undo with material commands
        p.operations.enabled = true;
        model = mesh_scene::AddMeshModel(p, 0, {{mesh_scene::LevelGrid(0, 0, 100, 100, 0, kGrid, true)}});
        std::snprintf(model->attributes[0].name, sizeof model->attributes[0].name, "top");
        p.scene.files.emplace_back();
    }
    TestPlayer p;
    kubModel* model = nullptr;
};

void BM_RecomputeNormalsAlone(benchmark::State& state)
{
    BigPart scene;
    DISPLAYLIST& list = *scene.model->attributes[0].displayList;
    int flip = 0;
    for (auto _ : state) {
        const float angle = flip++ % 2 ? 30.0f : 31.0f;
        SetNormal(scene.model->vertices.get(), scene.model->vertexCount, list.corners.get(), list.cornerCount,
                  std::cos(angle * 0.017453292f), nullptr);
        benchmark::ClobberMemory();
    }
    state.SetLabel("100,352 triangles");
}

void BM_SetMaterialSmoothing(benchmark::State& state)
{
    BigPart scene;
    int flip = 0;
    for (auto _ : state) {
        scene.p.SetMaterial(scene.model, "top", 5, flip++ % 2 ? 30 : 31);
        benchmark::ClobberMemory();
    }
    state.SetLabel("100,352 triangles");
}

BENCHMARK(BM_RecomputeNormalsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetMaterialSmoothing)->Unit(benchmark::kMillisecond);

} // namespace
