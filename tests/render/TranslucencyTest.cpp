// Sorted translucency and the environment-map pass: the depth comparisons, the sort's tolerance of them, the
// records a scene makes, back-to-front blending and the additive reflection.
#include "FrameScene.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

// Tests sorted translucency: Zcompare and Zcompare2 order two DepthRecords by depth within a
// thousandth, StableSortRecords sorts an array with either of them, SortAndDrawSemitrans fills the
// player's sortBuffer with records and draws them farthest first, and SortAndDrawEnvmap adds the
// reflection. At builds a record from a depth and keeps the id in fileIndex, so a sort test can
// tell equal depths apart. The scene tests build a FrameRig, add models, run the passes or a whole
// frame offscreen, and then probe pixels and the logged GL calls.
DepthRecord At(float depth, int32_t id = 0)
{
    DepthRecord r;
    r.depth = depth;
    r.fileIndex = id;
    return r;
}

// ---- Comparisons and the sort -------------------------------------------------------------------------------------

TEST(TranslucencyCompare, FartherFirstWithinAThousandth)
{
    struct Case {
        float a, b;
        int farFirst;
    };
    // Zcompare gives -1 when a is farther (larger depth), 1 when nearer, 0 within the tolerance:
    // 10 against 10.0005 is 0, but 10 against 10.002 is 1; -5 is larger than -5.5, so it comes
    // first.
    for (const Case& c : {Case{20, 10, -1}, Case{10, 20, 1}, Case{10, 10.0005f, 0}, Case{10.0005f, 10, 0},
                          Case{10, 10.002f, 1}, Case{-5, -5.5f, -1}}) {
        const DepthRecord a = At(c.a), b = At(c.b);
        EXPECT_EQ(Zcompare(&a, &b), c.farFirst) << c.a << " against " << c.b;
        EXPECT_EQ(Zcompare2(&a, &b), -c.farFirst) << c.a << " against " << c.b << ", nearer first";
    }
}

TEST(TranslucencySort, OrdersByDepthAndKeepsEqualDepthsInTheirOrder)
{
    std::mt19937 random(7);
    // The sizes cover empty, single and larger inputs; depths from 0 to 19 repeat often, and the
    // ids rise in input order, so stability shows as rising fileIndex among equal depths.
    for (size_t count : {0u, 1u, 2u, 3u, 5u, 8u, 17u, 100u, 1000u}) {
        std::vector<DepthRecord> records;
        for (size_t i = 0; i < count; ++i)
            records.push_back(At(float(random() % 20), int32_t(i))); // many equal depths
        StableSortRecords(records.data(), records.size(), Zcompare);
        for (size_t i = 1; i < records.size(); ++i) {
            ASSERT_GE(records[i - 1].depth, records[i].depth) << count << " records, at " << i;
            if (records[i - 1].depth == records[i].depth) {
                ASSERT_LT(records[i - 1].fileIndex, records[i].fileIndex) << count << " records, at " << i;
            }
        }
    }
}

// A lambda without captures fits this plain function pointer; AnyAnswer ignores its records and
// returns -1, 0 or 1 at random.
int (*g_answer)() = nullptr;
int AnyAnswer(const void*, const void*)
{
    return g_answer();
}

TEST(TranslucencySort, AComparisonThatContradictsItselfStillGivesAPermutation)
{
    // Depths a thousandth apart: each compares equal to its neighbours but not to records further away.
    std::vector<DepthRecord> chain;
    // Neighbours lie 0.0007 apart and compare equal, while records two steps apart lie 0.0014
    // apart and do not, so the equality the sort sees is not transitive.
    for (int i = 0; i < 300; ++i)
        chain.push_back(At(float(i) * 0.0007f, i));
    // The generator is static so the lambda without captures can reach it, and its seed makes each
    // run repeat.
    static std::mt19937 random(11);
    g_answer = [] { return int(random() % 3) - 1; };
    for (int (*compare)(const void*, const void*) : {Zcompare, Zcompare2, AnyAnswer}) {
        std::vector<DepthRecord> records = chain;
        std::shuffle(records.begin(), records.end(), random);
        StableSortRecords(records.data(), records.size(), compare);
        std::vector<int32_t> ids;
        for (const DepthRecord& r : records)
            ids.push_back(r.fileIndex);
        // Once the ids are sorted they must read 0 to 299, which proves that no record was lost or
        // duplicated, whatever order the sort chose.
        std::sort(ids.begin(), ids.end());
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(ids[size_t(i)], i) << "every record once";
    }
}

