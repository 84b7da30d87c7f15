// Route particles: stored routes, route files read at once for a local scene or after download for a remote one,
// the route group link, and the route file lines.
#include "Kub.h"
#include "KubWriter.h"
#include "MathAsserts.h"
#include "RecordBuilders.h"
#include "RouteFile.h"
#include "SceneObject.h"
#include "TestPlayer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace kubwriter;

namespace
{

// The points count lines give, through ReadRoutePoints; read is the number of lines it took.
std::vector<_D3DVECTOR> ReadLines(const std::string& text, uint32_t count, float scale, _D3DVECTOR offset,
                                  uint32_t* read = nullptr)
{
    std::vector<_D3DVECTOR> points(count, _D3DVECTOR{0, 0, 0});
    std::string copy = text;
    FILE* file = fmemopen(copy.empty() ? nullptr : &copy[0], copy.size(), "rb");
    if (copy.empty()) file = std::tmpfile();
    const uint32_t n = ReadRoutePoints(file, count, scale, offset, points.data());
    if (read) *read = n;
    if (file) std::fclose(file);
    return points;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A file with one dummy, its route files (scale, offset) and two animation groups of one element each.
KubScene RouteFileScene(const std::vector<std::string>& names, uint32_t pointCount, float scale, _D3DVECTOR offset,
                        uint32_t group = 1)
{
    KubScene s;
    KubScene::Object o;
    o.name = "Node";
    o.kind = KUB_KIND_DUMMY;
    s.objects.push_back(o);
    RawAirc airc;
    airc.pointCount = pointCount;
    airc.valueA = FloatBits(offset.x);
    airc.valueB = FloatBits(offset.y);
    airc.valueC = FloatBits(offset.z);
    airc.valueD = FloatBits(scale);
    airc.animGroup = group;
    airc.routeFiles = names;
    s.airc = airc;
    s.animGroups = {{{0, 0, 10, 0, 0, 0}}, {{0, 0, 20, 0, 0, 0}}};
    return s;
}

uint32_t LoadAndBuild(TestPlayer& player, const KubScene& scene, bool firstFile = true)
{
    ScratchDir dir;
    CKub kub;
    if (kub.Load(dir.Write("scene.kub", scene.File()).c_str()) != KUB_OK) {
        ADD_FAILURE() << "the scene does not load";
        return 0;
    }
    return BuildRecords(player, kub, firstFile);
}

kubParticle* ParticleIn(const TestPlayer& player, int32_t slot)
{
    return dynamic_cast<kubParticle*>(player.objects.FindByIndex(slot));
}

} // namespace

// ---- Route file lines ----------------------------------------------------------------------------------------------

TEST(RouteFileLines, PointsAreIndexXZYScaledAndOffset)
{
    const std::vector<_D3DVECTOR> points = ReadLines("7 10 20 30\n", 1, 2, {1, 1, 1});
    EXPECT_TRUE(VectorNear(points[0], {21, 61, 41}));
}

TEST(RouteFileLines, LineEndsShortFilesAndDamagedLines)
{
    const struct {
        const char* name;
        std::string text;
        uint32_t read;
        std::vector<_D3DVECTOR> points;
    } cases[] = {
        // A file shorter than the route: the points left repeat the last line read.
        {"LF", "0 1 2 3\n1 4 5 6\n", 2, {{1, 3, 2}, {4, 6, 5}, {4, 6, 5}}},
        {"CR", "0 1 2 3\r1 4 5 6\r", 2, {{1, 3, 2}, {4, 6, 5}, {4, 6, 5}}},
        {"CR LF", "0 1 2 3\r\n1 4 5 6\r\n2 7 8 9", 3, {{1, 3, 2}, {4, 6, 5}, {7, 9, 8}}},
        {"a last line without its end", "0 1 2 3", 1, {{1, 3, 2}, {1, 3, 2}, {1, 3, 2}}},
        {"an empty file", "", 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"a line with x only", "0 1\n0 1 2\n", 2, {{1, 0, 0}, {1, 0, 2}, {1, 0, 2}}},
        {"a short last line repeated", "0 1 2 3\n0 5\n", 2, {{1, 3, 2}, {5, 0, 0}, {5, 0, 0}}},
        {"no index, nothing read", "x 1 2 3\n", 1, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"an index ends where its digits do",
         "1.5 2.5 3.5 4.5\n",
         1,
         {{0.5f, 3.5f, 2.5f}, {0.5f, 3.5f, 2.5f}, {0.5f, 3.5f, 2.5f}}},
        {"signs, exponents, blanks",
         "  -3\t-1e1 +2.5e-1 .5\n",
         1,
         {{-10, 0.5f, 0.25f}, {-10, 0.5f, 0.25f}, {-10, 0.5f, 0.25f}}},
        {"an index too long for an int", "99999999999999999999 1 2 3\n", 1, {{1, 3, 2}, {1, 3, 2}, {1, 3, 2}}},
        {"more lines than points", "0 1 1 1\n0 2 2 2\n0 3 3 3\n0 4 4 4\n", 3, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
    };
    for (const auto& c : cases) {
        uint32_t read = 99;
        const std::vector<_D3DVECTOR> points = ReadLines(c.text, 3, 1, {0, 0, 0}, &read);
        EXPECT_EQ(read, c.read) << c.name;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(VectorNear(points[i], c.points[i])) << c.name << ", point " << i;
    }
}

TEST(RouteFileLines, ALineLongerThanTheBufferGoesOnAsTheNextLine)
{
    const std::string text = "0 1 2 3" + std::string(300, ' ') + "4 5 6 7\n";
    uint32_t read = 0;
    const std::vector<_D3DVECTOR> points = ReadLines(text, 2, 1, {0, 0, 0}, &read);
    EXPECT_EQ(read, 2u);
    EXPECT_TRUE(VectorNear(points[0], {1, 3, 2}));
    EXPECT_TRUE(VectorNear(points[1], {5, 7, 6}));
}

TEST(RouteFileLines, NumbersIgnoreTheProcessLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"})
        if ((chosen = std::setlocale(LC_ALL, name))) break;
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::vector<_D3DVECTOR> points = ReadLines("0 1.5 2.25 3.75\n", 1, 1, {0, 0, 0});
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(VectorNear(points[0], {1.5f, 3.75f, 2.25f}));
}

TEST(RouteFileLines, NothingToReadFromOrInto)
{
    _D3DVECTOR point{5, 5, 5};
    EXPECT_EQ(ReadRoutePoints(nullptr, 1, 1, {0, 0, 0}, &point), 0u);
    std::string text = "0 1 2 3\n";
    FILE* file = fmemopen(&text[0], text.size(), "rb");
    EXPECT_EQ(ReadRoutePoints(file, 1, 1, {0, 0, 0}, nullptr), 0u);
    std::fclose(file);
    EXPECT_TRUE(VectorNear(point, {5, 5, 5}));
}

// ---- Stored routes -------------------------------------------------------------------------------------------------

TEST(StoredRoutes, PointsMirroredIntoTheSceneAndMarked)
{
    KubScene scene = FullScene();
    scene.routes->routes = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}};
    TestPlayer player;
    LoadAndBuild(player, scene);
    kubParticle* particle = ParticleIn(player, 8);
    ASSERT_NE(particle, nullptr) << "the particle follows the file's objects";
    const PARTICLE_DATA& data = particle->particle;
    ASSERT_EQ(data.routeCount, 2u);
    ASSERT_EQ(data.routePointCount, 2u);
    EXPECT_TRUE(VectorNear(data.routes[0].points[0], {1, 2, -3}));
    EXPECT_TRUE(VectorNear(data.routes[1].points[1], {10, 11, -12}));
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(data.routes[i].loaded, 1u);
        EXPECT_STREQ(data.routes[i].file, "");
    }
    EXPECT_EQ(particle->fileIndex, player.scene.currentFileId);
    EXPECT_EQ(particle->indexInFile, 8);
}

