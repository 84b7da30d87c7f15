// The JSON-form room through its builder: the walls' slots, names, parts, segments and openings, the loaded-file
// entry and light maps, and the rooms refused whole (with the error event) or dropped (texts that are no JSON).

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "JsonRoomRig.h"

namespace
{

using namespace jsonroom;

RoomTexts WallsOnly(const std::string& walls, const std::string& points = kRectanglePoints)
{
    return {walls, points, "", ""};
}

// The splash image is asked for once the scene has been emptied.
bool SplashAfterReset(const FakeThreeDLib& renderer)
{
    const std::vector<std::string>& calls = renderer.calls;
    const auto reset = std::find(calls.begin(), calls.end(), "reset()");
    return reset != calls.end() &&
           std::any_of(reset, calls.end(), [](const std::string& c) { return c.rfind("splash(", 0) == 0; });
}

const char* const kWallSuffixes[10] = {"_R", "_R_b", "_L", "_L_b", "_F", "_F_b", "_C", "_C_b", "_T", "_B"};

} // namespace

TEST(JsonRoom, WallsTakeTheFirstSlotsWithTheirNamesPartsAndSegments)
{
    RoomRig rig;
    rig.Build(WallsOnly(WallsAround(4)));
    ASSERT_EQ(rig.Built(), 1);
    EXPECT_TRUE(rig.Errors().empty());
    const float lengths[4] = {400, 300, 400, 300};
    ASSERT_EQ(rig.player.plan.planSegments.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("wall " + std::to_string(i));
        kubModel& wall = rig.Model(i);
        EXPECT_EQ(wall.roomKind, RoomKindWall);
        EXPECT_EQ(rig.Name(i), "nw" + std::to_string(i));
        EXPECT_EQ(wall.height, 240);
        EXPECT_EQ(wall.thickness, 10);
        ASSERT_EQ(wall.attributeCount, 10u);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(RoomRig::PartName(wall.attributes[k]), "w" + std::to_string(i) + kWallSuffixes[k]);
            EXPECT_EQ(wall.attributes[k].power, 100u) << k;
        }
        const kubSegment& s = rig.player.plan.planSegments[i];
        EXPECT_EQ(s.start, i);
        EXPECT_EQ(s.control1, i);
        EXPECT_EQ(s.control2, (i + 1) % 4);
        EXPECT_EQ(s.end, (i + 1) % 4);
        EXPECT_FLOAT_EQ(s.length, lengths[i]);
        EXPECT_EQ(s.thickness, 10);
    }
    // The corners of the rectangle are mitred: every wall end meets its neighbour at a right angle, on one side
    // inside the room and on the other outside it.
    for (int i = 0; i < 4; ++i) {
        const kubSegment& s = rig.player.plan.planSegments[i];
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_TRUE(std::fabs(s.builderValues[slot] - 90) < 0.01f || std::fabs(s.builderValues[slot] - 270) < 0.01f)
                << "wall " << i << " corner " << slot << ": " << s.builderValues[slot];
        EXPECT_NE(s.facePositions[0], 0.0f) << "wall " << i << " ends square";
    }
    // Plan points have their y negated.
    EXPECT_EQ(rig.player.plan.planPoints2[2].x, 400);
    EXPECT_EQ(rig.player.plan.planPoints2[2].y, -300);

    const KUBDATA& entry = rig.player.scene.files[0];
    EXPECT_EQ(entry.kind, 4);
    EXPECT_EQ(entry.firstObject, 0);
    EXPECT_EQ(entry.objectCount, 4 + 6);
    EXPECT_EQ(entry.packageName, "http://example.test/rooms/room.zup");
    EXPECT_EQ(rig.player.load.sceneDirectory, "http://example.test/rooms/");
    EXPECT_EQ(rig.player.load.baseDirectory, "http://example.test/rooms/");
    EXPECT_TRUE(rig.TextsEmpty()) << "the room lives on as models only";
}

