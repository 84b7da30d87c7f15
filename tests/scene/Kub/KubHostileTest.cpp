// The reader against files made to hurt the process that loads them: records that would take far more memory than
// the file, meshes that all share the same faces, files that are not files, and failed loads of compressed files.
// Memory is measured by counting what the program allocates while a load runs.
#include "Kub.h"
#include "KubImage.h"
#include "KubWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <malloc.h>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace kubwriter;

// ---- Counting what is allocated ------------------------------------------------------------------------------------

namespace
{

std::atomic<bool> counting{false};
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void* Allocate(size_t size)
{
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    if (counting) {
        const int64_t live = liveBytes += int64_t(malloc_usable_size(p));
        int64_t peak = peakBytes;
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
        }
    }
    return p;
}

void Release(void* p)
{
    if (p == nullptr) return;
    if (counting) liveBytes -= int64_t(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}

namespace
{

// The most the program held at once, beyond what it held when the object was made, until Peak is asked.
class PeakMemory
{
public:
    PeakMemory()
    {
        liveBytes = 0;
        peakBytes = 0;
        counting = true;
    }
    ~PeakMemory() { counting = false; }
    uint64_t Peak() const { return uint64_t(peakBytes.load()); }
};

// A counter of the process's input and output so far (0 where the system does not tell).
uint64_t IoCounter(const std::string& name)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == name) return value;
    return 0;
}

// Bytes the process has taken in through read() and its kind, and given out through write() and its kind.
uint64_t BytesRead()
{
    return IoCounter("rchar:");
}
uint64_t BytesWritten()
{
    return IoCounter("wchar:");
}

// ---- Files ---------------------------------------------------------------------------------------------------------

// The minimal scene with an ANIM chunk of groupCount groups without elements: 4 bytes each in the file.
Bytes WithEmptyGroups(uint32_t groupCount)
{
    Bytes body(4 + uint64_t(groupCount) * 4, 0);
    for (int i = 0; i < 4; ++i)
        body[size_t(i)] = uint8_t(groupCount >> (8 * i));
    KubScene s = MinimalScene();
    s.extraChunks.push_back({"----ANIM----", body, {}});
    return s.File();
}

// Parts of mesh m worked out the plain way: its faces' materials, ascending, with their counts.
std::vector<std::pair<uint32_t, uint32_t>> PartsOf(const KubScene& s, size_t m)
{
    std::map<uint32_t, uint32_t> counts;
    for (uint32_t f = s.meshes[m].firstFace; f < s.meshes[m].firstFace + s.meshes[m].faceCount; ++f)
        ++counts[s.faces[f].material];
    return {counts.begin(), counts.end()};
}

int32_t LoadFile(CKub& kub, const Bytes& bytes)
{
    ScratchDir dir;
    return kub.Load(dir.Write("scene.kub", bytes).c_str());
}

} // namespace

// ---- Memory budget -------------------------------------------------------------------------------------------------

TEST(KubHostile, TensOfMillionsOfClaimedGroupsFailWithinTheBudget)
{
    // 20 million groups: 80 MB inflated from a few hundred KB, 1.1 GB as records.
    const Bytes packed = Compress(WithEmptyGroups(20000000));
    EXPECT_LT(packed.size(), 400000u);
    CKub kub;
    PeakMemory memory;
    EXPECT_EQ(LoadFile(kub, packed), KUB_FAILED);
    EXPECT_LT(memory.Peak(), kKubLoadBudget) << "the groups were never allocated";
    EXPECT_TRUE(kub.animGroups.empty());
}

TEST(KubHostile, RecordsWithinTheBudgetStillLoad)
{
    CKub kub;
    ASSERT_EQ(LoadImage(kub, Compress(WithEmptyGroups(1000000))), KUB_OK);
    EXPECT_EQ(kub.animGroups.size(), 1000000u);
    EXPECT_EQ(kub.animGroups.back().groupIndex, 999999);
}

// ---- Claims judged as the stream inflates ---------------------------------------------------------------------------