TEST(StoredRoutes, TheRouteGroupPlaysTheParticle)
{
    const struct {
        const char* name;
        uint32_t group;
        bool linked;
    } cases[] = {{"group 0", 0, true}, {"group 1", 1, true}, {"the group count", 2, false}, {"beyond", 9, false}};
    for (const auto& c : cases) {
        KubScene scene = FullScene();
        scene.routes->animGroup = c.group;
        TestPlayer player;
        player.scene.animGroups.resize(3); // groups of an earlier file come first
        LoadAndBuild(player, scene);
        ASSERT_EQ(player.scene.animGroups.size(), 5u) << c.name;
        const uint32_t asLoaded[2] = {0, 1}; // the first elements' objects
        for (uint32_t g = 0; g < 2; ++g) {
            const uint32_t expected = c.linked && g == c.group ? 8 : asLoaded[g];
            EXPECT_EQ(player.scene.animGroups[3 + g].elements[0].objectIndex, expected) << c.name << ", group " << g;
        }
    }
}

TEST(StoredRoutes, AGroupWithoutElementsIsLeftAlone)
{
    KubScene scene = FullScene();
    scene.animGroups.push_back({});
    scene.routes->animGroup = 2;
    TestPlayer player;
    LoadAndBuild(player, scene);
    ASSERT_EQ(player.scene.animGroups.size(), 3u);
    EXPECT_TRUE(player.scene.animGroups[2].elements.empty());
    EXPECT_NE(ParticleIn(player, 8), nullptr);
}