TEST(JsonRoom, LightMapsAreRegisteredBesideThePackageEvenForAnEmptyRoom)
{
    RoomRig rig;
    rig.Build({"null", "[]", "", ""});
    EXPECT_EQ(rig.Built(), 1);
    for (const char* name : {"wall00.jpg", "wall01.jpg", "wall02.jpg", "wall03.jpg", "floor00.jpg", "ceiling00.jpg"}) {
        const Texture* map = rig.player.textures.FindTitle(name, false);
        ASSERT_NE(map, nullptr) << name;
        EXPECT_EQ(map->title, std::string("http://example.test/rooms/") + name);
        EXPECT_EQ(map->type, Texture::LightMap) << name;
        EXPECT_FALSE(map->loaded) << "a remote room's light maps wait for the package";
    }
}

// A room without a package is a room whose package never comes: its textures and light maps are named in its
// document's folder, where the load chain fetches them one by one, and later additions resolve there too.
TEST(JsonRoom, WithoutAPackageTexturesAndLightMapsLieBesideTheDocument)
{
    struct Case {
        const char* label;
        std::string documentBase, baseDirectory, folder;
    };
    const Case cases[] = {
        {"the document's folder", "http://example.test/page/", "http://example.test/docs/",
         "http://example.test/docs/"},
        {"no document yet: the page's folder", "http://example.test/page/index.html", "",
         "http://example.test/page/"},
    };
    for (const Case& c : cases) {
        RoomRig rig;
        rig.player.SetDocumentBase(c.documentBase.c_str());
        rig.player.load.baseDirectory = c.baseDirectory;
        rig.Build({"[" + Wall("w", 0, 1, "", R"({"r":{"tex":"paper.jpg"},"l":{"tex":"http://cdn.test/oak.jpg"}})") +
                       "]",
                   kRectanglePoints, R"([{"name":"floor","pts":[0,1,2,3],"tex":"oak.jpg"}])", ""},
                  "");
        ASSERT_EQ(rig.Built(), 1) << c.label;
        EXPECT_EQ(rig.player.load.sceneDirectory, c.folder) << c.label;
        EXPECT_EQ(rig.player.load.baseDirectory, c.folder) << c.label;
        EXPECT_EQ(rig.player.scene.files[0].packageName, "") << c.label;
        const kubAttribute* wall = rig.Model(0).attributes.get();
        ASSERT_NE(wall[0].textures[Texture::Base], nullptr) << c.label;
        EXPECT_EQ(wall[0].textures[Texture::Base]->title, c.folder + "paper.jpg") << c.label;
        EXPECT_EQ(wall[2].textures[Texture::Base]->title, "http://cdn.test/oak.jpg") << c.label;
        EXPECT_EQ(wall[4].textures[Texture::Base]->title, c.folder + "wall_00.jpg") << c.label;
        ASSERT_NE(rig.Model(1).attributes[0].textures[Texture::Base], nullptr) << c.label;
        EXPECT_EQ(rig.Model(1).attributes[0].textures[Texture::Base]->title, c.folder + "oak.jpg") << c.label;
        for (const char* name : {"wall00.jpg", "floor00.jpg", "ceiling00.jpg"}) {
            const Texture* map = rig.player.textures.FindTitle(name, false);
            ASSERT_NE(map, nullptr) << c.label << " " << name;
            EXPECT_EQ(map->title, c.folder + name) << c.label;
        }
    }
}

TEST(JsonRoom, NamesAreCutToTheirFieldsAtACharacterBoundary)
{
    struct Case {
        const char* label;
        std::string name, kept;
    };
    const Case cases[] = {
        {"ascii", "Wall_kitchen1", "Wall_kitche"},
        {"fits", "Wall_kitche", "Wall_kitche"},
        {"utf-8 character across the cut", "abcdefghij\xC3\xA9xyz", "abcdefghij"},
        {"utf-8 character before the cut", "abcdefghi\xC3\xA9xyz", "abcdefghi\xC3\xA9"},
        {"shift-jis character across the cut", "abcdefghij\x82\xA0xyz", "abcdefghij"},
        {"shift-jis character before the cut", "abcdefghi\x82\xA0xyz", "abcdefghi\x82\xA0"},
    };
    for (const Case& c : cases) {
        RoomRig rig;
        rig.Build(WallsOnly("[" + Wall(c.name, 0, 1) + "]"));
        ASSERT_EQ(rig.Built(), 1) << c.label;
        EXPECT_EQ(rig.Name(0), "n" + c.kept) << c.label;
        EXPECT_EQ(RoomRig::PartName(rig.Model(0).attributes[1]), c.kept + "_R_b") << c.label;
        EXPECT_EQ(rig.Model(0).attributes[1].label, c.kept + "_R_b") << c.label;
    }
}

TEST(JsonRoom, SideKeysSetTexturesMetadataSequencesAndBaseHeights)
{
    const std::string attr =
        R"({"r":{"tex":"brick.jpg:walls.zup","meta":"red","seq":2.7,"btex":"blank.gif","bheight":12,"bseq":1},)"
        R"("l":{"spc":"shine.jpg","bmeta":"strip"},"t":{"tex":"top.jpg"},"c":{"bheight":"high"}})";
    RoomRig rig;
    rig.Build(WallsOnly("[" + Wall("w", 0, 1, "", attr) + "]"));
    ASSERT_EQ(rig.Built(), 1);
    const kubModel& wall = rig.Model(0);
    const kubAttribute* parts = wall.attributes.get();
    const std::string dir = "http://example.test/rooms/";

    ASSERT_NE(parts[0].textures[Texture::Base], nullptr);
    EXPECT_EQ(parts[0].textures[Texture::Base]->title, dir + "brick.jpg");
    EXPECT_EQ(parts[0].textures[Texture::Base]->packagePath, dir + "walls.zup");
    EXPECT_EQ(parts[0].metadata, "red");
    EXPECT_EQ(parts[0].sequence, 2);
    EXPECT_FLOAT_EQ(parts[1].colour[3], 0.99f) << "blank.gif lets the strip be seen through";
    EXPECT_EQ(parts[1].sequence, 1);
    EXPECT_EQ(parts[2].textures[Texture::Base], nullptr) << "the long faces get no default texture";
    EXPECT_EQ(parts[2].textures[Texture::Specular]->title, dir + "shine.jpg");
    EXPECT_EQ(parts[2].sequence, -1);
    EXPECT_EQ(parts[3].metadata, "strip");
    EXPECT_EQ(wall.baseHeights[kubModel::BaseR], 12);
    EXPECT_EQ(wall.baseHeights[kubModel::BaseC], 0) << "a bheight of another type reads as absent";

    // End faces, top and bottom fall back to the plain wall texture and no specular map.
    for (int k = 4; k < 10; ++k) {
        const std::string base = k == 8 ? "top.jpg" : "wall_00.jpg";
        ASSERT_NE(parts[k].textures[Texture::Base], nullptr) << k;
        EXPECT_EQ(parts[k].textures[Texture::Base]->title, dir + base) << k;
        EXPECT_EQ(parts[k].textures[Texture::Specular]->title, dir + "nospec.jpg") << k;
        EXPECT_EQ(parts[k].metadata, "") << k;
    }
}

TEST(JsonRoom, OpeningsAreCopiedAsTheyAreGiven)
{
    struct Case {
        const char* label;
        std::string extra;
        std::vector<float> holes; // left, top, right, bottom per opening
    };
    const Case cases[] = {
        {"a door and a window", R"("voids":[[50,200,130,0],[200,180,300,90]])", {50, 200, 130, 0, 200, 180, 300, 90}},
        {"no voids", "", {}},
        {"an empty list", R"("voids":[])", {}},
        {"null", R"("voids":null)", {}},
        {"another type", R"("voids":"door")", {}},
    };
    for (const Case& c : cases) {
        RoomRig rig;
        rig.Build(WallsOnly("[" + Wall("w", 0, 1, c.extra) + "]"));
        ASSERT_EQ(rig.Built(), 1) << c.label;
        const kubModel& wall = rig.Model(0);
        std::vector<float> got;
        for (uint32_t i = 0; i < wall.voidCount; ++i)
            got.insert(got.end(), {wall.voids[i].left, wall.voids[i].top, wall.voids[i].right, wall.voids[i].bottom});
        EXPECT_EQ(got, c.holes) << c.label;
    }
}

TEST(JsonRoom, PointIndexesAreTruncatedTowardZero)
{
    RoomRig rig;
    rig.Build(WallsOnly(R"([{"name":"w","pts":[2.9,0],"height":1,"thick":1,"attr":{"r":{},"l":{}}}])"));
    ASSERT_EQ(rig.Built(), 1);
    const kubSegment& s = rig.player.plan.planSegments[0];
    EXPECT_EQ(s.start, 2);
    EXPECT_EQ(s.end, 0);
    EXPECT_FLOAT_EQ(s.length, 500);
}

TEST(JsonRoom, RoomsThatCannotBeBuiltAreRefusedWholeWithTheErrorEvent)
{
    const std::string ok = Wall("w", 0, 1);
    std::string manyVoids = R"("voids":[)";
    for (int i = 0; i < 257; ++i)
        manyVoids += std::string(i ? "," : "") + "[1,2,3,0]";
    manyVoids += "]";
    std::string bigOutline = "[";
    for (int i = 0; i < 1025; ++i)
        bigOutline += std::string(i ? "," : "") + std::to_string(i % 4);
    bigOutline += "]";

    struct Case {
        const char* label;
        RoomTexts texts;
    };
    const Case cases[] = {
        {"walls2 an object", WallsOnly("{}")},
        {"points2 a number", WallsOnly("[]", "7")},
        {"a point of one number", WallsOnly("[]", "[[0,0],[1]]")},
        {"a point of text", WallsOnly("[]", R"([[0,0],["1",2]])")},
        {"a wall that is no object", WallsOnly("[[0,1]]")},
        {"pts past the points", WallsOnly("[" + Wall("w", 0, 4) + "]")},
        {"a negative pts", WallsOnly("[" + Wall("w", -1, 1) + "]")},
        {"pts of one index", WallsOnly(R"([{"name":"w","pts":[0],"height":1,"thick":1,"attr":{"r":{},"l":{}}}])")},
        {"no name", WallsOnly(R"([{"pts":[0,1],"height":1,"thick":1,"attr":{"r":{},"l":{}}}])")},
        {"a name of another type",
         WallsOnly(R"([{"name":5,"pts":[0,1],"height":1,"thick":1,"attr":{"r":{},"l":{}}}])")},
        {"no height", WallsOnly(R"([{"name":"w","pts":[0,1],"thick":1,"attr":{"r":{},"l":{}}}])")},
        {"thick as text", WallsOnly(R"([{"name":"w","pts":[0,1],"height":1,"thick":"1","attr":{"r":{},"l":{}}}])")},
        {"no attr", WallsOnly(R"([{"name":"w","pts":[0,1],"height":1,"thick":1}])")},
        {"attr without l", WallsOnly("[" + Wall("w", 0, 1, "", R"({"r":{}})") + "]")},
        {"side r of another type", WallsOnly("[" + Wall("w", 0, 1, "", R"({"r":[],"l":{}})") + "]")},
        {"too many voids", WallsOnly("[" + Wall("w", 0, 1, manyVoids) + "]")},
        {"a void of three numbers", WallsOnly("[" + Wall("w", 0, 1, R"("voids":[[1,2,3]])") + "]")},
        {"floors2 a number", {"[" + ok + "]", kRectanglePoints, "5", ""}},
        {"a floor of two points", {"[" + ok + "]", kRectanglePoints, R"([{"pts":[0,1]}])", ""}},
        {"a floor past the points", {"[" + ok + "]", kRectanglePoints, R"([{"pts":[0,1,9]}])", ""}},
        {"a floor without pts", {"[" + ok + "]", kRectanglePoints, R"([{"name":"f"}])", ""}},
        {"a floor of too many points", {"[" + ok + "]", kRectanglePoints, R"([{"pts":)" + bigOutline + "}]", ""}},
        {"a clockwise floor", {"[" + ok + "]", kRectanglePoints, R"([{"pts":[0,3,2,1]}])", ""}},
        {"a clockwise ceiling", {"[" + ok + "]", kRectanglePoints, "", R"([{"pts":[0,3,2,1]}])"}},
        {"a clockwise triangle", {"[" + ok + "]", kRectanglePoints, R"([{"pts":[0,2,1]}])", ""}},
        {"a floor of no area", {"[" + ok + "]", "[[0,0],[1,0],[2,0]]", R"([{"pts":[0,1,2]}])", ""}},
    };
    for (const Case& c : cases) {
        RoomRig rig;
        rig.Build(c.texts);
        EXPECT_EQ(rig.Errors(), std::vector<std::string>{"Fire_OnErrorLoadingData(256)"}) << c.label;
        EXPECT_EQ(rig.Built(), 0) << c.label;
        EXPECT_EQ(rig.player.objects.Size(), 0u) << c.label << ": nothing is built";
        EXPECT_TRUE(rig.player.plan.planSegments.empty()) << c.label;
        EXPECT_TRUE(rig.TextsEmpty()) << c.label;
        EXPECT_TRUE(rig.player.scene.onLoadPending) << c.label << ": the load event still follows";
        EXPECT_TRUE(rig.player.scene.sceneLoaded) << c.label;
        EXPECT_TRUE(SplashAfterReset(*rig.renderer)) << c.label;
    }
}

TEST(JsonRoom, TextsThatAreNoJsonAreDroppedWithoutAnEvent)
{
    struct Case {
        const char* label;
        RoomTexts texts;
    };
    const Case cases[] = {
        {"empty walls2", WallsOnly("")},
        {"empty points2", WallsOnly("[]", "")},
        {"walls2 cut short", WallsOnly("[" + Wall("w", 0, 1))},
        {"floors2 cut short", {"[]", kRectanglePoints, "[{", ""}},
        {"ceilings2 cut short", {"[]", kRectanglePoints, "", "[1,"}},
    };
    for (const Case& c : cases) {
        RoomRig rig;
        rig.Build(c.texts);
        EXPECT_TRUE(rig.player.calls.empty()) << c.label;
        EXPECT_TRUE(rig.TextsEmpty()) << c.label;
        EXPECT_FALSE(rig.player.scene.onLoadPending) << c.label;
        EXPECT_TRUE(rig.renderer->calls.empty()) << c.label;
    }
}

TEST(JsonRoom, EveryPrefixOfARoomTextFailsCleanlyAndTheWholeOneBuilds)
{
    const std::string walls = "[" + Wall("w", 0, 1, R"("voids":[[1,2,3,0]])") + "," + Wall("v", 1, 2) + "]";
    for (std::size_t n = 0; n < walls.size(); ++n) {
        RoomRig rig;
        rig.Build(WallsOnly(walls.substr(0, n)));
        ASSERT_EQ(rig.Built(), 0) << n;
    }
    RoomRig rig;
    rig.Build(WallsOnly(walls));
    EXPECT_EQ(rig.Built(), 1);
}

TEST(JsonRoom, ASecondTryBuildsTheRoomAgainWithThinWalls)
{
    RoomRig rig;
    rig.player.objects.ReAllocate(3); // what a first try left behind
    kubModel* left = rig.player.objects.AddModel(0, 0);
    rig.player.edit.selected = left; // a selection and a pick of the first try must not outlive its objects
    rig.player.edit.pick.object = left;
    rig.player.room.room2Walls = WallsAround(4);
    rig.player.room.room2Points = kRectanglePoints;
    rig.player.room.roomPackage = "http://example.test/rooms/room.zup";
    rig.player.RetryCreateMadori2();
    ASSERT_EQ(rig.Built(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rig.Model(i).thickness, 0.1f) << i;
        EXPECT_EQ(rig.Name(i), "nw" + std::to_string(i)) << i << ": the walls take the first slots again";
    }
    EXPECT_EQ(rig.player.edit.selected, nullptr);
    EXPECT_EQ(rig.player.edit.pick.object, nullptr);

    RoomRig unparsed;
    unparsed.player.room.room2Walls = "[";
    unparsed.player.RetryCreateMadori2();
    EXPECT_TRUE(unparsed.player.calls.empty());
}
