// Zup texture packages: entries served to the textures waiting for them by file name, the main package, and
// hostile packages (counts, sizes and names that do not fit the file) read without harm.
#include "ZupPackage.h"

#include "FakeTextureUpload.h"
#include "ImageImportFiles.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

struct Entry {
    std::string name; // written into the 256-byte slot, cut there
    Bytes image;
    int64_t claimedSize = -1; // the size written into the directory; -1 for the image's own
};

constexpr int64_t kOwnCount = -1; // the count of the entries given

// A package from its own layout: tag, 4 unread bytes, count, 260-byte directory slots, then the images.
Bytes WritePackage(const std::vector<Entry>& entries, int64_t count = kOwnCount)
{
    Bytes b{'-', '-', '-', '-', 'I', 'M', 'G', 'S', '-', '-', '-', '-', 'x', 'x', 'x', 'x'};
    Put32(b, uint32_t(count == kOwnCount ? int64_t(entries.size()) : count));
    for (const Entry& e : entries) {
        Bytes slot(256, 0);
        std::copy_n(e.name.begin(), std::min<size_t>(e.name.size(), 256), slot.begin());
        b.insert(b.end(), slot.begin(), slot.end());
        Put32(b, uint32_t(e.claimedSize >= 0 ? e.claimedSize : int64_t(e.image.size())));
    }
    for (const Entry& e : entries)
        b.insert(b.end(), e.image.begin(), e.image.end());
    return b;
}

Bytes Png(int32_t side)
{
    return WritePng(Quadrants(side, side));
}

class ZupPackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ZupPackageTest.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        f.cache.maxTextureSize = 1024;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // The page width of each listed texture, 0 for one still waiting.
    static std::vector<int32_t> Widths(const std::vector<Texture*>& textures)
    {
        std::vector<int32_t> widths;
        for (const Texture* t : textures)
            widths.push_back(t->loaded ? t->pages[0].width : 0);
        return widths;
    }

    std::string folder;
    FakeUploadCache f;
};

} // namespace

TEST_F(ZupPackageTest, EntriesServeWaitingTexturesByFileName)
{
    Texture* wall = f.cache.Add("maps/wall.png", false);
    Texture* wallAgain = f.cache.Add("other/wall.png", false);
    Texture* floor = f.cache.Add("C:\\scene\\floor.png", false);
    Texture* upper = f.cache.Add("Ceiling.png", false);
    Texture* panel = f.cache.Add("wall.png", true);
    const std::string path = Write("a.zup", WritePackage({{"wall.png", Png(2)},
                                                          {"unused.png", Png(4)},
                                                          {"wall.png", Png(8)},
                                                          {"wall.png", Png(16)},
                                                          {"floor.png", Png(32)},
                                                          {"ceiling.png", Png(64)}}));
    EXPECT_TRUE(f.cache.LoadZUP(path, false));
    EXPECT_EQ(Widths({wall, wallAgain, floor, upper, panel}), (std::vector<int32_t>{2, 8, 32, 0, 0}))
        << "two entries of one name serve two textures in cache order, the third finds none; names compare exactly; "
           "panel pictures are not served";
    EXPECT_EQ(f.cache.mainPackagePath, path);
}

TEST_F(ZupPackageTest, TheFirstPackageReadBecomesTheMainOneUntilReset)
{
    const std::string empty = Write("empty.zup", WritePackage({}));
    const std::string second = Write("second.zup", WritePackage({{"late.png", Png(4)}}));
    EXPECT_FALSE(f.cache.LoadMainZUP(false)) << "no main package yet";
    EXPECT_TRUE(f.cache.LoadZUP(empty, false)) << "no entries is still a package";
    EXPECT_EQ(f.cache.mainPackagePath, empty);
    EXPECT_TRUE(f.cache.LoadZUP(second, false));
    EXPECT_EQ(f.cache.mainPackagePath, empty);
    f.cache.Reset();
    EXPECT_TRUE(f.cache.LoadZUP(second, false));
    EXPECT_EQ(f.cache.mainPackagePath, second);
}

TEST_F(ZupPackageTest, TheMainPackageServesTexturesAddedLaterAndDecodesNothingTwice)
{
    const std::string path = Write("main.zup", WritePackage({{"a.png", Png(4)}, {"b.png", Png(8)}}));
    Texture* a = f.cache.Add("a.png", false);
    ASSERT_TRUE(f.cache.LoadZUP(path, false));
    EXPECT_EQ(f.upload.CallsOf("Upload").size(), 1u);
    Texture* b = f.cache.Add("b.png", false);
    EXPECT_TRUE(f.cache.LoadMainZUP(true));
    EXPECT_EQ(Widths({a, b}), (std::vector<int32_t>{4, 4})) << "b read at half size";
    EXPECT_EQ(f.upload.CallsOf("Upload").size(), 2u) << "a was not decoded again";
}

TEST_F(ZupPackageTest, FilesThatAreNoPackagesAnswerFalseAndChangeNothing)
{
    Bytes wrongTag = WritePackage({{"a.png", Png(4)}});
    wrongTag[4] = 'i';
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", folder + "/none.zup"},
        {"wrong tag", Write("tag.zup", wrongTag)},
        {"cut in the tag", Write("short.zup", Bytes(wrongTag.begin(), wrongTag.begin() + 11))},
        {"a folder", folder},
        {"no path", ""},
    };
    for (const auto& c : cases) {
        Texture* a = f.cache.Add("a.png", false);
        EXPECT_FALSE(f.cache.LoadZUP(c.path, false)) << c.name;
        EXPECT_FALSE(a->loaded) << c.name;
        EXPECT_EQ(f.cache.mainPackagePath, "") << c.name;
    }
}

