// Replays the Kub fuzz corpus through the reader, and (with KUB_WRITE_SEEDS=1 in the environment) rewrites the
// corpus's seed files from the writer.
#include "Kub.h"
#include "KubImage.h"
#include "KubWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

using namespace kubwriter;

namespace
{

// The corpus directory is found from this source file's own path, so the test reaches the fuzz
// corpus in the source tree whatever the working directory is.
const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/KubFuzz";

// One list serves two jobs: every seed is checked to load, and the same list is written out on
// request, so the written seeds never drift from what the writer produces.
std::vector<std::pair<std::string, Bytes>> Seeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    seeds.emplace_back("seed-minimal.kub", MinimalScene().File());
    seeds.emplace_back("seed-compressed.kub", Compress(MinimalScene().File()));

    KubScene poly = GridScene(2, 3, 2);
    poly.withUV = false;
    seeds.emplace_back("seed-poly.kub", poly.File());

    KubScene lit = MinimalScene();
    lit.cornerColours.assign(6, TDLRGB{10, 20, 30});
    lit.extraChunks.push_back({"----BCKG----", {}, {}});
    seeds.emplace_back("seed-rdat.kub", lit.File());

    KubScene rda2 = GridScene(3, 2, 2);
    rda2.objects[1].kind = 4;
    rda2.objects[1].parent = 0;
    rda2.objects[2].parent = 1;
    // A KEYL chunk holding -1 keeps the reader's kind repair from changing object kinds, so the
    // RDA2 entry for object 2 is matched against the kinds set just above.
    rda2.extraChunks.push_back({"----KEYL----", ByteSink().I32(-1).bytes(), {}});
    rda2.extraChunks.push_back({"----RDA2----", Rda2Body({{2, std::vector<TDLRGB>(6, {1, 2, 3})}}), {}});
    seeds.emplace_back("seed-rda2.kub", rda2.File());

    // Every chunk kind, so the fuzzer starts inside materials, lights, cameras, animation, rig and routes.
    seeds.emplace_back("seed-full.kub", FullScene().File());
    seeds.emplace_back("seed-full-compressed.kub", Compress(FullScene().File()));
    return seeds;
}

} // namespace

TEST(KubCorpus, SeedsLoadAndCorpusFilesFailCleanlyOrLoad)
{
    const auto seeds = Seeds();
    // Writing only happens when the variable is set; the directory is created first so a fresh
    // checkout can be seeded.
    if (std::getenv("KUB_WRITE_SEEDS") != nullptr) {
        std::filesystem::create_directories(kCorpus);
        for (const auto& [name, bytes] : seeds)
            ASSERT_TRUE(WriteFile((kCorpus / name).string(), bytes)) << name;
    }
    for (const auto& [name, bytes] : seeds) {
        CKub kub;
        EXPECT_EQ(LoadImage(kub, bytes), KUB_OK) << name;
    }

    size_t replayed = 0;
    // The error_code overload keeps a missing directory from throwing; the loop then runs zero
    // times.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus, missing)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CKub kub;
        const int32_t result = LoadImage(kub, bytes);
        // A corpus file may be rejected, but a rejection must leave no objects or faces behind.
        EXPECT_TRUE(result == KUB_OK || result == KUB_FAILED) << entry.path();
        if (result == KUB_FAILED) {
            EXPECT_TRUE(kub.objects.empty() && kub.faces.empty()) << entry.path();
        }
        ++replayed;
    }
    // Failing when fewer files are found than there are seeds catches a missing or never-seeded
    // corpus, since such a directory replays 0 files against 7 seeds.
    EXPECT_GE(replayed, seeds.size()) << "corpus at " << kCorpus;
}
