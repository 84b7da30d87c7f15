// The string-form room: four comma-separated texts built into one room model (walls, base strips, floors and a
// ceiling), damaged descriptions refused whole with code 256, and the page's request that keeps a description for
// the next tick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "JsonRoomRig.h"
#include "PathUtil.h"
#include "TextureManager.h"

namespace
{

constexpr int kRoomSlot = 6;

// A room of 400 by 300 user units: four straight walls, one floor, the ceiling.
struct StringTexts {
    std::string points = "0,0,400,0,400,300,0,300";
    std::string walls = "0,0,1,1,1,1,2,2,2,2,3,3,3,3,0,0";
    std::string floors = "0,1,2,3,0";
    std::string attrs = "w0,paper.jpg,,skirting.jpg,8,w1,paper.jpg,,skirting.jpg,8,w2,paper.jpg,,skirting.jpg,8,"
                        "w3,paper.jpg,,skirting.jpg,8,fl,oak.jpg,,0,90,cl,plaster.jpg,,0,0";
};

// The same room with its first wall bowed out through two control points below the plan (points 4 and 5).
StringTexts CurvedRoom()
{
    StringTexts t;
    t.points += ",100,-80,300,-80";
    t.walls = "0,4,5,1,1,1,2,2,2,2,3,3,3,3,0,0";
    t.floors = "0,4,5,1,2,3,0";
    return t;
}

class StringRoomRig : public jsonroom::RoomRig
{
public:
    void BuildString(const StringTexts& t, float height = 240)
    {
        player.room.roomPoints = t.points;
        player.room.roomWalls = t.walls;
        player.room.roomFloors = t.floors;
        player.room.roomAttrs = t.attrs;
        player.room.roomHeight = height;
        player.room.roomPackage = "http://example.test/rooms/room.zup";
        player.CreateMadori();
    }
    kubModel& Room() { return Model(kRoomSlot); }
    bool StringTextsEmpty() const
    {
        return player.room.roomPoints.empty() && player.room.roomWalls.empty() && player.room.roomFloors.empty() &&
               player.room.roomAttrs.empty() && player.room.roomPackage.empty();
    }
};

uint32_t Corners(const kubAttribute& part)
{
    return part.displayList ? part.displayList->cornerCount : 0;
}

TEST(StringRoom, ASquareRoomIsOneModelOfWallsStripsFloorAndCeiling)
{
    StringRoomRig rig;
    rig.BuildString(StringTexts());
    ASSERT_EQ(rig.Built(), 1);
    EXPECT_TRUE(rig.Errors().empty());
    kubModel& room = rig.Room();
    EXPECT_EQ(room.roomKind, uint32_t(RoomKindMadori));
    EXPECT_EQ(room.pickable, 0u);
    EXPECT_EQ(room.attributeCount, 10u); // 4 walls, floor, ceiling, 4 strips
    EXPECT_EQ(room.vertexCount, 24u);
    EXPECT_EQ(room.pointCount, 4u);
    EXPECT_EQ(room.segmentCount, 4u);
    EXPECT_EQ(room.floorListCount, 5u);
    for (uint32_t k = 0; k < room.attributeCount; ++k)
        EXPECT_EQ(Corners(room.attributes[k]), 6u) << "part " << k;
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[0]), "w0");
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[4]), "fl");
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[5]), "cl");
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[6]), "w0_b");
    EXPECT_FLOAT_EQ(room.attributes[6].textureAngle, 8.0f); // the strip's height

    // Plan point (x, z) stands at (x, h, -z) times the unit scale; the ceiling copy of the outline follows the floor's.
    const float k = rig.player.scene.unitScale;
    EXPECT_FLOAT_EQ(room.vertices[2].x, 400 * k);
    EXPECT_FLOAT_EQ(room.vertices[2].z, -300 * k);
    EXPECT_FLOAT_EQ(room.vertices[4 + 2].y, 240 * k);
    // The strip's foot at the first corner lies a tenth of a unit inside both walls it joins.
    EXPECT_NEAR(room.vertices[8].x, 0.1f * k, 1e-4f);
    EXPECT_NEAR(room.vertices[8].z, -0.1f * k, 1e-4f);

    const KUBDATA& entry = rig.player.scene.files[0];
    EXPECT_EQ(entry.kind, 2);
    EXPECT_EQ(entry.objectCount, 7);
    EXPECT_EQ(entry.rootObject, kRoomSlot);
    EXPECT_TRUE(rig.StringTextsEmpty());
    EXPECT_FLOAT_EQ(rig.player.room.roomHeight, 240.0f);
}

