// The navigation step with the camera's collision, once per tick, walking through 200 models of 2,000 triangles
// (level grids of 100 x 100 units in rows of 20), against a bare box-rejection loop over the same models: each
// model's world matrix, its inverse, the move carried into model space and tested against the model's box. The
// ratio of the two is what the step adds. "Over" lays the grids on the floor below the camera; "Through" stands them
// across the path, turned away from the walk, so the camera passes through them and every model it passes has all
// of its triangles looked at.
#include "MeshScene.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include "Cursor.h"
#include "KubMath.h"
#include "NullThreeDLib.h"

namespace
{

constexpr int kModels = 200;
constexpr int kPerRow = 20;
constexpr float kSpacing = 120;
constexpr float kEyeHeight = 150;

// A renderer whose projection gives the camera its size: 63.43 degrees, 4:3, near plane at 10.
class Projection : public NullThreeDLib
{
public:
    void getPers(float& angle, float& aspect, float& nearZ, float& farZ) override
    {
        angle = 63.43f, aspect = 4.0f / 3.0f, nearZ = 10, farZ = 10000;
    }
};

// 32 x 32 quads less a few (2,000 triangles) over 100 x 100 units: level at height 0, or upright across the path
// at x, facing +x.
std::vector<mesh_scene::Tri> Grid(float x, float z, bool across)
{
    std::vector<mesh_scene::Tri> tris;
    if (!across) {
        tris = mesh_scene::LevelGrid(x, z, x + 100, z + 100, 0, 32, true);
    } else {
        const float step = 100.0f / 32;
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j) {
                const auto q = mesh_scene::UprightQuad(x, z + float(j + 1) * step, x, z + float(j) * step,
                                                       100 + float(i) * step, 100 + float(i + 1) * step);
                tris.insert(tris.end(), q.begin(), q.end());
            }
    }
    tris.resize(2000);
    return tris;
}

void BuildScene(CQenPlyr& p, bool across)
{
    p.objects.ReAllocate(kModels);
    for (int m = 0; m < kModels; ++m) {
        const float x = float(m % kPerRow) * kSpacing, z = float(m / kPerRow) * kSpacing;
        mesh_scene::AddMeshModel(p, 0, {{Grid(x, z, across), 0, 0}});
    }
    KUBDATA file;
    file.objectCount = kModels;
    p.scene.files.push_back(file);
    p.scene.sceneLoaded = 1;
    p.host.initialized = 1;
    p.nav.walkthroughmode = 1;
    // The camera looks along +x down the middle of the second row and walks with a held drag.
    _D3DMATRIX m;
    D3DUtil_SetRotateYMatrix(m, 1.5707963f);
    m._41 = -50, m._42 = kEyeHeight, m._43 = kSpacing + 50;
    p.camera.cameraMatrix = m;
    p.camera.cameraPosition = {m._41, m._42, m._43};
    p.input.leftDown = 1;
    p.input.pressX = p.input.lastX = 100;
    p.input.pressY = p.input.lastY = 100;
    SetPointerPosition(100, 60);
}

// The page hears nothing, as with no handler named: the test player's call log would be measured too.
class BenchPlayer : public TestPlayer
{
public:
    void Fire_OnCameraMove(float x, float y, float z, float rx, float ry, float rz) override
    {
        CQenPlyr::Fire_OnCameraMove(x, y, z, rx, ry, rz);
    }
};

// Back to the start of the walk once the camera has crossed the rows.
void Rewind(CQenPlyr& p)
{
    if (p.camera.cameraPosition.x < kSpacing * kPerRow) return;
    p.camera.cameraPosition.x = -50;
}

void NavigationStep(benchmark::State& state, bool across)
{
    BenchPlayer p;
    Projection projection;
    BuildScene(p, across);
    p.renderer = &projection;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.CheckSpeed());
        Rewind(p);
    }
    p.renderer = nullptr;
}

void BareBoxLoop(benchmark::State& state, bool across)
{
    TestPlayer p;
    BuildScene(p, across);
    _D3DVECTOR from = p.camera.cameraPosition;
    for (auto _ : state) {
        const _D3DVECTOR to{from.x + 2.5f, from.y, from.z};
        int overlaps = 0;
        for (const auto& slot : p.objects.objects) {
            if (!slot || slot->deleted || slot->kind != KUB_MODEL) continue;
            _D3DMATRIX world, inverse;
            p.GetWorldTransform(world, slot.get());
            if (!InvertMatrix(inverse, world)) continue;
            _D3DVECTOR a, b;
            TransformVector(a, from, inverse);
            TransformVector(b, to, inverse);
            const _D3DVECTOR lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
            const _D3DVECTOR hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
            overlaps += lo.x <= slot->boxMax.x && hi.x >= slot->boxMin.x && lo.y <= slot->boxMax.y &&
                        hi.y >= slot->boxMin.y && lo.z <= slot->boxMax.z && hi.z >= slot->boxMin.z;
        }
        benchmark::DoNotOptimize(overlaps);
        from = to.x < kSpacing * kPerRow ? to : _D3DVECTOR{-50, from.y, from.z};
    }
}

void StepOver(benchmark::State& state)
{
    NavigationStep(state, false);
}
void BoxesOver(benchmark::State& state)
{
    BareBoxLoop(state, false);
}
void StepThrough(benchmark::State& state)
{
    NavigationStep(state, true);
}
void BoxesThrough(benchmark::State& state)
{
    BareBoxLoop(state, true);
}

} // namespace

BENCHMARK(StepOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxesOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepThrough)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxesThrough)->Unit(benchmark::kMicrosecond);