namespace
{

// A chunk whose body starts with count and holds size bytes in all (zeros after the count); sizeField, when set, is
// written in place of size.
RawChunk Counted(const char* tag, uint32_t count, uint64_t size, std::optional<uint32_t> sizeField = std::nullopt)
{
    Bytes body(std::max<uint64_t>(size, 4), 0);
    for (int i = 0; i < 4; ++i)
        body[size_t(i)] = uint8_t(count >> (8 * i));
    body.resize(size_t(size));
    return {tag, body, sizeField};
}

KubScene WithExtras(std::vector<RawChunk> extras)
{
    KubScene s = MinimalScene();
    s.extraChunks = std::move(extras);
    return s;
}

// Loads plain through memory, and its compressed form both through a temporary copy and in memory; the three results
// must agree. Answers the result and the bytes the copy took.
int32_t LoadThreeWays(const Bytes& plain, uint64_t& written, const std::string& name)
{
    CKub fromPlain, fromCopy, fromMemory;
    const int32_t expected = LoadImage(fromPlain, plain);
    const Bytes packed = Compress(plain);
    const uint64_t before = BytesWritten();
    EXPECT_EQ(LoadFile(fromCopy, packed), expected) << name << ", temporary copy";
    written = BytesWritten() - before - packed.size();
    EXPECT_EQ(LoadImage(fromMemory, packed), expected) << name << ", in memory";
    return expected;
}

} // namespace

TEST(KubHostile, CompressedBombsStopAtTheCountThatDoomsThem)
{
    const uint64_t mib = 1 << 20;
    const Bytes padding(8 * mib, 0);
    const uint32_t groupsThatFit = uint32_t(kKubLoadBudget / sizeof(ANIMGROUP)) - 1000;
    const struct {
        const char* name;
        std::vector<RawChunk> extras;
        uint64_t stopsWithin; // bytes of the plain form inflated at most
    } cases[] = {
        // The cameras' step runs first and takes little; the groups alone would fit what is left of the budget, but
        // not with the cameras' share.
        {"two claims inside the budget, together beyond it",
         {Counted("----CAME----", 20000, 4 + 20000 * kKubCameRecordSize),
          Counted("----ANIM----", groupsThatFit, 4 + uint64_t(groupsThatFit) * 4)},
         2 * mib},
        {"more records than the body holds, padding after",
         {Counted("----CLON----", 1000, 8), {"----ZZZZ----", padding, {}}},
         mib},
        {"an exact chunk longer than its records, padding after",
         {Counted("----URLS----", 1, 4 + kKubNameSize + 4), {"----ZZZZ----", padding, {}}},
         mib},
        {"a claim beyond the budget whose body the stream cuts",
         {Counted("----BONE----", 20000000, 4 + 16, 4 + uint32_t(20000000) * kKubBoneFixedSize),
          {"----ZZZZ----", padding, {}}},
         mib},
    };
    for (const auto& c : cases) {
        const Bytes plain = WithExtras(c.extras).File();
        uint64_t written = 0;
        EXPECT_EQ(LoadThreeWays(plain, written, c.name), KUB_FAILED) << c.name;
        EXPECT_LT(written, c.stopsWithin) << c.name << ": inflated on past the count";
        EXPECT_GT(plain.size(), 2 * c.stopsWithin) << c.name << ": the case proves nothing";
    }
}

TEST(KubHostile, ClaimsNoStepReadsOrWithinTheBudgetStillLoad)
{
    const struct {
        const char* name;
        std::vector<RawChunk> extras;
    } cases[] = {
        {"a second ANIM chunk claiming too much", {Counted("----ANIM----", 0, 4), Counted("----ANIM----", ~0u, 4)}},
        {"a POLY chunk claiming too much beside the UVPO one", {Counted("----POLY----", ~0u, 4)}},
        {"groups inside the budget", {Counted("----ANIM----", 100000, 4 + 100000 * 4)}},
        {"a body too short for its count in a chunk no step reads", {{"----XXXX----", Bytes(2, 0xFF), {}}}},
    };
    for (const auto& c : cases) {
        uint64_t written = 0;
        EXPECT_EQ(LoadThreeWays(WithExtras(c.extras).File(), written, c.name), KUB_OK) << c.name;
    }
}

