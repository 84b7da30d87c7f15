// Floors and ceilings of the JSON-form room through its builder: their models, parts, triangles and stored areas,
// their links to the walls along them and around them, and the offset area the stored area comes from.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "JsonRoomRig.h"

namespace
{

using namespace jsonroom;

// Plan points (x right, y up) with edges k -> k + 1 around them, each of the given thickness.
struct Loop {
    std::vector<kubPoint> points;
    std::vector<kubSegment> edges;
};

Loop MakeLoop(const std::vector<std::pair<float, float>>& corners, float thickness)
{
    Loop loop;
    const int n = static_cast<int>(corners.size());
    for (const auto& c : corners)
        loop.points.emplace_back(c.first, c.second);
    for (int k = 0; k < n; ++k) {
        loop.edges.emplace_back(k, k, (k + 1) % n, (k + 1) % n);
        loop.edges.back().thickness = thickness;
    }
    return loop;
}

float OffsetArea(const Loop& loop, int side)
{
    return CQenPlyr::GetOffsetArea(static_cast<int>(loop.points.size()), loop.points.data(),
                                   static_cast<int>(loop.edges.size()), loop.edges.data(), side);
}

} // namespace

TEST(JsonRoomFlats, OffsetAreaShrinksOrGrowsTheLoopByHalfTheWalls)
{
    const std::vector<std::pair<float, float>> clockwise = {{0, 0}, {0, 300}, {400, 300}, {400, 0}};
    const std::vector<std::pair<float, float>> counter = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
    EXPECT_FLOAT_EQ(OffsetArea(MakeLoop(clockwise, 10), -1), 390 * 290);
    EXPECT_FLOAT_EQ(OffsetArea(MakeLoop(counter, 10), -1), 410 * 310);
    EXPECT_FLOAT_EQ(OffsetArea(MakeLoop(clockwise, 10), 0), 400 * 300);
    EXPECT_EQ(CQenPlyr::GetOffsetArea(0, nullptr, 0, nullptr, -1), -1);
    // A straight run through a corner keeps that corner at the plain offset.
    const std::vector<std::pair<float, float>> withStraight = {{0, 0}, {0, 300}, {200, 300}, {400, 300}, {400, 0}};
    EXPECT_FLOAT_EQ(OffsetArea(MakeLoop(withStraight, 10), -1), 390 * 290);
    // The loop ends at the first edge back at its start; the rest is not read.
    Loop extra = MakeLoop(clockwise, 10);
    extra.edges.emplace_back(0, 0, 2, 2);
    EXPECT_FLOAT_EQ(OffsetArea(extra, -1), 390 * 290);
}

TEST(JsonRoomFlats, TheRectangleGetsAFloorAndACeilingAlongItsWalls)
{
    RoomRig rig;
    rig.Build(Rectangle());
    ASSERT_EQ(rig.Built(), 1);
    ASSERT_TRUE(rig.Errors().empty());

    struct Expect {
        int slot;
        const char* name;
        uint32_t roomKind;
        float height;
        const char* lightMap;
    };
    const Expect flats[] = {{4, "floor", RoomKindFloor, 0, "floor00.jpg"},
                            {5, "ceiling", RoomKindCeiling, 240, "ceiling00.jpg"}};
    for (const Expect& e : flats) {
        SCOPED_TRACE(e.name);
        kubModel& model = rig.Model(e.slot);
        EXPECT_EQ(model.roomKind, e.roomKind);
        EXPECT_EQ(rig.Name(e.slot), std::string("n") + e.name);
        ASSERT_EQ(model.attributeCount, 1u);
        const kubAttribute& part = model.attributes[0];
        EXPECT_EQ(RoomRig::PartName(part), e.name);
        ASSERT_EQ(model.outlineCount, 4u);
        ASSERT_EQ(model.vertexCount, 4u);
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(model.outline[k], k);
            EXPECT_EQ(model.vertices[k].y, e.height);
            EXPECT_EQ(model.vertices[k].x, rig.player.plan.planPoints2[k].x);
            EXPECT_EQ(model.vertices[k].z, rig.player.plan.planPoints2[k].y);
        }
        ASSERT_TRUE(part.displayList);
        EXPECT_EQ(part.displayList->cornerCount, 6u);
        EXPECT_FLOAT_EQ(part.area, 390 * 290) << "the floor between the walls' faces";
        EXPECT_FLOAT_EQ(part.horizontalArea, 400 * 300) << "the triangles cover the whole outline";
        EXPECT_EQ(part.boxMin.x, 0);
        EXPECT_EQ(part.boxMax.x, 400);
        EXPECT_EQ(part.boxMin.z, -300);
        EXPECT_EQ(model.boxMax.z, 0);
        EXPECT_EQ(part.textures[Texture::LightMap], rig.player.textures.FindTitle(e.lightMap, false));
        EXPECT_EQ(part.originalTextures[kubAttribute::OriginalLightMap], part.textures[Texture::LightMap]);
    }
    const kubAttribute& floor = rig.Model(4).attributes[0];
    EXPECT_FLOAT_EQ(floor.reflection, 0.12f);
    EXPECT_EQ(floor.mirror, 1u);
    EXPECT_EQ(floor.reflectionType, 3u);
    EXPECT_EQ(floor.floorPart, 1u);
    EXPECT_EQ(floor.textures[Texture::Base]->title, "http://example.test/rooms/oak.jpg");
    EXPECT_EQ(rig.Model(5).attributes[0].power, 100u);
    EXPECT_EQ(rig.Model(5).attributes[0].floorPart, 0u);

    for (const kubSegment& wall : rig.player.plan.planSegments) {
        EXPECT_EQ(wall.builderLinks[kubSegment::LinkForwardFloor], 4);
        EXPECT_EQ(wall.builderLinks[kubSegment::LinkBackwardFloor], -1);
        EXPECT_EQ(wall.builderLinks[kubSegment::LinkForwardCeiling], 5);
        EXPECT_EQ(wall.builderLinks[kubSegment::LinkBackwardCeiling], -1);
    }
}