// ---- Records of a scene -------------------------------------------------------------------------------------------

std::vector<DepthRecord> Sorted(CQenPlyr& p)
{
    // sortBuffer holds raw bytes, and sortBufferSize counts records, not bytes.
    const auto* first = reinterpret_cast<const DepthRecord*>(p.sceneDraw.sortBuffer.data());
    return std::vector<DepthRecord>(first, first + p.sceneDraw.sortBufferSize);
}

TEST(TranslucencyRecords, FurnitureOnceAtItsNearestPartRoomsPartByPart)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // The chair has translucent parts at depths 30, 10 and 20 and an opaque part at 5; its one
    // record must take 10, its nearest translucent part, and not the opaque 5.
    kubModel* chair = rig.AddModel({{-1, -1, 1, 1, 30, 1, 0, 0, 0.5f},
                                    {-1, -1, 1, 1, 10, 1, 0, 0, 0.5f},
                                    {-1, -1, 1, 1, 20, 1, 0, 0, 0.5f},
                                    {-1, -1, 1, 1, 5, 1, 0, 0, 1}});
    kubModel* room = rig.AddModel({{-4, -4, 4, 4, 15, 0, 1, 0, 0.5f}, {-4, -4, 4, 4, 40, 0, 1, 0, 0.5f}}, RoomKindWall);
    kubModel* hidden = rig.AddModel({{-1, -1, 1, 1, 12, 1, 1, 1, 0.5f}});
    hidden->visible = 0;
    rig.SortRoom(8);
    rig.player.SortAndDrawSemitrans();

    const std::vector<DepthRecord> records = Sorted(rig.player);
    // Farthest first: the room part at 40, then the one at 15, then the chair as a whole (null
    // part), whose three translucent parts then draw together as three red diffuse calls.
    ASSERT_EQ(records.size(), 3u) << "the chair once, each translucent room part, nothing of a hidden object";
    EXPECT_EQ(records[0].object, room);
    EXPECT_EQ(records[0].depth, 40.0f);
    EXPECT_EQ(records[1].object, room);
    EXPECT_EQ(records[1].depth, 15.0f);
    EXPECT_EQ(records[2].object, chair);
    EXPECT_EQ(records[2].part, nullptr);
    EXPECT_EQ(records[2].depth, 10.0f);
    EXPECT_EQ(CallsNamed(*rig.gl, {"materialDiffuse"}),
              "materialDiffuse(0,1,0,0.5) materialDiffuse(0,1,0,0.5) materialDiffuse(1,0,0,0.5) "
              "materialDiffuse(1,0,0,0.5) materialDiffuse(1,0,0,0.5)")
        << "the far room part, the near one, then the chair's translucent parts";
    // Drawing must leave the object alpha back at 1.
    EXPECT_EQ(rig.player.draw.objectAlpha, 1.0f);
}