// The copy is inflated 64 KiB at a time: a chunk's head and count may come out in two slices.
TEST(KubHostile, ClaimsAreJudgedAcrossSliceEdges)
{
    const uint64_t sliceEdge = 28 + 65536;
    const uint64_t scene = MinimalScene().File().size();
    for (int shift = -22; shift <= 2; ++shift) {
        // Padding puts the ANIM chunk's head at the edge plus shift.
        const uint64_t pad = sliceEdge + uint64_t(int64_t(shift)) - scene - 16;
        const Bytes padding(pad, 0);
        const std::string name = "head at the slice edge " + std::to_string(shift);
        uint64_t written = 0;
        // One group without elements loads; twenty million fail at the count, though only 1 MiB of the body follows.
        EXPECT_EQ(LoadThreeWays(WithExtras({{"----ZZZZ----", padding, {}}, Counted("----ANIM----", 1, 8)}).File(),
                                written, name),
                  KUB_OK)
            << name;
        EXPECT_EQ(LoadThreeWays(WithExtras({{"----ZZZZ----", padding, {}},
                                            Counted("----ANIM----", 20000000, 1 << 20, 4 + 20000000u * 4)})
                                    .File(),
                                written, name),
                  KUB_FAILED)
            << name;
        EXPECT_LT(written, sliceEdge + 65536 + 4096) << name << ": inflated on past the count";
    }
}

TEST(KubHostile, DecompressingAloneJudgesNoClaims)
{
    ScratchDir dir;
    const Bytes plain = WithExtras({Counted("----ANIM----", 20000000, 4 + 16)}).File();
    const std::string source = dir.Write("claims.kub", Compress(plain)), target = dir.path() + "plain.kub";
    ASSERT_TRUE(do_decompress(source.c_str(), target.c_str()));
    std::ifstream in(target, std::ios::binary);
    const Bytes copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(copy.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin() + 28, plain.end(), copy.begin() + 28));
}

// ---- Meshes sharing faces ------------------------------------------------------------------------------------------

TEST(KubHostile, MeshesSharingFacesGetTheirOwnParts)
{
    // Ranges of every kind: the same, nested, overlapping, empty, at either end.
    KubScene s = SharedFacesScene(600, 300, 7);
    std::mt19937 random(13);
    for (size_t m = 0; m < s.meshes.size(); ++m) {
        uint32_t a = random() % 301, b = random() % 301;
        if (m % 5 == 0) a = 0, b = 300;
        if (a > b) std::swap(a, b);
        s.meshes[m].firstFace = a;
        s.meshes[m].faceCount = b - a;
    }
    CKub kub;
    ASSERT_EQ(LoadImage(kub, s.File()), KUB_OK);
    ASSERT_EQ(kub.meshes.size(), s.meshes.size());
    for (size_t m = 0; m < s.meshes.size(); ++m) {
        const auto expected = PartsOf(s, m);
        const KUBMESH& mesh = kub.meshes[m];
        ASSERT_EQ(mesh.partCount, expected.size()) << "mesh " << m;
        for (size_t p = 0; p < expected.size(); ++p) {
            EXPECT_EQ(mesh.partMaterials[p], expected[p].first) << "mesh " << m << " part " << p;
            EXPECT_EQ(mesh.partFaceCounts[p], expected[p].second) << "mesh " << m << " part " << p;
        }
    }
}

TEST(KubHostile, SoundnessOfMeshesSharingFacesIsJudgedAsForOneMesh)
{
    // A probe mesh over faces 10 to 39 of 40 (vertices 10 to 41), alone or among 60 meshes over all faces: alone its
    // faces are walked, among the others the faces are swept once; both must judge alike.
    const struct {
        const char* name;
        uint32_t firstVertex, vertexCount;
        int badMaterialFace; // a face given a material that does not exist, or -1
        bool sound;
    } cases[] = {
        {"exact vertex range", 10, 32, -1, true},
        {"wider vertex range", 4, 38, -1, true},
        {"vertices start one late", 11, 31, -1, false},
        {"vertices end one early", 10, 31, -1, false},
        {"missing material outside every range", 10, 32, 5, true},
        {"missing material inside the probe", 10, 32, 39, false},
    };
    for (const auto& c : cases)
        for (uint32_t others : {0u, 60u}) {
            KubScene s = SharedFacesScene(others + 1, 40, 3);
            for (RawMesh& mesh : s.meshes)
                mesh = {0, 42, 0, 30, 10};
            s.meshes[0] = {0, c.vertexCount, c.firstVertex, 30, 10};
            if (c.badMaterialFace >= 0) {
                s.faces[size_t(c.badMaterialFace)].material = 3;
                for (size_t m = 1; m < s.meshes.size(); ++m)
                    s.meshes[m].faceCount = 29; // faces 10 to 38
            }
            CKub kub;
            EXPECT_EQ(LoadImage(kub, s.File()), c.sound ? KUB_OK : KUB_FAILED) << c.name << ", " << others << " others";
        }
}