// Under the sanitizers any read past a buffer or allocation of the claimed sizes shows.
TEST_F(ZupPackageTest, HostilePackagesLoadOnlyWhatTheFileHolds)
{
    const std::string longName(300, 'n');
    const Bytes png = Png(4);
    const struct {
        const char* name;
        Bytes file;
        std::vector<int32_t> want; // widths of a.png, b.png and the 256-byte name
    } cases[] = {
        {"count far beyond the directory", WritePackage({{"a.png", png}}, 0x7FFFFFFF), {0, 0, 0}},
        {"negative count", WritePackage({{"a.png", png}}, -5), {0, 0, 0}},
        {"size beyond the file", WritePackage({{"a.png", png, 1 << 30}, {"b.png", png}}), {0, 0, 0}},
        {"size of 4 GB - 1", WritePackage({{"a.png", png, 0xFFFFFFFF}, {"b.png", png}}), {0, 0, 0}},
        {"size of 0", WritePackage({{"a.png", Bytes()}, {"b.png", png}}), {0, 4, 0}},
        {"image cut short by the file",
         WritePackage({{"b.png", png}, {"a.png", png, int64_t(png.size()) + 1}}),
         {0, 4, 0}},
        {"name filling its slot", WritePackage({{longName, png}}), {0, 0, 4}},
        {"damaged image", WritePackage({{"a.png", Bytes(png.begin(), png.end() - 20)}, {"b.png", png}}), {0, 4, 0}},
    };
    for (const auto& c : cases) {
        FakeUploadCache fresh;
        fresh.cache.maxTextureSize = 1024;
        Texture* a = fresh.cache.Add("a.png", false);
        Texture* b = fresh.cache.Add("b.png", false);
        Texture* n = fresh.cache.Add(std::string(256, 'n').c_str(), false);
        EXPECT_TRUE(fresh.cache.LoadZUP(Write("hostile.zup", c.file), false)) << c.name;
        EXPECT_EQ(Widths({a, b, n}), c.want) << c.name;
    }
}

TEST_F(ZupPackageTest, EveryCutPackageLoadsTheImagesItHoldsWhole)
{
    const Bytes first = Png(4), second = Png(8);
    const Bytes package = WritePackage({{"a.png", first}, {"b.png", second}});
    const size_t endA = 20 + 2 * 260 + first.size(), endB = endA + second.size();
    ASSERT_EQ(package.size(), endB);
    for (size_t length = 0; length <= package.size(); ++length) {
        FakeUploadCache fresh;
        fresh.cache.maxTextureSize = 1024;
        Texture* a = fresh.cache.Add("a.png", false);
        Texture* b = fresh.cache.Add("b.png", false);
        const std::string path = Write("cut.zup", Bytes(package.begin(), package.begin() + std::ptrdiff_t(length)));
        EXPECT_EQ(fresh.cache.LoadZUP(path, false), length >= 12) << length;
        EXPECT_EQ(a->loaded, length >= endA) << length;
        EXPECT_EQ(b->loaded, length >= endB) << length;
    }
}

TEST_F(ZupPackageTest, PackagesInMemoryReadTheSame)
{
    Bytes package = WritePackage({{"a.png", Png(4)}});
    Texture* a = f.cache.Add("a.png", false);
    FILE* file = fmemopen(package.data(), package.size(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(ReadZupPackage(f.cache, file, package.size(), false));
    fclose(file);
    EXPECT_TRUE(a->loaded);
    EXPECT_EQ(f.cache.mainPackagePath, "") << "only LoadZUP names a main package";
}

TEST_F(ZupPackageTest, EntriesPastTheBudgetLeaveTheirTexturesWaiting)
{
    // Large pictures read into 64 x 64 pages: each needs its natural picture while it is scaled, and keeps its page.
    const uint64_t kPage = 64 * 64 * 4, kNatural = 256 * 256 * 4;
    std::vector<Entry> entries;
    std::vector<Texture*> textures;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "wall" + std::to_string(i) + ".png";
        entries.push_back({name, Png(256)});
        textures.push_back(f.cache.Add(name.c_str(), false));
    }
    const std::string path = Write("walls.zup", WritePackage(entries));
    f.cache.maxTextureSize = 64;
    f.cache.pixels.limit = 4 * kPage + kNatural;
    ASSERT_TRUE(f.cache.LoadZUP(path, false));
    EXPECT_EQ(Widths(textures), (std::vector<int32_t>{64, 64, 64, 64, 0, 0}))
        << "the fourth still had room for its page and the natural picture it is scaled from, the fifth not";
    EXPECT_EQ(f.cache.pixels.taken, 4 * kPage);
    f.cache.Reset();
    EXPECT_EQ(f.cache.pixels.taken, 0u);
    Texture* again = f.cache.Add("wall5.png", false);
    ASSERT_TRUE(f.cache.LoadZUP(path, false));
    EXPECT_TRUE(again->loaded) << "a reset cache has its budget back";
}
