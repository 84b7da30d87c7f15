// Texture pages: making and replacing the page list, and the page an animated texture shows at each tick.
#include "TextureManager.h"

#include "FakeTextureUpload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A texture of the given page durations, with totalDuration their sum as the loaders leave it.
void MakePages(Texture& t, const std::vector<int>& durations)
{
    // GenPages leaves totalDuration at 0 and each page's duration at 100, as
    // GenPagesReplacesThePagesAndStartsOver checks, so the sum of 300 asserted below comes from
    // the SetDuration calls.
    t.GenPages(int(durations.size()));
    for (size_t i = 0; i < durations.size(); ++i)
        t.SetDuration(int(i), durations[i]);
}

} // namespace

TEST(TexturePages, PlayFollowsTheClock)
{
    Texture t;
    MakePages(t, {100, 100, 100});
    ASSERT_EQ(t.totalDuration, 300);
    // Each step gives a tick, the page expected after Play at that tick, and Play's expected
    // return: 1 when the page changed since the previous call, else 0.
    struct Step {
        int tick;
        int page;
        int changed;
    } steps[] = {
        {0, 0, 0},  {1, 0, 0}, {3, 0, 0}, // up to 99 ms
        {4, 1, 1},                        // 132 ms
        {5, 1, 0},  {7, 2, 1}, {9, 2, 0}, // 231 ms, 297 ms
        {10, 0, 1},                       // 330 ms: 30 into the second pass
        {13, 1, 1},
    };
    // All steps run in order on one texture, so each expected return is measured against the page
    // the previous step left. The comments give tick x 33 ms, so tick 13 is 429 ms, 129 ms into
    // the second pass, which is page 1 after page 0.
    for (const Step& s : steps) {
        EXPECT_EQ(t.Play(s.tick), s.changed) << "tick " << s.tick;
        EXPECT_EQ(t.currentPage, s.page) << "tick " << s.tick;
    }
}

TEST(TexturePages, LoopCountStopsThePagesAfterItsPasses)
{
    Texture t;
    MakePages(t, {100, 100, 100});
    // Tick 7 is 231 ms, inside the only pass, so page 2 shows. Tick 10 and later fall past the one
    // 300 ms pass and must hold the last page without reporting a change.
    t.loopCount = 1;
    EXPECT_EQ(t.Play(7), 1);
    EXPECT_EQ(t.currentPage, 2);
    for (int tick : {10, 13, 20, 1000}) {
        EXPECT_EQ(t.Play(tick), 0) << "tick " << tick;
        EXPECT_EQ(t.currentPage, 2) << "tick " << tick;
    }
}

TEST(TexturePages, TexturesThatDoNotAnimate)
{
    struct Case {
        const char* name;
        std::vector<int> durations;
        bool stopped;
        // The loop tests total against -1 only, so -5 and 0 are written into totalDuration while
        // -1 leaves the sum MakePages produced.
        int total; // -1 keeps the sum
    } cases[] = {
        {"no pages", {}, false, -1},
        {"one page", {100}, false, -1},
        {"stopped", {100, 100}, true, -1},
        {"total duration 0", {100, 100}, false, 0},
        {"negative total", {100, 100}, false, -5},
    };
    for (const Case& c : cases) {
        Texture t;
        MakePages(t, c.durations);
        t.stopped = c.stopped;
        if (c.total != -1) t.totalDuration = c.total;
        // Ticks 0 to 19 reach 627 ms, past two 200 ms passes of the two-page cases, so a texture
        // that did animate would change page within the loop.
        for (int tick = 0; tick < 20; ++tick)
            EXPECT_EQ(t.Play(tick), 0) << c.name << ", tick " << tick;
        EXPECT_EQ(t.currentPage, 0) << c.name;
    }
}

TEST(TexturePages, LateTicksDoNotOverflow)
{
    Texture t;
    MakePages(t, {40, 60});
    // 0x7FFFFFFF ticks x 33 ms = 70866960351 ms; 51 into a 100 ms pass.
    EXPECT_EQ(t.Play(0x7FFFFFFF), 1);
    EXPECT_EQ(t.currentPage, 1);
    EXPECT_EQ(t.Play(-5), 1) << "a negative tick count reads as the start";
    EXPECT_EQ(t.currentPage, 0);
}

TEST(TexturePages, GenPagesReplacesThePagesAndStartsOver)
{
    Texture t;
    MakePages(t, {100, 200, 300});
    // Tick 10 is 330 ms of a 600 ms pass; pages start at 0, 100 and 300 ms, so page 2 shows.
    t.Play(10);
    ASSERT_EQ(t.currentPage, 2);

    t.GenPages(1);
    EXPECT_EQ(t.pageCount, 1);
    EXPECT_EQ(t.currentPage, 0);
    EXPECT_EQ(t.totalDuration, 0);
    EXPECT_EQ(t.pages[0].duration, 100);
    EXPECT_EQ(t.pages[0].textureName, 0u);
    EXPECT_EQ(t.pages[0].width, 0);
    EXPECT_EQ(t.pages[0].maskRect[2], 0);
    EXPECT_EQ(t.Play(10), 0) << "a still texture";

    t.GenPages(0);
    EXPECT_EQ(t.pageCount, 0);
    EXPECT_EQ(t.pages, nullptr);
    t.GenPages(-3);
    EXPECT_EQ(t.pageCount, 0);
}

TEST(TexturePages, DestroyedPagesDeleteTheirTexturesLastFirst)
{
    FakeUploadCache f;
    Texture* t = f.cache.Add("anim.gif", false);
    t->GenPages(3);
    for (int i = 0; i < 3; ++i)
        t->GenTexture(i);
    t->pages[1].originalPixels = new uint8_t[16]; // freed with its page
    // Names 1, 2 and 3 came from the three GenTexture calls; clearing the log leaves only the
    // deletions that GenPages causes.
    f.upload.calls.clear();

    // Going from three pages to two deletes every old texture, highest page first, not only the
    // surplus one.
    t->GenPages(2);
    EXPECT_EQ(f.upload.calls, (std::vector<std::string>{"Delete(3)", "Delete(2)", "Delete(1)"}));
    EXPECT_TRUE(f.upload.live.empty());
    // Page 0 gets name 4 while page 1 has none, so Reset logs one deletion.
    t->GenTexture(0);
    f.upload.calls.clear();
    f.cache.Reset();
    EXPECT_EQ(f.upload.calls, (std::vector<std::string>{"Delete(4)"})) << "pages without a texture delete none";
}

TEST(TexturePages, DeleteObjectFreesTheBitmap)
{
    EXPECT_EQ(DeleteObject(nullptr), 1);
    CBitmap* bitmap = new CBitmap;
    bitmap->width = bitmap->height = 2;
    bitmap->pixels = new uint8_t[16];
    EXPECT_EQ(DeleteObject(bitmap), 1); // the sanitizer build reports a leak or double free
    CBitmap* empty = new CBitmap;
    EXPECT_EQ(DeleteObject(empty), 1);
}
