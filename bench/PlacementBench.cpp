// The default placement of one piece ahead of the camera in a room of 100 pieces of furniture of 2,048 triangles
// each (MoveToCamera with the pending placement of AddObject), against the exact box-against-triangle tests that
// placement needs: the candidate boxes from the default distance down to the first free one, each tested exactly
// against every other piece in table order until one is met, with the pieces' world matrices taken beforehand. The
// placement should stay within 1.5 times the tests and under 200 ms.
//
// The camera stands among the rows looking along them, so the first candidates meet the rows ahead and the search
// walks down to the gap between two rows.
#include "MeshScene.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

using mesh_scene::Tri;

constexpr int kGrid = 32;    // 32 x 32 quads on each piece's top: 2,048 triangles with its sides
constexpr int kPieces = 100; // 10 x 10, 60 apart across, 100 apart along the camera's view
constexpr float kAlong = 100.0f;
constexpr float kAcross = 60.0f;
const _D3DVECTOR kEye{270, 100, 130};

std::vector<Tri> Piece(float half, float height, int grid)
{
    using namespace mesh_scene;
    std::vector<Tri> tris = LevelGrid(-half, -half, half, half, height, grid, true);
    const std::vector<Tri> sides[] = {
        UprightQuad(-half, -half, half, -half, 0, height), UprightQuad(half, -half, half, half, 0, height),
        UprightQuad(half, half, -half, half, 0, height), UprightQuad(-half, half, -half, -half, 0, height)};
    for (const auto& s : sides)
        tris.insert(tris.end(), s.begin(), s.end());
    return tris;
}

KUBDATA File(const char* name, int32_t first)
{
    KUBDATA file;
    file.fileName = name;
    file.firstObject = file.rootObject = first;
    file.objectCount = 1;
    return file;
}

// File 0 the floor, files 1 to 100 the pieces (one model, the others its clones), file 101 the new chair: a box
// 40 x 90 x 40 standing on its origin. The chair's file is the one just appended.
struct Room {
    Room()
    {
        using namespace mesh_scene;
        p.objects.ReAllocate(kPieces + 8);
        AddMeshModel(p, 0, {{LevelQuad(-100, -100, 700, 1100, 0, true), 800 * 1200}}, RoomKindFloor);
        p.scene.files.push_back(File("room.kub", 0));
        kubModel* model = AddMeshModel(p, 1, {{Piece(20, 40, kGrid)}});
        std::snprintf(model->name, sizeof model->name, "furn_piece");
        for (int i = 0; i < kPieces; ++i) {
            kubObject* o = model;
            if (i > 0) {
                kubClone* clone = p.objects.AddClone(i + 1, int32_t(p.objects.nextSlot));
                clone->source = model;
                clone->boxMin = model->boxMin;
                clone->boxMax = model->boxMax;
                o = clone;
            }
            o->UpdateOffset({float(i % 10) * kAcross, 0, float(i / 10) * kAlong}, {0, 0, 0}, {1, 1, 1});
            p.scene.files.push_back(File("furn_piece.kub", int32_t(o->objectIndex)));
        }
        std::vector<Tri> box;
        for (const Tri& t : Piece(20, 90, 1))
            box.push_back(t);
        const std::vector<Tri> bottom = LevelQuad(-20, -20, 20, 20, 0, false);
        box.insert(box.end(), bottom.begin(), bottom.end());
        chair = AddMeshModel(p, kPieces + 1, {{box}});
        std::snprintf(chair->name, sizeof chair->name, "furn_chair");
        p.scene.files.push_back(File("furn_chair.kub", int32_t(chair->objectIndex)));
        p.scene.currentFileId = kPieces + 1;
        _D3DMATRIX camera = IDENTITYMATRIX;
        camera._41 = kEye.x, camera._42 = kEye.y, camera._43 = kEye.z;
        p.camera.cameraMatrix = camera;
    }

    // The chair back where its file put it, with AddObject's pending placement.
    void Pending()
    {
        chair->UpdateOffset({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        p.placement.placeDefault = 1;
    }

    TestPlayer p;
    kubModel* chair = nullptr;
};

void BM_DefaultPlacement(benchmark::State& state)
{
    Room room;
    for (auto _ : state) {
        room.Pending();
        room.p.MoveToCamera();
    }
    char label[64];
    std::snprintf(label, sizeof label, "100 pieces, placed %.0f ahead", room.chair->offsetPosition.z - kEye.z);
    state.SetLabel(label);
}

// The tests alone: the same candidates from the default distance down to the first free one.
void BM_ExactTestsNeeded(benchmark::State& state)
{
    Room room;
    CQenPlyr& p = room.p;
    struct Other {
        kubObject* object;
        _D3DMATRIX world;
    };
    std::vector<Other> others;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o == room.chair || (o->kind != KUB_MODEL && o->kind != KUB_CLONE)) continue;
        Other other{o, {}};
        p.GetWorldTransform(other.world, o);
        others.push_back(other);
    }
    // The chair's box centred 150 ahead, standing on the floor at 0.
    const _D3DVECTOR lo0{kEye.x - 20, 0, kEye.z - 20}, hi0{kEye.x + 20, 90, kEye.z + 20};
    int candidates = 0;
    for (auto _ : state) {
        candidates = 0;
        for (float d = 150; d >= 10; d -= 1) {
            ++candidates;
            const _D3DVECTOR lo{lo0.x, lo0.y, lo0.z + d}, hi{hi0.x, hi0.y, hi0.z + d};
            bool met = false;
            for (const Other& o : others)
                if ((met = p.IsCollideObj(lo, hi, o.object, o.world, true, false, false) != 0)) break;
            if (!met) break;
        }
        benchmark::DoNotOptimize(candidates);
    }
    state.SetLabel(std::to_string(candidates) + " candidates");
}

BENCHMARK(BM_ExactTestsNeeded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultPlacement)->Unit(benchmark::kMillisecond);

} // namespace
