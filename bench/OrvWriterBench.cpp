// Writing the Orv document of 5,000 placed models of 8 changed parts each against an snprintf loop that writes the
// same lines into one growing text. The writer should take at most twice the loop.
#include "SceneObject.h"
#include "TestPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr int kModels = 5000, kParts = 8;

// One loaded file of kModels models, each moved and turned, each part with a changed transparency.
void BuildScene(TestPlayer& player)
{
    KUBDATA entry;
    entry.fileName = "/data/furn_set.kub";
    entry.packageName = "/data/furn_set.zup";
    player.scene.files.push_back(entry);
    player.objects.ReAllocate(kModels);
    for (int o = 0; o < kModels; ++o) {
        kubModel* model = player.objects.AddModel(0, o);
        std::snprintf(model->name, sizeof model->name, "m%d", o);
        model->offsetPosition = {static_cast<float>(o % 400) + 0.25f, 0, -static_cast<float>(o % 300) - 0.5f};
        model->offsetRotation = {0, static_cast<float>(o % 360), 0};
        model->Create(kParts, 0, nullptr);
        for (int a = 0; a < kParts; ++a) {
            kubAttribute& part = model->attributes[a];
            std::snprintf(part.name, sizeof part.name, "p%d", a);
            part.colour[3] = 1.0f - static_cast<float>(a) / 10.0f;
            part.changed[kubAttribute::ChangedTransparency] = 1;
        }
    }
}

void BM_WriteOrvDocument(benchmark::State& state)
{
    TestPlayer player;
    BuildScene(player);
    size_t bytes = 0;
    for (auto _ : state) {
        char* text = nullptr;
        player.GetSceneInfo(&text);
        bytes = text ? std::strlen(text) : 0;
        delete[] text;
    }
    if (bytes < size_t(kModels) * kParts * 20) state.SkipWithError("the document was not written whole");
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The same lines, formatted one by one into a growing text.
void BM_SnprintfSameLines(benchmark::State& state)
{
    TestPlayer player;
    BuildScene(player);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        char line[256];
        auto put = [&](int length) { text.append(line, static_cast<size_t>(length)); };
        put(std::snprintf(line, sizeof line, "//ORV file v1.%02d\n", 0));
        put(std::snprintf(line, sizeof line, "nofile=%d\n", 1));
        put(std::snprintf(line, sizeof line, "noobj=%d\n", kModels));
        put(std::snprintf(line, sizeof line, "noatr=%d\n", kModels * kParts));
        put(std::snprintf(line, sizeof line, "filename=\"%s\"\n", player.scene.files[0].fileName.c_str()));
        for (const auto& slot : player.objects.objects) {
            const kubModel& m = static_cast<const kubModel&>(*slot);
            put(std::snprintf(line, sizeof line, "\tobjid=%d\n", m.indexInFile));
            put(std::snprintf(line, sizeof line, "\t\tpos=%.3f,%.3f,%.3f\n", m.offsetPosition.x, m.offsetPosition.y,
                              m.offsetPosition.z));
            if (m.offsetRotation.y != 0)
                put(std::snprintf(line, sizeof line, "\t\trot=%.3f,%.3f,%.3f\n", m.offsetRotation.x,
                                  m.offsetRotation.y, m.offsetRotation.z));
            for (uint32_t a = 0; a < m.attributeCount; ++a) {
                const kubAttribute& part = m.attributes[a];
                put(std::snprintf(line, sizeof line, "\t\tatrname=\"%s\"\n", part.name));
                put(std::snprintf(line, sizeof line, "\t\t\ttrn=%.1d\n",
                                  static_cast<int>(-100.0f * part.colour[3] + 100.0f + 0.5f)));
            }
        }
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_WriteOrvDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfSameLines)->Unit(benchmark::kMillisecond);

} // namespace