TEST(StoredRoutes, ARouteListShorterThanItsCountsLeavesZeros)
{
    TestPlayer player;
    ScratchDir dir;
    CKub kub;
    ASSERT_EQ(kub.Load(dir.Write("scene.kub", FullScene().File()).c_str()), KUB_OK);
    kub.routePointCount = 5; // 2 routes of 3 points in the list
    BuildRecords(player, kub);
    kubParticle* particle = ParticleIn(player, 8);
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(VectorNear(particle->particle.routes[0].points[4], {6, 5, -5}));
    EXPECT_TRUE(VectorNear(particle->particle.routes[1].points[0], {6, 6, -5}));
    EXPECT_TRUE(VectorNear(particle->particle.routes[1].points[1], {0, 0, 0}));
}

TEST(StoredRoutes, CountsNoMemoryCouldHoldLeaveTheParticleWithoutRoutes)
{
    TestPlayer player;
    ScratchDir dir;
    CKub kub;
    ASSERT_EQ(kub.Load(dir.Write("scene.kub", FullScene().File()).c_str()), KUB_OK);
    kub.routeCount = 0x40000000;
    kub.routePointCount = 0x40000000;
    BuildRecords(player, kub);
    kubParticle* particle = ParticleIn(player, 8);
    ASSERT_NE(particle, nullptr) << "the particle stays";
    EXPECT_EQ(particle->particle.routes, nullptr);
    EXPECT_EQ(particle->particle.routeCount, 0u);
    EXPECT_EQ(player.LoadRTE("/nothing"), KUB_FAILED);
}

// ---- Route files ---------------------------------------------------------------------------------------------------

TEST(RouteFiles, ALocalSceneReadsItsRouteFilesInOrder)
{
    ScratchDir dir;
    dir.Write("a.rte", {'0', ' ', '1', ' ', '2', ' ', '3', '\n'});
    const std::string b = "0 4 5 6\n1 7 8 9\n", c = "0 10 20 30\n1 40 50 60\n";
    dir.Write("b.rte", Bytes(b.begin(), b.end()));
    dir.Write("c.rte", Bytes(c.begin(), c.end()));
    TestPlayer player;
    player.load.sceneDirectory = dir.path();
    player.load.localLoad = 1;
    LoadAndBuild(player, RouteFileScene({"a.rte", "b.rte", "c.rte"}, 2, 2, {1, 1, 1}));

    kubParticle* particle = ParticleIn(player, 1);
    ASSERT_NE(particle, nullptr);
    const PARTICLE_DATA& data = particle->particle;
    ASSERT_EQ(data.routeCount, 3u);
    EXPECT_EQ(data.routeScale, 2.0f);
    EXPECT_TRUE(VectorNear(data.routeOffset, {1, 1, 1}));
    EXPECT_TRUE(VectorNear(data.routes[0].points[0], {3, 7, 5}));
    EXPECT_TRUE(VectorNear(data.routes[0].points[1], {3, 7, 5})) << "a short file repeats its last line";
    EXPECT_TRUE(VectorNear(data.routes[1].points[1], {15, 19, 17}));
    EXPECT_TRUE(VectorNear(data.routes[2].points[0], {21, 61, 41}));
    EXPECT_TRUE(VectorNear(data.routes[2].points[1], {81, 121, 101}));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data.routes[i].loaded, 1u);
        EXPECT_EQ(std::string(data.routes[i].file), dir.path() + std::string(1, char('a' + i)) + ".rte");
    }
    EXPECT_EQ(player.scene.animGroups[1].elements[0].objectIndex, 1u) << "group 1 drives the particle";
    EXPECT_EQ(player.scene.animGroups[0].elements[0].objectIndex, 0u);
}

TEST(RouteFiles, AMissingRouteFileLeavesZeros)
{
    ScratchDir dir;
    TestPlayer player;
    player.load.sceneDirectory = dir.path();
    LoadAndBuild(player, RouteFileScene({"missing.rte"}, 3, 1, {5, 5, 5}));
    kubParticle* particle = ParticleIn(player, 1);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->particle.routes[0].loaded, 1u);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_TRUE(VectorNear(particle->particle.routes[0].points[k], {0, 0, 0}));
    EXPECT_EQ(player.LoadRTE(dir.path() + "missing.rte"), KUB_FAILED);
}

