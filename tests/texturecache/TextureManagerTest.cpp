// The texture cache: its key spaces, lookups by file name, Reset, and the texture operations that reach OpenGL
// through the upload (a recording fake here) or keep their records without one.
#include "TextureManager.h"

#include "Attribute.h"
#include "FakeTextureUpload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A new[] bitmap of width x height pixels, all transparent except the listed (x, y) pixels (rows bottom-up).
CBitmap* Bitmap(int32_t width, int32_t height, const std::vector<std::pair<int, int>>& opaque = {})
{
    CBitmap* b = new CBitmap;
    b->width = width;
    b->height = height;
    b->pixels = new uint8_t[size_t(width) * size_t(height) * 4]();
    for (const auto& p : opaque)
        b->pixels[(size_t(p.second) * size_t(width) + size_t(p.first)) * 4 + 3] = 255;
    return b;
}

std::vector<Texture*> List(const TextureManager& cache)
{
    std::vector<Texture*> list;
    for (Texture* t = cache.textures; t; t = t->next)
        list.push_back(t);
    return list;
}

} // namespace

// ---- Key spaces and lookups ---------------------------------------------------------------------------------------

TEST(TextureManager, KeySpacesAreTitlesPanelTitlesAndIds)
{
    TextureManager cache;
    Texture* wood = cache.Add("maps/wood.jpg", false);
    Texture* panelWood = cache.Add("maps/wood.jpg", true);
    Texture* splash = cache.Add(BuiltinSplash);
    Texture* untitled = cache.Add();
    Texture* cube = cache.Add(BuiltinNormalizeMap);

    EXPECT_NE(wood, panelWood) << "the panel flag makes a key space of its own";
    EXPECT_EQ(cache.Add("maps/wood.jpg", false), wood);
    EXPECT_EQ(cache.Add("maps/wood.jpg", true), panelWood);
    EXPECT_NE(cache.Add("maps/Wood.jpg", false), wood) << "titles compare exactly";
    splash->title = "anything";
    EXPECT_EQ(cache.Add(BuiltinSplash), splash) << "an id finds its texture whatever its title";
    EXPECT_EQ(cache.Add(BuiltinNormalizeMap), cube);
    EXPECT_NE(cache.Add(), untitled) << "Add() always makes a new texture";
    EXPECT_EQ(cache.Add(nullptr, false), nullptr);

    const std::vector<Texture*> list = List(cache);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(cache.textureCount, 7);
    EXPECT_EQ(list[0], wood) << "creation order";
    EXPECT_EQ(list[2], splash);
    for (Texture* t : list) {
        EXPECT_EQ(t->pageCount, 1) << "every new texture has one fresh page";
        EXPECT_EQ(t->pages[0].duration, 100);
        EXPECT_FALSE(t->loaded);
    }

    TextureManager builtins;
    Texture* guide = builtins.Add(BuiltinGuide);
    EXPECT_NE(builtins.Add("", false), guide) << "a title never finds a texture added by id";
}