TEST(StringRoom, ACurvedWallIsDividedAndTheOutlineClosesOnVertexZero)
{
    StringRoomRig rig;
    rig.BuildString(CurvedRoom());
    ASSERT_EQ(rig.Built(), 1) << ::testing::PrintToString(rig.Errors());
    kubModel& room = rig.Room();
    const kubSegment& bowed = room.segments[0];
    ASSERT_GT(bowed.divisions, 1);
    const uint32_t N = static_cast<uint32_t>(bowed.divisions + 3);
    EXPECT_EQ(room.vertexCount, 4 * N + 2 * 4);
    EXPECT_EQ(Corners(room.attributes[0]), 6u * uint32_t(bowed.divisions));
    EXPECT_EQ(room.attributes[0].planar, 0u);
    EXPECT_EQ(Corners(room.attributes[4]), 3 * (N - 2)); // the floor follows the curve
    EXPECT_EQ(Corners(room.attributes[5]), 3 * (N - 2));
    // The curve reaches below the chord, and every corner of every part names a vertex that exists.
    EXPECT_GT(room.boxMax.z, 30 * rig.player.scene.unitScale);
    for (uint32_t p = 0; p < room.attributeCount; ++p)
        for (uint32_t c = 0; c < Corners(room.attributes[p]); ++c)
            ASSERT_LT(room.attributes[p].displayList->corners[c].vertex, room.vertexCount) << "part " << p;
    const INDEX* last = room.attributes[3].displayList->corners.get();
    EXPECT_EQ(last[2].vertex, 0u);
    EXPECT_EQ(last[1].vertex, N);
    EXPECT_GT(bowed.length, 400.0f);
}

TEST(StringRoom, DamagedDescriptionsTakeTheFailurePathAndBuildNothing)
{
    struct Case {
        const char* name;
        void (*change)(StringTexts&);
    };
    const Case cases[] = {
        {"odd point count", [](StringTexts& t) { t.points += ",5"; }},
        {"point that is no number", [](StringTexts& t) { t.points = "0,0,400,0,400,nan,0,300"; }},
        {"walls not in fours", [](StringTexts& t) { t.walls += ",1"; }},
        {"wall point out of range", [](StringTexts& t) { t.walls = "0,0,1,1,1,1,2,2,2,2,9,9,9,9,0,0"; }},
        {"negative wall point", [](StringTexts& t) { t.walls = "0,0,1,1,1,1,2,2,2,2,3,3,3,-1,0,0"; }},
        {"walls not one chain", [](StringTexts& t) { t.walls = "0,0,1,1,1,1,2,2,3,3,0,0"; }},
        {"two walls", [](StringTexts& t) { t.walls = "0,0,1,1,1,1,0,0"; }},
        {"attrs not in fives", [](StringTexts& t) { t.attrs += ",x"; }},
        {"no ceiling record", [](StringTexts& t) { t.attrs = "w0,a,,b,8,w1,a,,b,8,w2,a,,b,8,w3,a,,b,8"; }},
        {"base height that is no number", [](StringTexts& t) { t.attrs.replace(t.attrs.find(",8,"), 3, ",inf,"); }},
        {"floor loop not closed", [](StringTexts& t) { t.floors = "0,1,2,3"; }},
        {"floor point out of range", [](StringTexts& t) { t.floors = "0,1,7,3,0"; }},
        {"floor loop of two corners", [](StringTexts& t) { t.floors = "0,1,0"; }},
        {"floor loop missing for a record", [](StringTexts& t) { t.attrs.insert(t.attrs.rfind("cl,"), "f2,a,,0,0,"); }},
        {"ceiling the wrong way round", [](StringTexts& t) { t.points = "0,0,0,300,400,300,400,0"; }},
        {"no texts",
         [](StringTexts& t) {
             t = {"", "", "", ""};
         }},
    };
    for (const Case& c : cases) {
        StringRoomRig rig;
        StringTexts t;
        c.change(t);
        rig.BuildString(t);
        EXPECT_EQ(rig.Built(), 0) << c.name;
        EXPECT_EQ(rig.Errors(), std::vector<std::string>{"Fire_OnErrorLoadingData(256)"}) << c.name;
        EXPECT_EQ(rig.player.objects.FindByIndex(kRoomSlot), nullptr) << c.name;
        EXPECT_TRUE(rig.player.scene.onLoadPending) << c.name;
        EXPECT_TRUE(rig.StringTextsEmpty()) << c.name;
    }
}

TEST(StringRoom, AFloorAlongACurveListsBothItsControlPoints)
{
    StringRoomRig rig;
    StringTexts t = CurvedRoom();
    t.floors = "0,4,1,2,3,0"; // the bowed wall's second control point left out
    rig.BuildString(t);
    EXPECT_EQ(rig.Errors(), std::vector<std::string>{"Fire_OnErrorLoadingData(256)"});

    // Without either, the floor cuts straight across the bow.
    StringRoomRig chord;
    t.floors = "0,1,2,3,0";
    chord.BuildString(t);
    ASSERT_EQ(chord.Built(), 1);
    EXPECT_EQ(Corners(chord.Room().attributes[4]), 6u);
}

