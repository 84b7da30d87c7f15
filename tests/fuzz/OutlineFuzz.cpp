// Floor and ceiling outlines from bytes into the tessellator: points on a coarse grid (repeats, collinear runs,
// crossings, either direction) or raw floats (not finite, huge), now and then an edge naming no point. Whatever
// the outline, no read or write strays, a triangulated outline's corners name its vertices, and the pruned and
// plain searches choose the same diagonals and triangles.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "OutlineFixture.h"
#include "OutlineTriangulation.h"
#include "TestPlayer.h"

namespace
{

constexpr size_t kMostFuzzPoints = 64; // the plain search is cubic

PlanPoints ReadPlan(const uint8_t* data, size_t size, bool rawFloats)
{
    PlanPoints plan;
    const size_t step = rawFloats ? 8 : 2;
    for (size_t at = 0; at + step <= size && plan.size() < kMostFuzzPoints; at += step) {
        float x, y;
        if (rawFloats) {
            std::memcpy(&x, data + at, 4);
            std::memcpy(&y, data + at + 4, 4);
        } else {
            x = static_cast<int8_t>(data[at]) * 10.0f;
            y = static_cast<int8_t>(data[at + 1]) * 10.0f;
        }
        plan.emplace_back(x, y);
    }
    return plan;
}

void ExpectSameChoices(const PlanPoints& plan, int facing)
{
    OutlineFixture a(plan), b(plan);
    OutlineTriangulator plain(OutlineTriangulator::Search::Plain);
    OutlineTriangulator pruned(OutlineTriangulator::Search::Pruned);
    const int n = a.EdgeCount();
    if (plain.Triangulate(a.points.data(), n, a.segments.data(), facing) !=
            pruned.Triangulate(b.points.data(), n, b.segments.data(), facing) ||
        plain.AcceptedCount() != pruned.AcceptedCount())
        std::abort();
    for (int s = n; s < plain.AcceptedCount(); ++s) {
        if (a.segments[s].start != b.segments[s].start || a.segments[s].end != b.segments[s].end) std::abort();
    }
    for (size_t t = 0; t < plain.Triangles().size(); ++t) {
        if (std::memcmp(plain.Triangles()[t].corner, pruned.Triangles()[t].corner, sizeof(OutlineTriangle)) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    static TestPlayer* player = new TestPlayer;
    const uint8_t control = data[0];
    const int kind = control % 3 - 1;
    const bool rawFloats = (control & 4) != 0;
    const bool spoilEdge = (control & 8) != 0;
    const PlanPoints plan = ReadPlan(data + 2, size - 2, rawFloats);

    OutlineFixture f(plan);
    const int n = f.EdgeCount();
    if (spoilEdge && n > 0) f.segments[data[1] % n].end = static_cast<int8_t>(data[1]);
    f.Part().textureAngle = data[1] * 0.05f;
    // The ceiling of a single room model: with S = V / 2 its outline starts at vertex (V - 2 S) / 4 = 0.
    if (kind == -1) f.model.segmentCount = f.model.vertexCount / 2;

    if (player->TesselateLoop(&f.model, &f.Part(), n, f.points.data(), n, f.segments.data(), kind)) {
        const float facing = kind == 1 ? 1.0f : -1.0f;
        for (uint32_t c = 0; c < f.cornerCount; ++c) {
            const INDEX& corner = f.Corners()[c];
            if (corner.vertex >= f.model.vertexCount || corner.normal.y != facing) std::abort();
        }
    }
    if (!spoilEdge && OutlineIsUsable(n, f.points.data(), n, f.segments.data()))
        ExpectSameChoices(plan, kind == 1 ? 1 : -1);
    return 0;
}
