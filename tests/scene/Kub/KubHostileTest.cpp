// The reader against files made to hurt the process that loads them: records that would take far more memory than
// the file, meshes that all share the same faces, files that are not files, and failed loads of compressed files.
// Memory is measured by counting what the program allocates while a load runs.
#include "Kub.h"
#include "KubImage.h"
#include "KubWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <malloc.h>
#include <map>
#include <new>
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
