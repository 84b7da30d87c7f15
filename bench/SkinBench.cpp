// The skinning pass on a 50,000-vertex model whose every vertex follows three of 20 skin objects, against a
// memory pass that reads and writes the same bytes without the math (the floor the pass is measured against).
#include "KubMath.h"
#include "ObjectManager.h"
#include "SceneObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

constexpr uint32_t kColumns = 250;
constexpr uint32_t kRows = 200; // 50,000 vertices
constexpr int32_t kSkins = 20;

// Slot 0 the model, slots 1 to 20 the skins, each turned and moved a little.
struct Scene {
    kubObjectManager table;
    kubModel* model = nullptr;

    Scene()
    {
        table.ReAllocate(1 + kSkins);
        model = table.AddModel(0, 0);
        for (int32_t s = 0; s < kSkins; ++s) {
            kubSkin* skin = table.AddSkin(0, 1 + s);
            D3DXMatrixTranslation(&skin->inverseBindMatrix, -float(s), 0, 0);
            const _D3DVECTOR angles{0.01f * s, 0.02f * s, 0};
            D3DUtil_SetRotateXYZMatrix(skin->worldMatrix, angles, 1.0f);
            skin->worldMatrix._41 = float(s) + 0.5f;
            skin->worldMatrix._22 = 1.0f + 0.01f * s; // a little non-uniform scale
        }

        const uint32_t vertexCount = kColumns * kRows;
        model->Create(1, vertexCount, nullptr);
        model->skinned = 1;
        model->skinData.reset(new KUBSKINDATA[vertexCount]);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            const uint32_t x = v % kColumns, y = v / kColumns;
            model->vertices[v] = {float(x), float(y), 0};
            KUBSKINDATA& d = model->skinData[v];
            const int32_t first = 1 + int32_t(x * kSkins / kColumns);
            d.skin[0] = first;
            d.skin[1] = 1 + (first % kSkins);
            d.skin[2] = 1 + ((first + 1) % kSkins);
            d.weight[0] = 0.5f;
            d.weight[1] = 0.3f;
            d.weight[2] = 0.15f; // 0.05 follows the model
        }

        // Two triangles per grid cell.
        const uint32_t faces = 2 * (kColumns - 1) * (kRows - 1);
        std::unique_ptr<INDEX[]> corners(new INDEX[3 * faces]);
        uint32_t c = 0;
        for (uint32_t y = 0; y + 1 < kRows; ++y) {
            for (uint32_t x = 0; x + 1 < kColumns; ++x) {
                const uint32_t a = y * kColumns + x, b = a + 1, d = a + kColumns, e = d + 1;
                for (uint32_t vertex : {a, b, d, b, e, d}) {
                    corners[c].vertex = vertex;
                    corners[c].normal = {0, 0, 1};
                    ++c;
                }
            }
        }
        model->attributes[0].displayList =
            std::make_shared<DISPLAYLIST>(vertexCount, model->vertices.get(), 3 * faces, std::move(corners));
    }
};

void BM_SkinningPass(benchmark::State& state)
{
    Scene scene;
    const _D3DMATRIX modelWorld = IDENTITYMATRIX;
    scene.model->transformBoneVertices(scene.table, modelWorld); // first pass makes the bind copies
    for (auto _ : state) {
        scene.model->transformBoneVertices(scene.table, modelWorld);
        benchmark::DoNotOptimize(scene.model->vertices[12345]);
    }
    state.counters["vertices"] = double(scene.model->vertexCount);
    state.counters["corners"] = double(scene.model->attributes[0].displayList->cornerCount);
}

// Reads what the pass reads (bind positions, skin data, corner vertex indexes, bind normals) and writes what it
// writes (positions, corner normals), with a plain copy in place of the skinning.
void BM_MemoryPass(benchmark::State& state)
{
    Scene scene;
    kubModel& model = *scene.model;
    model.transformBoneVertices(scene.table, IDENTITYMATRIX); // makes the bind copies
    DISPLAYLIST& list = *model.attributes[0].displayList;
    const _D3DVECTOR* bindNormals = model.attributes[0].bindNormals.get();
    for (auto _ : state) {
        for (uint32_t v = 0; v < model.vertexCount; ++v) {
            const KUBSKINDATA& d = model.skinData[v];
            _D3DVECTOR p = model.bindVertices[v];
            p.x += d.weight[0] * float(d.skin[0] & 1);
            model.vertices[v] = p;
        }
        for (uint32_t c = 0; c < list.cornerCount; ++c) {
            INDEX& corner = list.corners[c];
            _D3DVECTOR n = bindNormals[c];
            n.x += float(corner.vertex & 1);
            corner.normal = n;
        }
        benchmark::DoNotOptimize(model.vertices[12345]);
        benchmark::DoNotOptimize(list.corners[12345].normal);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_SkinningPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMillisecond);
