// One step of a drag among N = 10, 100 and 500 pieces of furniture of 2,048 triangles each: the selection moved
// with UpdateOffsets and the step's decision (collision with every piece, staying on its wall, crossing walls,
// sinking below the rest), against the box-overlap pass alone (every other piece's box taken into the selection's
// frame and compared with its move box). The step should stay within 4 times the pass, and under 5 ms at N = 100.
// A second step runs inside a neighbour whose box it overlaps without touching its triangles (a vase under a
// table), so that the exact test runs over the neighbour's 2,048 triangles too. Picking 1,000 pixels of a 100-piece scene on an offscreen renderer is reported for both pick
// methods.
#include "FrameScene.h"
#include "MeshScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

constexpr int kGrid = 32; // 32 x 32 quads: 2,048 triangles per piece

std::vector<mesh_scene::Tri> Cube(float half, float height, bool withTop, int grid)
{
    using namespace mesh_scene;
    std::vector<Tri> tris = withTop ? LevelGrid(-half, -half, half, half, height, grid, true) : std::vector<Tri>{};
    const std::vector<Tri> sides[] = {UprightQuad(-half, -half, half, -half, 0, height),
                                      UprightQuad(half, -half, half, half, 0, height),
                                      UprightQuad(half, half, -half, half, 0, height),
                                      UprightQuad(-half, half, -half, -half, 0, height)};
    for (const auto& s : sides)
        tris.insert(tris.end(), s.begin(), s.end());
    return tris;
}

// Pieces on a grid 60 units apart, each an open-bottomed 40 x 40 x 40 box whose top is a fine grid (one model, the
// others its clones), and the selection: a 10-unit cube of 12 triangles in its own file.
void BuildPieces(CQenPlyr& p, int count)
{
    using namespace mesh_scene;
    p.objects.ReAllocate(uint32_t(count) + 16);
    kubModel* model = AddMeshModel(p, 0, {{Cube(20, 40, true, kGrid), 0, 0}});
    std::snprintf(model->name, sizeof model->name, "furn_piece");
    KUBDATA file;
    file.fileName = "furn_piece.kub";
    p.scene.files.push_back(file);
    for (int i = 0; i < count; ++i) {
        kubObject* o = model;
        if (i > 0) {
            kubClone* clone = p.objects.AddClone(0, int32_t(p.objects.nextSlot));
            clone->source = model;
            clone->boxMin = model->boxMin;
            clone->boxMax = model->boxMax;
            o = clone;
        }
        o->UpdateOffset({float(i % 25) * 60, 0, float(i / 25) * 60}, {0, 0, 0}, {1, 1, 1});
    }
    std::vector<Tri> cube = Cube(5, 10, true, 1);
    const std::vector<Tri> bottom = LevelQuad(-5, -5, 5, 5, 0, false);
    cube.insert(cube.end(), bottom.begin(), bottom.end());
    kubModel* vase = AddMeshModel(p, 1, {{cube, 0, 0}});
    std::snprintf(vase->name, sizeof vase->name, "furn_vase");
    file.fileName = "furn_vase.kub";
    p.scene.files.push_back(file);
    vase->UpdateOffset({-30, 0, -30}, {0, 0, 0}, {1, 1, 1});
    p.edit.selected = vase;
    p.editing.translationmode = 1;
    p.editing.moveabovefloor = 1;
    p.GetMoveBB();
}

// The decision of one step, as the drag takes it.
bool Decide(CQenPlyr& p, const _D3DVECTOR& oldPosition)
{
    p.edit.hitObject = nullptr;
    p.edit.hitAttribute = nullptr;
    const bool bad = !p.IsInSceneBox() || p.IsCollide() || p.IsOutOfWall() ||
                     p.IsCollideWall(oldPosition, p.edit.selected->offsetPosition);
    return !bad && p.IsAboveFloor();
}

void DragStep(benchmark::State& state, float at)
{
    TestPlayer p;
    BuildPieces(p, int(state.range(0)));
    kubObject* s = p.edit.selected;
    const _D3DVECTOR a{at, 5, 0}, b{at + 0.5f, 5, 0.5f};
    bool flip = false;
    for (auto _ : state) {
        const _D3DVECTOR old = s->offsetPosition;
        p.UpdateOffsets(flip ? a : b, s->offsetRotation, s->offsetScale);
        flip = !flip;
        benchmark::DoNotOptimize(Decide(p, old));
    }
    state.SetLabel(std::to_string(state.range(0)) + " pieces");
}

void BM_DragStep(benchmark::State& state)
{
    DragStep(state, -30); // in the open, before the first row
}

void BM_DragStepOverANeighbour(benchmark::State& state)
{
    DragStep(state, 60); // inside the second piece, under its top: its box overlaps, its triangles do not
}

void BM_BoxOverlapPass(benchmark::State& state)
{
    TestPlayer p;
    BuildPieces(p, int(state.range(0)));
    kubObject* s = p.edit.selected;
    const _D3DVECTOR lo{p.drag.moveBox[0], p.drag.moveBox[1], p.drag.moveBox[2]};
    const _D3DVECTOR hi{p.drag.moveBox[3], p.drag.moveBox[4], p.drag.moveBox[5]};
    for (auto _ : state) {
        _D3DMATRIX w, inverse;
        p.GetWorldTransform(w, s);
        InvertMatrix(inverse, w);
        int overlaps = 0;
        for (const auto& slot : p.objects.objects) {
            kubObject* o = slot.get();
            if (!o || o == s) continue;
            _D3DMATRIX ow, m;
            p.GetWorldTransform(ow, o);
            MultiplyMatrix(m, ow, inverse);
            overlaps += p.IsCollideObj(lo, hi, o, m, false, false, false);
        }
        benchmark::DoNotOptimize(overlaps);
    }
    state.SetLabel(std::to_string(state.range(0)) + " pieces");
}

BENCHMARK(BM_BoxOverlapPass)->Arg(10)->Arg(100)->Arg(500);
BENCHMARK(BM_DragStep)->Arg(10)->Arg(100)->Arg(500);
BENCHMARK(BM_DragStepOverANeighbour)->Arg(10)->Arg(100)->Arg(500);

// 1,000 pixels of a 100-piece scene seen from above at an angle; range(0) 1 picks by rays, 0 by the renderer.
void BM_Pick1000Pixels(benchmark::State& state)
{
    FrameRig rig(false, 160, 120);
    CQenPlyr& p = rig.player;
    BuildPieces(p, 100);
    p.edit.selected = nullptr;
    _D3DMATRIX camera;
    D3DUtil_SetRotateXYZMatrix(camera, {-35, 0, 0}, 0.017453292f);
    camera._41 = 720, camera._42 = 900, camera._43 = -700;
    _D3DMATRIX view;
    InvertMatrix(view, camera);
    p.SetViewMatrix(view);
    p.nav.useRay = int32_t(state.range(0));
    rig.gl->recording = false;
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            hits += p.PickAttribute(i % 40 * 4, i / 40 * 4 + 10);
    benchmark::DoNotOptimize(hits);
    state.SetLabel(state.range(0) ? "rays" : "renderer");
}

BENCHMARK(BM_Pick1000Pixels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
