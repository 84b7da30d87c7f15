// Building a JSON-form room of 50 walls with 4 openings each around one floor and one ceiling, against its three
// parts each called alone: parsing the four texts, meshing every wall, and triangulating the floor and the ceiling.
// The whole build should stay within twice their sum.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "KubJson.h"
#include "RoomBenchPlayer.h"

namespace
{

constexpr int kWalls = 50;
constexpr float kRadius = 3000; // each wall about 377 long

struct RoomTexts {
    std::string walls, points, floors, ceilings;
};

// A regular 50-gon, counter-clockwise as the texts write it, a wall on each edge with a door and three windows.
RoomTexts MakeRoom()
{
    RoomTexts t;
    t.points = "[";
    t.walls = "[";
    std::string outline = "[";
    for (int k = 0; k < kWalls; ++k) {
        const double a = 2 * M_PI * k / kWalls;
        const std::string sep = k ? "," : "";
        t.points += sep + "[" + kubjson::FormatNumber(kRadius * std::cos(a)) + "," +
                    kubjson::FormatNumber(kRadius * std::sin(a)) + "]";
        t.walls += sep + R"({"name":"wall)" + std::to_string(k) + R"(","pts":[)" + std::to_string(k) + "," +
                   std::to_string((k + 1) % kWalls) +
                   R"(],"height":240,"thick":12,"voids":[[20,200,100,0],[140,180,200,90],[230,180,290,90],)"
                   R"([320,180,360,90]],"attr":{"r":{"tex":"paper.jpg","bheight":8},"l":{"tex":"paint.jpg"}}})";
        outline += sep + std::to_string(k);
    }
    t.points += "]";
    t.walls += "]";
    outline += "]";
    t.floors = R"([{"name":"floor","pts":)" + outline + R"(,"tex":"oak.jpg","ref":10}])";
    t.ceilings = R"([{"name":"ceiling","pts":)" + outline + "}]";
    return t;
}

struct BenchRoom : RoomBenchPlayer {
    void Build()
    {
        player.room.room2Walls = texts.walls;
        player.room.room2Points = texts.points;
        player.room.room2Floors = texts.floors;
        player.room.room2Ceilings = texts.ceilings;
        UseWebPackage();
        player.CreateMadori2();
    }

    RoomTexts texts = MakeRoom();
};

void BM_BuildJsonRoom(benchmark::State& state)
{
    BenchRoom room;
    for (auto _ : state) {
        state.PauseTiming();
        room.Clear();
        state.ResumeTiming();
        room.Build();
    }
    if (room.player.CallsOf("Fire_OnMadoriCreated").empty()) state.SkipWithError("the room was not built");
}
BENCHMARK(BM_BuildJsonRoom)->Unit(benchmark::kMillisecond);

void BM_ParseRoomTexts(benchmark::State& state)
{
    const RoomTexts texts = MakeRoom();
    for (auto _ : state) {
        kubjson::Value walls, points, floors, ceilings;
        benchmark::DoNotOptimize(kubjson::Parse(texts.walls, walls) && kubjson::Parse(texts.points, points) &&
                                 kubjson::Parse(texts.floors, floors) && kubjson::Parse(texts.ceilings, ceilings));
    }
}
BENCHMARK(BM_ParseRoomTexts)->Unit(benchmark::kMillisecond);

void BM_BuildEachWall(benchmark::State& state)
{
    BenchRoom room;
    room.Build();
    CQenPlyr& p = room.player;
    for (auto _ : state) {
        p.SetConnection();
        for (int i = 0; i < kWalls; ++i)
            p.BuildWall(static_cast<kubModel*>(p.objects.FindByIndex(i)), i, kWalls, p.plan.planSegments.data(),
                        static_cast<int>(p.plan.planPoints2.size()), p.plan.planPoints2.data());
        p.DeleteConnection();
    }
}
BENCHMARK(BM_BuildEachWall)->Unit(benchmark::kMillisecond);

void BM_TessellateFloorAndCeiling(benchmark::State& state)
{
    BenchRoom room;
    room.Build();
    CQenPlyr& p = room.player;
    std::vector<kubSegment> edges;
    for (int k = 0; k < kWalls; ++k) {
        edges.emplace_back(k, k, (k + 1) % kWalls, (k + 1) % kWalls);
        edges.back().CalcLength(p.plan.planPoints2.data());
    }
    std::vector<kubSegment> segments(size_t(kWalls) * (kWalls - 1) / 2);
    for (auto _ : state) {
        for (int slot : {kWalls, kWalls + 1}) {
            std::copy(edges.begin(), edges.end(), segments.begin());
            kubModel* model = static_cast<kubModel*>(p.objects.FindByIndex(slot));
            benchmark::DoNotOptimize(p.TesselateLoop(model, &model->attributes[0], kWalls, p.plan.planPoints2.data(),
                                                     kWalls, segments.data(), slot == kWalls ? 1 : 0));
        }
    }
}
BENCHMARK(BM_TessellateFloorAndCeiling)->Unit(benchmark::kMillisecond);

} // namespace
