// The edge pass and the normal pass on closed meshes of 10k, 50k and 200k triangles (a torus grid), against one
// pass that hashes every face corner's edge of the same mesh into a table of the same kind (the floor the edge pass
// is measured against). Items are triangles, so the per-item time shows whether the passes grow linearly.
#include "MeshTopology.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

struct Mesh {
    std::vector<_D3DVECTOR> vertices;
    std::vector<INDEX> corners;
};

// rows x columns quads of two triangles each, wrapped into a torus: every edge has two faces.
Mesh Torus(uint32_t triangles)
{
    const uint32_t rows = uint32_t(std::sqrt(triangles / 4.0));
    const uint32_t columns = triangles / (2 * rows);
    Mesh m;
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < columns; ++j) {
            const float a = 6.2831853f * i / rows, b = 6.2831853f * j / columns;
            m.vertices.push_back(
                {(30 + 10 * std::cos(b)) * std::cos(a), 10 * std::sin(b), (30 + 10 * std::cos(b)) * std::sin(a)});
        }
    auto corner = [&m](uint32_t v) {
        INDEX c;
        c.vertex = v;
        m.corners.push_back(c);
    };
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < columns; ++j) {
            const uint32_t i1 = (i + 1) % rows, j1 = (j + 1) % columns;
            const uint32_t p = i * columns + j, q = i1 * columns + j, r = i1 * columns + j1, s = i * columns + j1;
            corner(p), corner(q), corner(r);
            corner(p), corner(r), corner(s);
        }
    return m;
}

const Mesh& MeshOf(int64_t triangles)
{
    static Mesh small = Torus(10000), medium = Torus(50000), large = Torus(200000);
    return triangles <= 10000 ? small : triangles <= 50000 ? medium : large;
}

// The edge pass's mix of a key's bits.
uint64_t Mix(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

void Count(benchmark::State& state, const Mesh& m)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.corners.size() / 3));
    state.counters["triangles"] = double(m.corners.size() / 3);
}

// The floor: every corner's directed edge (its vertex, the next corner's vertex) hashed into an open-addressing
// table of twice as many slots as keys, inserting the keys not yet there.
void BM_HashCorners(benchmark::State& state)
{
    const Mesh& m = MeshOf(state.range(0));
    const size_t keys = m.corners.size();
    for (auto _ : state) {
        size_t capacity = 16;
        while (capacity < 2 * keys)
            capacity <<= 1;
        std::vector<uint64_t> table(capacity, ~uint64_t(0));
        size_t distinct = 0;
        for (size_t i = 0; i < keys; ++i) {
            const uint64_t key = (uint64_t(m.corners[i].vertex) << 32) | m.corners[i / 3 * 3 + (i % 3 + 1) % 3].vertex;
            size_t slot = size_t(Mix(key)) & (capacity - 1);
            while (table[slot] != ~uint64_t(0) && table[slot] != key)
                slot = (slot + 1) & (capacity - 1);
            if (table[slot] != key) {
                table[slot] = key;
                ++distinct;
            }
        }
        benchmark::DoNotOptimize(distinct);
    }
    Count(state, m);
}

void BM_SetEdge(benchmark::State& state)
{
    Mesh m = MeshOf(state.range(0));
    SetNormal(m.vertices.data(), uint32_t(m.vertices.size()), m.corners.data(), uint32_t(m.corners.size()), 0.5f,
              nullptr);
    for (auto _ : state) {
        kubAttribute part;
        SetEdge(m.corners.data(), uint32_t(m.corners.size()), part);
        benchmark::DoNotOptimize(part.edgeCount);
    }
    Count(state, m);
}

void BM_SetNormal(benchmark::State& state)
{
    Mesh m = MeshOf(state.range(0));
    for (auto _ : state) {
        SetNormal(m.vertices.data(), uint32_t(m.vertices.size()), m.corners.data(), uint32_t(m.corners.size()), 0.5f,
                  nullptr);
        benchmark::DoNotOptimize(m.corners.data());
    }
    Count(state, m);
}

// An animated frame: the vertex lists kept from the first pass.
void BM_SetNormalCached(benchmark::State& state)
{
    Mesh m = MeshOf(state.range(0));
    Connect* lists = nullptr;
    SetNormal(m.vertices.data(), uint32_t(m.vertices.size()), m.corners.data(), uint32_t(m.corners.size()), 0.5f,
              &lists);
    for (auto _ : state) {
        SetNormal(m.vertices.data(), uint32_t(m.vertices.size()), m.corners.data(), uint32_t(m.corners.size()), 0.5f,
                  &lists);
        benchmark::DoNotOptimize(m.corners.data());
    }
    delete[] lists;
    Count(state, m);
}

} // namespace

BENCHMARK(BM_HashCorners)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetEdge)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetNormal)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetNormalCached)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);