// ---- Files that are not files --------------------------------------------------------------------------------------

TEST(KubHostile, DevicesPipesAndHugeFilesAreRefusedAtOnce)
{
    ScratchDir dir;
    const std::string pipe = dir.path() + "pipe.kub", link = dir.path() + "zero.kub";
    const std::string folder = dir.path() + "folder.kub", huge = dir.path() + "huge.kub";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // Sparse: larger than any inflated file may be, without taking the disk.
    const int fd = open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, MinimalScene().File().data(), 28), 28);
    ASSERT_EQ(ftruncate(fd, off_t(kKubMaxInflatedSize) + 1), 0);
    close(fd);

    for (const std::string& path : {std::string("/dev/zero"), pipe, link, folder, huge}) {
        const uint64_t readBefore = BytesRead();
        auto attempt = std::async(std::launch::async, [&path] {
            CKub kub;
            return kub.Load(path.c_str()) == KUB_FAILED && kub.Open(path.c_str(), 0) == KUB_FAILED &&
                   kub.file == nullptr;
        });
        if (attempt.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // A writer lets a blocked open of the pipe return, so the test can end.
            close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << path << " blocked the load";
        }
        EXPECT_TRUE(attempt.get()) << path;
        EXPECT_LT(BytesRead() - readBefore, uint64_t(1) << 20) << path << " was read";
    }
}

// ---- Failed compressed loads ---------------------------------------------------------------------------------------

TEST(KubHostile, FailedCompressedLoadRemovesItsCopyAtOnce)
{
    TempFolder temp;
    KubScene badFace = MinimalScene();
    badFace.faces[1].v[2] = 9;
    KubScene noMesh = MinimalScene();
    auto chunks = noMesh.Chunks();
    chunks.pop_back();
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"face vertex beyond the list", Compress(badFace.File())},
        {"no MESH", Compress(JoinChunks(chunks))},
        {"records beyond the budget", Compress(WithEmptyGroups(10000000))},
    };
    for (const auto& c : cases) {
        CKub kub;
        EXPECT_EQ(LoadFile(kub, c.bytes), KUB_FAILED) << c.name;
        EXPECT_TRUE(temp.Files().empty()) << c.name << ": the copy outlives the failed load";
        EXPECT_EQ(kub.file, nullptr) << c.name;
    }
}

TEST(KubHostile, InflatingPastTheCapStopsThereAndLeavesNoCopy)
{
    // A scene and 8 MiB of padding: a few KiB compressed.
    KubScene s = MinimalScene();
    s.extraChunks.push_back({"----ZZZZ----", Bytes(8 << 20, 0), {}});
    const Bytes plain = s.File(), packed = Compress(plain);
    ASSERT_LT(packed.size(), 64000u);
    ScratchDir dir;
    const std::string path = dir.Write("padded.kub", packed);
    TempFolder temp;
    const uint64_t inflated = plain.size() - 28;
    const struct {
        const char* name;
        uint64_t cap;
        bool loads;
    } cases[] = {
        {"cap well below", 1 << 20, false},
        {"cap one byte short", inflated - 1, false},
        {"cap exactly the inflated size", inflated, true},
    };
    for (const auto& c : cases)
        for (bool throughCopy : {true, false}) {
            const std::string name = std::string(c.name) + (throughCopy ? ", temporary copy" : ", in memory");
            CKub kub;
            KubImageAccess::SetInflateCap(kub, c.cap);
            const uint64_t writtenBefore = BytesWritten();
            const int32_t result = throughCopy ? kub.Load(path.c_str()) : LoadImage(kub, packed);
            const uint64_t written = BytesWritten() - writtenBefore;
            EXPECT_EQ(result, c.loads ? KUB_OK : KUB_FAILED) << name;
            if (throughCopy) {
                // The copy takes the plain form once, a block at a time, up to the block that passes the cap.
                const uint64_t wanted = 28 + std::min(c.cap, inflated);
                EXPECT_GE(written + 65536, wanted) << name;
                EXPECT_LE(written, wanted + 4096) << name;
                EXPECT_EQ(kub.file != nullptr, c.loads) << name;
            }
            EXPECT_EQ(temp.Files().size(), c.loads && throughCopy ? 1u : 0u) << name;
        }
}