// A remote scene's route files come through the download chain: it marks the next unmarked entry, fetches its file
// and hands the local copy to LoadRTE, which fills the entry marked last.
TEST(RouteFiles, ARemoteSceneFillsItsEntriesAsTheDownloadsArrive)
{
    ScratchDir dir;
    const std::string one = "0 1 1 1\n", two = "0 2 2 2\n", three = "0 3 3 3\n";
    const std::string copies[3] = {dir.Write("dl1", Bytes(one.begin(), one.end())),
                                   dir.Write("dl2", Bytes(two.begin(), two.end())),
                                   dir.Write("dl3", Bytes(three.begin(), three.end()))};
    TestPlayer player;
    player.load.sceneDirectory = "http://example.com/scenes/";
    player.load.localLoad = 0;
    EXPECT_EQ(player.LoadRTE(copies[0]), KUB_FAILED) << "no particle yet";
    LoadAndBuild(player, RouteFileScene({"r/a.rte", "r/b.rte"}, 1, 1, {0, 0, 0}));
    LoadAndBuild(player, RouteFileScene({"r/c.rte"}, 1, 10, {0, 0, 0}), false);
    kubParticle* first = ParticleIn(player, 1);
    kubParticle* second = ParticleIn(player, 3);
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->particle.routes[1].file, "http://example.com/scenes/r/b.rte");
    EXPECT_EQ(first->particle.routes[0].loaded, 0u) << "nothing is read from a remote scene at once";

    EXPECT_EQ(player.LoadRTE(copies[0]), KUB_FAILED) << "no entry marked yet";
    RouteEntry* order[3] = {&first->particle.routes[0], &first->particle.routes[1], &second->particle.routes[0]};
    for (int i = 0; i < 3; ++i) {
        order[i]->loaded = 1; // the chain takes the entry in hand
        EXPECT_EQ(player.LoadRTE(copies[i]), KUB_OK) << "download " << i;
    }
    EXPECT_TRUE(VectorNear(first->particle.routes[0].points[0], {1, 1, 1}));
    EXPECT_TRUE(VectorNear(first->particle.routes[1].points[0], {2, 2, 2}));
    EXPECT_TRUE(VectorNear(second->particle.routes[0].points[0], {30, 30, 30})) << "with its own particle's scale";
    EXPECT_EQ(player.LoadRTE(copies[0]), KUB_OK) << "all marked: the last entry takes it";
    EXPECT_TRUE(VectorNear(second->particle.routes[0].points[0], {10, 10, 10}));
}

TEST(RouteFiles, NamesNeverLeadALoadOutsideTheScenesPlace)
{
    const struct {
        const char* name;
        const char* directory;
        uint8_t localLoad;
        std::string route;
        bool fetchedLater; // left unmarked for the download chain
        const char* file;
    } cases[] = {
        {"a remote scene's absolute name stays on its server", "http://example.com/s/", 0, "/etc/passwd", true,
         "http://example.com/s/etc/passwd"},
        {"a remote scene cannot climb off its server", "http://example.com/s/", 0, "../../../../etc/passwd", true,
         "http://example.com/etc/passwd"},
        {"a local scene does not fetch a URL", "/no/such/dir/", 1, "http://example.com/a.rte", false,
         "/no/such/dir/http://example.com/a.rte"},
        {"a path too long for the entry is not cut", "/no/such/dir/", 0, std::string(300, 'x'), false, ""},
        {"a route without a name", "/no/such/dir/", 0, "", false, ""},
    };
    for (const auto& c : cases) {
        TestPlayer player;
        player.load.sceneDirectory = c.directory;
        player.load.localLoad = c.localLoad;
        LoadAndBuild(player, RouteFileScene({c.route}, 2, 1, {0, 0, 0}));
        kubParticle* particle = ParticleIn(player, 1);
        ASSERT_NE(particle, nullptr) << c.name;
        const RouteEntry& entry = particle->particle.routes[0];
        EXPECT_EQ(entry.loaded, c.fetchedLater ? 0u : 1u) << c.name;
        EXPECT_STREQ(entry.file, c.file) << c.name;
        EXPECT_TRUE(VectorNear(entry.points[1], {0, 0, 0})) << c.name;
    }
}
