// Building a string-form room of 64 walls, every other one curved, around one floor and the ceiling, against
// triangulating its floor and ceiling alone. The whole build should stay within twice that.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "KubJson.h"
#include "RoomBenchPlayer.h"

namespace
{

constexpr int kWalls = 64;
constexpr double kRadius = 3000; // each wall about 295 long

struct RoomTexts {
    std::string points, walls, floors, attrs;
};

std::string Point(double radius, double angle)
{
    return kubjson::FormatNumber(radius * std::cos(angle)) + "," + kubjson::FormatNumber(radius * std::sin(angle));
}

// A regular 64-gon counter-clockwise as the texts write it; the odd walls bow outwards through two control points.
RoomTexts MakeRoom()
{
    RoomTexts t;
    const double step = 2 * M_PI / kWalls;
    for (int k = 0; k < kWalls; ++k)
        t.points += (k ? "," : "") + Point(kRadius, k * step);
    int next = kWalls;
    t.floors = "0";
    for (int k = 0; k < kWalls; ++k) {
        const std::string a = std::to_string(k), b = std::to_string((k + 1) % kWalls);
        std::string c1 = a, c2 = b;
        if (k % 2) {
            t.points +=
                "," + Point(kRadius * 1.04, (k + 1.0 / 3) * step) + "," + Point(kRadius * 1.04, (k + 2.0 / 3) * step);
            c1 = std::to_string(next++);
            c2 = std::to_string(next++);
            t.floors += "," + c1 + "," + c2;
        }
        t.walls += (k ? "," : "") + a + "," + c1 + "," + c2 + "," + b;
        t.floors += "," + b;
        t.attrs += "wall" + a + ",paper.jpg,,skirting.jpg,8,";
    }
    t.attrs += "floor,oak.jpg,,10,0,ceiling,plaster.jpg,,0,0";
    return t;
}

struct BenchRoom : RoomBenchPlayer {
    void Build()
    {
        player.room.roomPoints = texts.points;
        player.room.roomWalls = texts.walls;
        player.room.roomFloors = texts.floors;
        player.room.roomAttrs = texts.attrs;
        UseWebPackage();
        player.CreateMadori();
    }
    kubModel& Room() { return *static_cast<kubModel*>(player.objects.FindByIndex(6)); }

    RoomTexts texts = MakeRoom();
};

void BM_BuildStringRoom(benchmark::State& state)
{
    BenchRoom room;
    for (auto _ : state) {
        state.PauseTiming();
        room.Clear();
        state.ResumeTiming();
        room.Build();
    }
    if (room.player.CallsOf("Fire_OnMadoriCreated").empty()) state.SkipWithError("the room was not built");
    state.counters["outline"] = (room.Room().vertexCount - 2 * kWalls) / 4;
}
BENCHMARK(BM_BuildStringRoom)->Unit(benchmark::kMillisecond);

void BM_TessellateStringFloorAndCeiling(benchmark::State& state)
{
    BenchRoom room;
    room.Build();
    kubModel& model = room.Room();
    const int n = static_cast<int>((model.vertexCount - 2 * kWalls) / 4);
    const float k = room.player.scene.unitScale;
    std::vector<kubPoint> points;
    std::vector<kubSegment> edges;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(model.vertices[i].x / k, model.vertices[i].z / k);
        edges.emplace_back(i, i, (i + 1) % n, (i + 1) % n);
    }
    for (kubSegment& edge : edges)
        edge.CalcLength(points.data());
    std::vector<kubSegment> segments(size_t(n) * (n - 1) / 2);
    kubAttribute& floor = model.attributes[kWalls];
    kubAttribute& ceiling = model.attributes[kWalls + 1];
    for (auto _ : state) {
        for (int kind : {1, -1}) {
            std::copy(edges.begin(), edges.end(), segments.begin());
            benchmark::DoNotOptimize(room.player.TesselateLoop(&model, kind == 1 ? &floor : &ceiling, n, points.data(),
                                                               n, segments.data(), kind));
        }
    }
}
BENCHMARK(BM_TessellateStringFloorAndCeiling)->Unit(benchmark::kMillisecond);

} // namespace