TEST(TextureManager, FindTitleMatchesTheFileNamePart)
{
    TextureManager cache;
    Texture* slashed = cache.Add("http://h/maps/oak.jpg", false);
    Texture* backslashed = cache.Add("C:\\maps\\tile.png", false);
    Texture* panel = cache.Add("gear.png", true);
    Texture* shiftJis = cache.Add("maps\\\x95\x5c.jpg", false); // "\x95\x5c": a Shift-JIS character ending in '\'
    Texture* later = cache.Add("other/oak.jpg", false);

    struct Case {
        const char* name;
        const char* text;
        bool panelImage;
        Texture* expected;
    } cases[] = {
        {"after '/'", "oak.jpg", false, slashed},
        {"after '\\'", "tile.png", false, backslashed},
        {"the whole title is not a file name", "http://h/maps/oak.jpg", false, nullptr},
        {"panel pictures are apart", "gear.png", false, nullptr},
        {"panel picture", "gear.png", true, panel},
        {"Shift-JIS name", "\x95\x5c.jpg", false, shiftJis},
        {"no partial name", "ak.jpg", false, nullptr},
        {"empty name", "", false, nullptr},
        {"null name", nullptr, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.FindTitle(c.text, c.panelImage), c.expected) << c.name;

    slashed->loaded = true;
    EXPECT_EQ(cache.FindTitle("oak.jpg", false), slashed);
    EXPECT_EQ(cache.FindTitleNotLoaded("oak.jpg", false), later) << "skips the loaded one";
    later->loaded = true;
    EXPECT_EQ(cache.FindTitleNotLoaded("oak.jpg", false), nullptr);
}

TEST(TextureManager, MaterialPartsFindTheirTextureNameThroughTheCache)
{
    TextureManager cache;
    kubAttribute part;
    part.textures[kubAttribute::TextureBase] = cache.Add("maps\\\x95\x5c.jpg", false);
    EXPECT_TRUE(part.IsHit("\x95\x5c.jpg", 0, cache));
    EXPECT_FALSE(part.IsHit(".jpg", 0, cache));
}

// ---- Reset --------------------------------------------------------------------------------------------------------

TEST(TextureManager, ResetDeletesEveryTextureAndStartsTheKeysOver)
{
    FakeUploadCache f;
    f.cache.mainPackagePath = "/tmp/main.zup";
    f.cache.ticks = 42;
    Texture* wood = f.cache.Add("wood.jpg", false);
    wood->GenTexture(0);
    Texture* splash = f.cache.Add(BuiltinSplash);
    splash->GenPages(2);
    splash->GenTexture(0);
    splash->GenTexture(1);
    wood->loaded = true;
    f.upload.calls.clear();

    f.cache.Reset();
    EXPECT_EQ(f.upload.calls, (std::vector<std::string>{"Delete(1)", "Delete(3)", "Delete(2)"}))
        << "list order, each texture's pages last first";
    EXPECT_TRUE(f.upload.live.empty());
    EXPECT_EQ(f.cache.textures, nullptr);
    EXPECT_EQ(f.cache.textureCount, 0);
    EXPECT_EQ(f.cache.mainPackagePath, "");
    EXPECT_EQ(f.cache.ticks, 42) << "the animation clock runs on";

    Texture* again = f.cache.Add("wood.jpg", false);
    EXPECT_FALSE(again->loaded) << "a fresh texture, not the old record";
    EXPECT_EQ(f.cache.textureCount, 1);
    EXPECT_EQ(f.cache.FindTitle("wood.jpg", false), again);

    TextureManager empty;
    empty.mainPackagePath = "p.zup";
    empty.Reset();
    EXPECT_EQ(empty.mainPackagePath, "");
}

// ---- Uploads and page records -------------------------------------------------------------------------------------

TEST(TextureManager, GenTextureHandsTheFilterFlagsToTheUpload)
{
    FakeUploadCache f;
    Texture* t = f.cache.Add("a.png", false);
    t->mipmap = true;
    t->linear = false;
    t->clamp = true;
    t->GenTexture(0);
    t->GenTexture(1);  // no such page
    t->GenTexture(-1); // no such page
    EXPECT_EQ(f.upload.calls, (std::vector<std::string>{"Create(1,0,1)"}));
    EXPECT_EQ(t->pages[0].textureName, 1u);
    EXPECT_EQ(t->CurrentName(), 1u);
    t->GenTexture(0);
    EXPECT_EQ(f.upload.CallsOf("Delete"), (std::vector<std::string>{"Delete(1)"})) << "the first name is not leaked";
}

TEST(TextureManager, TexImageRecordsSizesUploadsAndReleasesTheBitmap)
{
    FakeUploadCache f;
    Texture* t = f.cache.Add("a.png", false);
    t->GenTexture(0);
    t->TexImage(0, Bitmap(64, 32), 50, 30);
    const Page& p = t->pages[0];
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 32);
    EXPECT_EQ(p.imageWidth, 50);
    EXPECT_EQ(p.imageHeight, 30);
    EXPECT_EQ(std::vector<int32_t>(p.maskRect, p.maskRect + 4), (std::vector<int32_t>{0, 0, 64, 32}));
    EXPECT_EQ(f.upload.CallsOf("Upload"), (std::vector<std::string>{"Upload(1,64,32,0)"}));

    CBitmap* kept = Bitmap(4, 4);
    t->TexImage(1, kept, 4, 4);
    t->TexImage(0, nullptr, 4, 4);
    EXPECT_EQ(f.upload.CallsOf("Upload").size(), 1u) << "an invalid page or a null bitmap does nothing";
    EXPECT_EQ(p.width, 64);
    DeleteObject(kept); // still the caller's
}

TEST(TextureManager, WithoutAnUploadTheCacheKeepsRecordsOnly)
{
    TextureManager cache;
    Texture* t = cache.Add("a.png", false);
    t->GenTexture(0);
    EXPECT_EQ(t->pages[0].textureName, 0u);
    t->TexImage(0, Bitmap(8, 2), 8, 2); // released: the sanitizer build would report a leak
    EXPECT_EQ(t->pages[0].width, 8);
    EXPECT_EQ(t->pages[0].maskRect[3], 2);
    t->pages[0].SetMaskRect();
    EXPECT_EQ(t->pages[0].maskRect[2], 8) << "nothing to read back";

    Texture own; // a texture of no cache
    own.GenPages(1);
    own.GenTexture(0);
    own.TexImage(0, Bitmap(2, 2), 2, 2);
    EXPECT_EQ(own.pages[0].width, 2);
}

TEST(TextureManager, SetDurationAddsToTheTotal)
{
    Texture t;
    t.GenPages(3);
    t.SetDuration(0, 50);
    t.SetDuration(1, 0);  // keeps 100
    t.SetDuration(2, -7); // keeps 100
    t.SetDuration(3, 80); // no such page
    EXPECT_EQ(t.pages[0].duration, 50);
    EXPECT_EQ(t.pages[1].duration, 100);
    EXPECT_EQ(t.totalDuration, 250);
}

TEST(TextureManager, MaskRectIsTheBoxOfTheOpaquePixels)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> opaque;
        std::vector<int32_t> expected;
    } cases[] = {
        {"only column 0", {{0, 1}, {0, 5}}, {0, 1, 0, 5}},
        {"a block", {{2, 3}, {5, 4}, {3, 6}}, {2, 3, 5, 6}},
        {"one corner pixel", {{7, 7}}, {7, 7, 7, 7}},
        {"nothing opaque", {}, {0, 0, 8, 8}},
    };
    for (const Case& c : cases) {
        FakeUploadCache f;
        Texture* t = f.cache.Add("mask.png", false);
        t->GenTexture(0);
        t->TexImage(0, Bitmap(8, 8, c.opaque), 8, 8);
        t->pages[0].maskRect[0] = t->pages[0].maskRect[1] = 3; // stale values are replaced
        t->SetMaskRect();
        int32_t rect[4];
        t->GetMaskRect(rect);
        EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), c.expected) << c.name;
    }
    Texture none;
    int32_t rect[4] = {9, 9, 9, 9};
    none.GetMaskRect(rect);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{0, 0, 0, 0})) << "no current page";
}