TEST(JsonRoomFlats, TheLShapeIsCoveredWithoutItsNotch)
{
    RoomRig rig;
    rig.Build(LShape());
    ASSERT_EQ(rig.Built(), 1);
    for (int slot : {6, 7}) {
        const kubAttribute& part = rig.Model(slot).attributes[0];
        EXPECT_EQ(part.displayList->cornerCount, 12u) << slot;
        EXPECT_FLOAT_EQ(part.horizontalArea, 400 * 200 + 200 * 200) << slot;
        EXPECT_FLOAT_EQ(part.area, 390 * 190 + 190 * 200) << slot;
    }
    EXPECT_EQ(rig.Model(7).height, 250);
    EXPECT_EQ(rig.Model(7).vertices[3].y, 250);
}

TEST(JsonRoomFlats, WallsRunningAgainstTheOutlineAndWallsInsideItAreLinked)
{
    // Walls 0 to 3 run against the floor's outline; wall 4 stands free inside it.
    std::string walls = "[";
    for (int k = 0; k < 4; ++k)
        walls += Wall("w" + std::to_string(k), (k + 1) % 4, k) + ",";
    walls += Wall("free", 4, 5) + "]";
    RoomTexts texts{walls, "[[0,0],[400,0],[400,300],[0,300],[100,100],[200,150]]", R"([{"name":"f","pts":[0,1,2,3]}])",
                    R"([{"name":"c","pts":[0,1,2,3]}])"};
    RoomRig rig;
    rig.Build(texts);
    ASSERT_EQ(rig.Built(), 1);
    const std::vector<kubSegment>& segments = rig.player.plan.planSegments;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(segments[k].builderLinks[kubSegment::LinkForwardFloor], -1) << k;
        EXPECT_EQ(segments[k].builderLinks[kubSegment::LinkBackwardFloor], 5) << k;
        EXPECT_EQ(segments[k].builderLinks[kubSegment::LinkBackwardCeiling], 6) << k;
    }
    EXPECT_FLOAT_EQ(rig.Model(5).attributes[0].area, 390 * 290) << "edges take the thickness of walls either way";
    const int links[4] = {5, 5, 6, 6};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(segments[4].builderLinks[slot], links[slot]) << slot;
}

TEST(JsonRoomFlats, FlatNamesAndDefaults)
{
    RoomTexts texts = Rectangle();
    texts.floors = R"([{"name":"floor_of_twenty_chars","pts":[0,1,2,3],"ang":90,"ref":0.5,"meta":"m","seq":3.2}])";
    texts.ceilings = R"([{"pts":[0,1,2,3],"spc":"gloss.jpg","ref":40,"height":"high"}])";
    RoomRig rig;
    rig.Build(texts);
    ASSERT_EQ(rig.Built(), 1);
    const kubAttribute& floor = rig.Model(4).attributes[0];
    EXPECT_EQ(rig.Name(4), "nfloor_of_twent");
    EXPECT_EQ(RoomRig::PartName(floor), "floor_of_twent");
    EXPECT_FLOAT_EQ(floor.textureAngle, static_cast<float>(M_PI / 2));
    EXPECT_EQ(floor.mirror, 0u) << "ref 0.5 keeps no whole percent";
    EXPECT_EQ(floor.reflection, 0);
    EXPECT_EQ(floor.metadata, "m");
    EXPECT_EQ(floor.sequence, 3);

    const kubAttribute& ceiling = rig.Model(5).attributes[0];
    EXPECT_EQ(rig.Name(5), "n");
    EXPECT_EQ(rig.Model(5).height, 240) << "a height of another type reads as absent";
    EXPECT_EQ(ceiling.textures[Texture::Specular]->title, "http://example.test/rooms/gloss.jpg");
    EXPECT_EQ(ceiling.reflection, 0) << "ceilings have no ref";
    EXPECT_EQ(ceiling.sequence, -1);
}

TEST(JsonRoomFlats, AWronglyOrientedOutlineBuildsNothing)
{
    RoomTexts texts = Rectangle();
    texts.floors = R"([{"name":"floor","pts":[3,2,1,0]}])";
    RoomRig rig;
    rig.player.SetProperty("onload", "loaded");
    rig.Build(texts);
    EXPECT_EQ(rig.Errors(), std::vector<std::string>{"Fire_OnErrorLoadingData(256)"});
    EXPECT_EQ(rig.Built(), 0);
    EXPECT_EQ(rig.player.objects.Size(), 0u);
    EXPECT_TRUE(rig.TextsEmpty());
    EXPECT_EQ(rig.player.Urls(), std::vector<std::string>{"javascript:failed(256)"});
    rig.player.host.initialized = 1;
    rig.player.OnTimer(0, 0, 0);
    EXPECT_EQ(rig.player.CallsOf("Fire_OnLoad").size(), 1u) << "the page still hears that loading ended";
}
