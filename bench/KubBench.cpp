// Loading Kub scene files against the floor of their cost: a read of the same file into a fresh buffer, and zlib's
// uncompress of the same stream for compressed files. Aims: the 1M-face sheet within 2x of its read, the 5,000-mesh
// grid within 4x, a compressed file within 1.5x of its uncompress plus the plain file's load.
#include "Kub.h"
#include "KubWriter.h"
#include "Scene/FreshPages.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace kubwriter;

struct BenchFiles {
    ScratchDir dir;
    Bytes sheetPlain, gridPlain;
    std::string sheet, sheetZ, grid, gridZ;

    BenchFiles()
    {
        sheetPlain = SheetScene(1000, 500).File(); // 1M faces, about 500k vertices, one mesh
        gridPlain = GridScene(5000, 40, 20).File(); // 5,000 meshes of 20 parts each
        sheet = dir.Write("sheet.kub", sheetPlain);
        sheetZ = dir.Write("sheetz.kub", Compress(sheetPlain));
        grid = dir.Write("grid.kub", gridPlain);
        gridZ = dir.Write("gridz.kub", Compress(gridPlain));
    }
};

BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

const std::string& PathOf(int which)
{
    BenchFiles& f = Files();
    switch (which) {
    case 0: return f.sheet;
    case 1: return f.sheetZ;
    case 2: return f.grid;
    default: return f.gridZ;
    }
}

void BM_Load(benchmark::State& state)
{
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CKub kub;
        if (kub.Load(path.c_str()) != 0) state.SkipWithError("load failed");
        kub.Close();
    }
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"file"})->Unit(benchmark::kMillisecond);

// The floor: read the whole file sequentially into memory.
void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
        size_t total = 0, n;
        while (f && (n = std::fread(buffer.data(), 1, buffer.size(), f.get())) > 0) total += n;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"file"})->Unit(benchmark::kMillisecond);

// Reads the whole file at path into a buffer that into(size) hands out, per iteration; release(buffer) follows.
template <typename Into, typename Release>
void ReadWhole(benchmark::State& state, const std::string& path, Into into, Release release)
{
    for (auto _ : state) {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!f) {
            state.SkipWithError("open failed");
            break;
        }
        std::fseek(f.get(), 0, SEEK_END);
        const size_t size = static_cast<size_t>(std::ftell(f.get()));
        std::rewind(f.get());
        auto buffer = into(size);
        benchmark::DoNotOptimize(std::fread(buffer.bytes, 1, size, f.get()));
        benchmark::DoNotOptimize(buffer.bytes);
        release(buffer);
    }
}

// A second floor: the same read into a freshly allocated buffer of the file's size, as any reader holding the
// whole file must; on this kind of machine first-touch page faults dominate it.
void BM_ReadIntoNewBuffer(benchmark::State& state)
{
    struct Buffer {
        std::unique_ptr<char[]> owner;
        char* bytes;
    };
    ReadWhole(
        state, PathOf(static_cast<int>(state.range(0))),
        [](size_t size) {
            Buffer b{std::unique_ptr<char[]>(new char[size]()), nullptr}; // zeroed, as a vector would be
            b.bytes = b.owner.get();
            return b;
        },
        [](Buffer&) {});
}
BENCHMARK(BM_ReadIntoNewBuffer)->Arg(0)->Arg(2)->ArgNames({"file"})->Unit(benchmark::kMillisecond);

// The floor the loader aims at: the same read into a fresh buffer on huge pages (Scene/FreshPages.h), which the
// loader's own file buffer uses too. Goal: the 1M-face load within 1.5x of it.
void BM_ReadIntoFreshPages(benchmark::State& state)
{
    ReadWhole(state, PathOf(static_cast<int>(state.range(0))), FreshAllocate,
              [](const FreshBlock& block) { FreshRelease(block); });
}
BENCHMARK(BM_ReadIntoFreshPages)->Arg(0)->Arg(2)->ArgNames({"file"})->Unit(benchmark::kMillisecond);

// The floor of the compressed form: zlib's uncompress of the stream after the 28-byte header chunk.
void BM_Uncompress(benchmark::State& state)
{
    BenchFiles& f = Files();
    const Bytes& plain = state.range(0) == 1 ? f.sheetPlain : f.gridPlain;
    const Bytes packed = Compress(plain);
    std::vector<Bytef> out(plain.size());
    for (auto _ : state) {
        uLongf outLen = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &outLen, packed.data() + 28, static_cast<uLong>(packed.size() - 28)) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Uncompress)->Arg(1)->Arg(3)->ArgNames({"file"})->Unit(benchmark::kMillisecond);

} // namespace