TEST(StringRoom, LongNamesAreCutAtCharacterBoundariesToTheirFields)
{
    StringRoomRig rig;
    StringTexts t;
    const std::string wide = "\xE5\xA3\x81\xE5\xA3\x81\xE5\xA3\x81\xE5\xA3\x81\xE5\xA3\x81"; // five 3-byte characters
    t.attrs = "abcdefghijklmnopqrst,a,,b,8," + wide +
              ",a,,b,8,w2,a,,b,8,w3,a,,b,8,"
              "floorfloorfloorfloor,oak.jpg,,0,0,cl,p.jpg,,0,0";
    rig.BuildString(t);
    ASSERT_EQ(rig.Built(), 1);
    kubModel& room = rig.Room();
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[0]), "abcdefghijklm");
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[6]), "abcdefghijklm_b");
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[1]), wide.substr(0, 12));
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[7]), wide.substr(0, 12) + "_b");
    EXPECT_EQ(jsonroom::RoomRig::PartName(room.attributes[4]), "floorfloorfloor");
}

TEST(StringRoom, TextureTextsGiveTexturesMetadataSequenceAndFloorSettings)
{
    StringRoomRig rig;
    StringTexts t;
    t.attrs = "w0,a.jpg:pk.zup:m1:m2:m3:7,,b.jpg,8,w1,a.jpg:pk.zup:m1,,b.jpg,8,w2,blank.gif,,b.jpg,8,"
              "w3,a.jpg:pk.zup::m2,,b.jpg,8,fl,oak.jpg,s.jpg,30,90,cl,p.jpg,,77,45";
    rig.BuildString(t);
    ASSERT_EQ(rig.Built(), 1);
    kubModel& room = rig.Room();
    EXPECT_EQ(room.attributes[0].metadata, "m1:m2:m3");
    EXPECT_EQ(room.attributes[0].sequence, 7);
    EXPECT_EQ(room.attributes[1].metadata, ""); // three pieces carry no metadata
    EXPECT_EQ(room.attributes[3].metadata, ":m2");
    EXPECT_FLOAT_EQ(room.attributes[2].colour[3], 0.99f);
    ASSERT_NE(room.attributes[0].textures[Texture::Base], nullptr);
    EXPECT_EQ(room.attributes[0].textures[Texture::Base]->packagePath, "http://example.test/rooms/pk.zup");
    EXPECT_EQ(room.attributes[0].wallPart, 1u);
    EXPECT_EQ(room.attributes[0].power, 100u);

    const kubAttribute& floor = room.attributes[4];
    EXPECT_FLOAT_EQ(floor.reflection, 0.3f);
    EXPECT_EQ(floor.mirror, 1u);
    EXPECT_EQ(floor.reflectionType, 3u);
    EXPECT_EQ(floor.floorPart, 1u);
    EXPECT_NEAR(floor.textureAngle, M_PI / 2, 1e-6);
    EXPECT_NE(floor.textures[Texture::Specular], nullptr);
    // The ceiling's last two fields are not read.
    EXPECT_EQ(room.attributes[5].mirror, 0u);
    EXPECT_FLOAT_EQ(room.attributes[5].textureAngle, 0.0f);
    EXPECT_EQ(room.attributes[5].power, 100u);
}

TEST(StringRoom, LightMapsFollowTheCornersAndThePartKind)
{
    StringRoomRig rig;
    // Wall 1 and wall 2 run on in a straight line through point 2.
    StringTexts t;
    t.points = "0,0,400,0,400,150,400,300,0,300";
    t.walls = "0,0,1,1,1,1,2,2,2,2,3,3,3,3,4,4,4,4,0,0";
    t.floors = "0,1,2,3,4,0";
    t.attrs = "w0,a,,b,8,w1,a,,b,8,w2,a,,b,8,w3,a,,b,8,w4,a,,b,8,fl,a,,0,0,cl,a,,0,0";
    rig.BuildString(t);
    ASSERT_EQ(rig.Built(), 1);
    const auto title = [&](int part) {
        const Texture* map = rig.Room().attributes[part].textures[kubAttribute::TextureLightMap];
        return map ? GetFileNameString(map->title) : std::string("none");
    };
    EXPECT_EQ(title(0), "wall00.jpg");
    EXPECT_EQ(title(1), "wall01.jpg"); // straight at its end
    EXPECT_EQ(title(2), "wall02.jpg"); // straight at its start
    EXPECT_EQ(title(7 + 1), "wall01.jpg");
    EXPECT_EQ(title(5), "floor00.jpg");
    EXPECT_EQ(title(6), "ceiling00.jpg");
}

