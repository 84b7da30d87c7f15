// A drag of a group of 200 furniture models: one drag tick (UpdateOffsets moves the selection, carries the other
// 199 members along and merges 200 offset commands into the open undo step), against applying the 200 transforms
// alone (kubObject::UpdateOffset on each). A merge that walked the step's commands would make the tick grow with
// the square of the group; the tick should stay within a small factor of the transforms. The gesture adds ten
// ticks and the close of the step onto the undo stack.
#include "TestPlayer.h"

#include "SceneObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

constexpr int kMembers = 200;

struct GroupScene {
    GroupScene()
    {
        p.overlay.extraui = 4 | 8 | 16; // group behaviour and undo
        p.operations.enabled = true;
        p.objects.ReAllocate(kMembers);
        for (int i = 0; i < kMembers; ++i) {
            kubModel* m = p.objects.AddModel(i, 0);
            std::snprintf(m->name, sizeof m->name, "furn_%d", i);
            m->groupId = 1;
            m->UpdateOffset({float(i) * 10, 0, 0}, {0, 0, 0}, {1, 1, 1});
            KUBDATA file;
            file.firstObject = i;
            file.objectCount = 1;
            p.scene.files.push_back(file);
        }
        p.edit.selected = p.objects.FindByIndex(0);
    }

    void Tick()
    {
        const kubObject* s = p.edit.selected;
        p.UpdateOffsets({s->offsetPosition.x + 0.5f, 0, s->offsetPosition.z + 0.25f}, s->offsetRotation,
                        s->offsetScale);
    }

    TestPlayer p;
};

void BM_ApplyTransformsAlone(benchmark::State& state)
{
    GroupScene scene;
    float dx = 0;
    for (auto _ : state) {
        dx += 0.5f;
        for (const auto& slot : scene.p.objects.objects) {
            kubObject& o = *slot;
            o.UpdateOffset({o.offsetPosition.x + dx, 0, o.offsetPosition.z + 0.25f}, o.offsetRotation, o.offsetScale);
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel("200 transforms");
}

void BM_DragTick(benchmark::State& state)
{
    GroupScene scene;
    scene.Tick(); // the step is open and holds every member's command
    for (auto _ : state) {
        scene.Tick();
        benchmark::ClobberMemory();
    }
    if (!scene.p.operations.operation || scene.p.operations.operation->commands.size() != size_t(kMembers))
        state.SkipWithError("the drag did not merge into one command per member");
    state.SetLabel("one tick of a 200-member group, merged into the open step");
}

void BM_DragGesture(benchmark::State& state)
{
    GroupScene scene;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            scene.Tick();
        scene.p.operations.pushoperation();
        scene.p.operations.resetundo();
    }
    state.SetLabel("ten ticks, then the step onto the undo stack");
}

} // namespace

BENCHMARK(BM_ApplyTransformsAlone);
BENCHMARK(BM_DragTick);
BENCHMARK(BM_DragGesture);
