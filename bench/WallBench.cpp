// Building one room wall with ten openings, against the floor it is measured by: making the same wall's face cells
// (CreateCellInfo) and writing twelve vertices for each open cell. Both run on a wall 1000 long and 240 high whose
// openings all have their own sill and head heights, so the grid has 22 columns and 21 rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "QenPlyr.h"
#include "Room/WallParts.h"
#include "SceneObject.h"
#include "TestPlayer.h"

namespace
{

std::vector<kubHole> TenOpenings()
{
    std::vector<kubHole> holes;
    for (int i = 0; i < 10; ++i) {
        const float left = 40.0f + 95 * i;
        holes.push_back({left, 200.0f - 3 * i, left + 60, 80.0f + 5 * i});
    }
    return holes;
}

struct OneWall {
    TestPlayer p;
    kubModel* wall;

    OneWall()
    {
        p.objects.ReAllocate(1);
        p.plan.planPoints2 = {kubPoint(0, 0), kubPoint(1000, 0)};
        kubSegment segment(0, 0, 1, 1);
        segment.thickness = 10;
        segment.CalcLength(p.plan.planPoints2.data());
        p.plan.planSegments.push_back(segment);
        wall = p.objects.AddModel(-1, -1);
        std::strcpy(wall->name, "wall");
        wall->Create(WallPartCount, 0, nullptr);
        NameWallParts(*wall);
        wall->roomKind = RoomKindWall;
        wall->height = 240;
        wall->thickness = 10;
        const std::vector<kubHole> holes = TenOpenings();
        wall->voidCount = static_cast<uint32_t>(holes.size());
        wall->voids.reset(new kubHole[holes.size()]);
        std::copy(holes.begin(), holes.end(), wall->voids.get());
    }
};

void BM_BuildWallTenOpenings(benchmark::State& state)
{
    OneWall w;
    w.p.SetConnection();
    for (auto _ : state) {
        w.p.BuildWall(w.wall, 0, 1, w.p.plan.planSegments.data(), 2, w.p.plan.planPoints2.data());
        benchmark::DoNotOptimize(w.wall->vertices.get());
    }
    w.p.DeleteConnection();
    state.counters["vertices"] = w.wall->vertexCount;
}
BENCHMARK(BM_BuildWallTenOpenings)->Unit(benchmark::kMicrosecond);

void BM_WallCellsAndVertices(benchmark::State& state)
{
    const std::vector<kubPoint> points = {kubPoint(0, 0), kubPoint(1000, 0)};
    kubSegment segment(0, 0, 1, 1);
    segment.CalcLength(points.data());
    const std::vector<kubHole> holes = TenOpenings();
    std::vector<_D3DVECTOR> vertices;
    for (auto _ : state) {
        segment.CreateCellInfo(0, 240, 0, 0, 0, 0, holes);
        vertices.assign(12 * segment.cells.size(), _D3DVECTOR{0, 0, 0});
        size_t n = 0;
        for (int32_t r = 0; r < segment.rowCount; ++r)
            for (int32_t c = 0; c < segment.columnCount; ++c) {
                if (segment.cells[c + r * segment.columnCount].inOpening) continue;
                const float x[2] = {segment.columnBreaks[c] - 500, segment.columnBreaks[c + 1] - 500};
                const float y[2] = {segment.rowBreaks[r], segment.rowBreaks[r + 1]};
                for (float z : {-5.0f, 5.0f, 0.0f}) {
                    vertices[n++] = {x[0], y[1], z};
                    vertices[n++] = {x[1], y[1], z};
                    vertices[n++] = {x[1], y[0], z};
                    vertices[n++] = {x[0], y[0], z};
                }
            }
        benchmark::DoNotOptimize(vertices.data());
        segment.DeleteCellInfo();
    }
}
BENCHMARK(BM_WallCellsAndVertices)->Unit(benchmark::kMicrosecond);

} // namespace