TEST(StringRoom, EveryFloorLoopGetsItsOwnPart)
{
    StringRoomRig rig;
    // Two rooms side by side under one ceiling, split by the line from point 1 to point 4.
    StringTexts t;
    t.points = "0,0,200,0,400,0,400,300,200,300,0,300";
    t.walls = "0,0,1,1,1,1,2,2,2,2,3,3,3,3,4,4,4,4,5,5,5,5,0,0";
    t.floors = "0,1,4,5,0,1,2,3,4,1";
    t.attrs = "a,x,,y,8,b,x,,y,8,c,x,,y,8,d,x,,y,8,e,x,,y,8,f,x,,y,8,left,o,,0,0,right,o,,0,0,cl,p,,0,0";
    rig.BuildString(t);
    ASSERT_EQ(rig.Built(), 1) << ::testing::PrintToString(rig.Errors());
    kubModel& room = rig.Room();
    EXPECT_EQ(room.attributeCount, 9u + 6u);
    EXPECT_EQ(Corners(room.attributes[6]), 6u);
    EXPECT_EQ(Corners(room.attributes[7]), 6u);
    EXPECT_EQ(Corners(room.attributes[8]), 12u);
}

TEST(StringRoom, TheRoomCameraStandsWhereTheDescriptionPutsIt)
{
    StringRoomRig rig;
    rig.player.room.roomCameraPos = {200, 140, 150};
    rig.player.room.roomCameraRot = 30;
    rig.BuildString(StringTexts());
    ASSERT_EQ(rig.Built(), 1);
    const float k = rig.player.scene.unitScale;
    EXPECT_NEAR(rig.player.camera.cameraMatrix._41, 200 * k, 1e-3);
    EXPECT_NEAR(rig.player.camera.cameraMatrix._43, -150 * k, 1e-3);
    EXPECT_NEAR(rig.player.camera.cameraRotation.y, 30, 1e-4);
}

// ---- The page's request ----

TEST(StringRoomRequest, KeepsTheDescriptionForTheNextTick)
{
    TestPlayer player;
    player.load.documentBase = "file:///pages/site/";
    float camera[3] = {1, 2, 3};
    player.ScriptCreateMadori("0,0", nullptr, "f", "a", 250, camera, 45, "http://example.test/room.zup");
    EXPECT_TRUE(player.load.reloadPending);
    EXPECT_EQ(player.room.roomPoints, "0,0");
    EXPECT_EQ(player.room.roomWalls, "");
    EXPECT_FLOAT_EQ(player.room.roomHeight, 250);
    EXPECT_FLOAT_EQ(player.room.roomCameraPos.z, 3);
    EXPECT_FLOAT_EQ(player.room.roomCameraRot, 45);
    EXPECT_EQ(player.room.roomPackage, "http://example.test/room.zup");
    EXPECT_EQ(player.load.localLoad, 0);

    player.ScriptCreateMadori("0,0", "", "", "", 240, camera, 0, "rooms/room.zup");
    EXPECT_EQ(player.room.roomPackage, "file:///pages/site/rooms/room.zup"); // no such file: kept as named
    EXPECT_EQ(player.load.localLoad, 1);
}

TEST(StringRoomRequest, APageFromTheWebMayNotNameALocalPackage)
{
    TestPlayer player;
    player.SetProperty("onerrorloadingdata", "failed");
    player.load.documentBase = "http://example.test/page/";
    float camera[3] = {0, 140, 0};
    player.ScriptCreateMadori("0,0", "", "", "", 240, camera, 0, "file:///etc/room.zup");
    EXPECT_FALSE(player.load.reloadPending);
    EXPECT_TRUE(player.room.roomPoints.empty());
    EXPECT_EQ(player.CallsOf("Fire_OnErrorLoadingData"), std::vector<std::string>{"Fire_OnErrorLoadingData(515)"});

    player.ScriptCreateMadori("0,0", "", "", "", 240, camera, 0, "room.zup");
    EXPECT_TRUE(player.load.reloadPending);
    EXPECT_EQ(player.room.roomPackage, "http://example.test/page/room.zup");
    EXPECT_EQ(player.load.localLoad, 0);
}

TEST(StringRoomRequest, TheJsonFormRequestLeavesTheStringFormAlone)
{
    TestPlayer player;
    player.load.documentBase = "http://example.test/page/";
    float camera[3] = {0, 140, 0};
    player.ScriptCreateMadori("0,0", "w", "f", "a", 240, camera, 0, "");
    player.ScriptCreateMadori2("[]", nullptr, "[]", "[[0,0]]", "");
    EXPECT_EQ(player.room.roomPoints, "0,0");
    EXPECT_EQ(player.room.room2Walls, "[]");
    EXPECT_EQ(player.room.room2Floors, "");
    EXPECT_EQ(player.load.localLoad, 0);
}

} // namespace