TEST(TranslucencyRecords, TheBufferBoundsTheRecordsAndNoBufferNoSortedDrawing)
{
    struct Case {
        const char* name;
        size_t bytes;
        int32_t records;
    };
    // Records are whole: room for 1.5 gives 1, room for less than one gives 0, and one callList is
    // expected for each record drawn.
    for (const Case& c : {Case{"room for one record and a half", sizeof(DepthRecord) * 3 / 2, 1},
                          Case{"less than one record", sizeof(DepthRecord) - 1, 0}, Case{"no buffer", 0, 0}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        for (float z : {10.0f, 20.0f, 30.0f})
            rig.AddModel({{-1, -1, 1, 1, z, 1, 1, 1, 0.5f}});
        rig.player.sceneDraw.sortBuffer.assign(c.bytes, 0);
        rig.player.SortAndDrawSemitrans();
        EXPECT_EQ(rig.player.sceneDraw.sortBufferSize, c.records) << c.name;
        EXPECT_EQ(rig.gl->Count("callList"), size_t(c.records)) << c.name;
    }
}

TEST(TranslucencyRecords, NoTranslucentPartStartsNeitherBlendingNorTheEnvironmentPass)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // An opaque part that reflects, even with an environment texture set, must leave both passes
    // without a record or a single GL call.
    kubModel* model = rig.AddModel({{-1, -1, 1, 1, 10, 1, 1, 1, 1}});
    model->attributes[0].reflection = 1;
    rig.player.sceneDraw.envTexture = rig.SolidTexture({255, 255, 255, 255});
    rig.SortRoom(1);
    rig.player.SortAndDrawSemitrans();
    rig.player.SortAndDrawEnvmap();
    EXPECT_EQ(rig.player.sceneDraw.sortBufferSize, 0);
    EXPECT_TRUE(rig.gl->calls.empty());
}

// ---- Pixels -------------------------------------------------------------------------------------------------------

TEST(TranslucencyBlending, SortedDrawingBlendsBackToFront)
{
    struct Case {
        const char* name;
        bool sorted;
        int red;
    };
    // The near green quad comes first in the table: only the sorted walk draws the far red one before it.
    for (const Case& c : {Case{"sorted", true, 64}, Case{"table order", false, 0}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.AddEyeLight();
        rig.AddModel({{-3, -3, 3, 3, 10, 0, 1, 0, 0.5f}});
        rig.AddModel({{-4, -4, 4, 4, 20, 1, 0, 0, 0.5f}});
        if (c.sorted) {
            // Bit 0x10 of renderinghint turns on the sorted walk.
            rig.player.display.renderinghint |= 0x10;
            rig.SortRoom(2);
        }
        // Sorted, the red quad draws first at half weight, giving 128, and the green quad over it
        // halves that to 64 and adds 128 green; in table order the far red fails behind the green,
        // so red stays 0.
        const Rgba centre = rig.Frame().At(32, 24);
        EXPECT_TRUE(NearColour(centre, uint8_t(c.red), 128, 0, 3)) << c.name << " " << Describe(centre);
    }
}

TEST(TranslucencyEnvironment, ReflectionIsAddedWeightedByTheReflectionFactor)
{
    struct Case {
        const char* name;
        int envMapping;
        bool texture;
        int grey;
    };
    // The base grey comes out at 128; the white reflection at factor 0.5 lifts it to 191, and with
    // mapping off or no texture the pass is skipped, so the grey stays 128 and blendFunc is never
    // called.
    for (const Case& c : {Case{"environment map", 1, true, 191}, Case{"mapping off", 0, true, 128},
                          Case{"no environment texture", 1, false, 128}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.AddEyeLight();
        kubModel* model = rig.AddModel({{-4, -4, 4, 4, 10, 0.5f, 0.5f, 0.5f, 1}});
        model->attributes[0].reflection = 0.5f;
        rig.player.display.envMapping = c.envMapping;
        if (c.texture) rig.player.sceneDraw.envTexture = rig.SolidTexture({255, 255, 255, 255});
        GLint depthBefore = 0, depthAfter = 0;
        // The texture stack depth is read before and after the frame so that a push without a
        // matching pop in the environment pass shows.
        glMatrixMode(GL_TEXTURE);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depthBefore);
        glMatrixMode(GL_MODELVIEW);
        const Rgba centre = rig.Frame().At(32, 24);
        EXPECT_TRUE(NearColour(centre, uint8_t(c.grey), uint8_t(c.grey), uint8_t(c.grey), 3))
            << c.name << " " << Describe(centre);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore) << c.name;
        EXPECT_EQ(rig.gl->Count("blendFunc") > 0, c.grey != 128) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T) || glIsEnabled(GL_TEXTURE_GEN_R))
            << c.name;
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

} // namespace
