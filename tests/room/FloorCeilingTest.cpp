// Floor and ceiling heights under a point from the room's parts, and the region-based queries: the level and
// upright regions gathered from the scene, heights read from them and the nearest wall along a level ray.

#include <gtest/gtest.h>

#include "FakeThreeDLib.h"
#include "MathAsserts.h"
#include "MeshScene.h"
#include "TestPlayer.h"

#include <cmath>

using namespace mesh_scene;

namespace
{

// A level part (x0..x1, z0..z1) at height y facing up or down, with its recorded surface area.
MeshPart Level(float x0, float z0, float x1, float z1, float y, bool up, float area)
{
    return {LevelQuad(x0, z0, x1, z1, y, up), area, 0};
}

struct Answer {
    float floor;
    float ceiling;
};

Answer Query(TestPlayer& p, _D3DVECTOR at)
{
    p.GetFloorCeiling(at);
    return {p.camera.floorHeight, p.camera.ceilingHeight};
}

// ---- GetFloorCeiling ----------------------------------------------------------------------------------------------

TEST(FloorCeiling, EmptySceneAnswersZeroAndTwoHundredUserUnits)
{
    TestPlayer p;
    auto* fake = new FakeThreeDLib;
    p.renderer = fake;
    p.scene.unitScale = 2.5f;
    const Answer a = Query(p, {0, 0, 0});
    EXPECT_EQ(a.floor, 0.0f);
    EXPECT_EQ(a.ceiling, 500.0f);
    EXPECT_EQ(fake->CallsOf("setFloorCeiling"), std::vector<std::string>{"setFloorCeiling(0,500)"});
}

TEST(FloorCeiling, DefaultSettingsTakeTheLargestPartNotTheHighestFace)
{
    TestPlayer p;
    AddMeshModel(p, 0,
                 {Level(0, 0, 100, 100, 0, true, 10000), Level(40, 40, 60, 60, 30, true, 400),
                  Level(0, 0, 100, 100, 250, false, 10000), Level(40, 40, 60, 60, 200, false, 400)});
    const Answer a = Query(p, {50, 100, 50});
    EXPECT_EQ(a.floor, 0.0f) << "the large floor, not the higher small shelf";
    EXPECT_EQ(a.ceiling, 250.0f) << "the large ceiling, not the lower small panel";
}

TEST(FloorCeiling, AreaLimitsKeepPartsInRangeAndTheNearestFaceWins)
{
    TestPlayer p;
    p.editing.floorspace = 10;     // 100000 area units at most
    p.editing.atelierunit = 0.01f; // and 4.65 / 0.0001 = 46500 at least
    AddMeshModel(p, 0,
                 {Level(0, 0, 100, 100, 20, true, 200000), Level(0, 0, 100, 100, 15, true, 40000),
                  Level(0, 0, 100, 100, 5, true, 50000), Level(0, 0, 100, 100, 2, true, 60000),
                  Level(0, 0, 100, 100, 150, false, 200000), Level(0, 0, 100, 100, 180, false, 50000),
                  Level(0, 0, 100, 100, 190, false, 90000), Level(0, 0, 100, 100, 170, false, 46000)});
    const Answer a = Query(p, {50, 100, 50});
    EXPECT_EQ(a.floor, 5.0f) << "20 is too large, 15 too small; 5 is the highest left";
    EXPECT_EQ(a.ceiling, 180.0f) << "150 is too large, 170 too small; 180 is the lowest left";
}

TEST(FloorCeiling, PartBoxWithoutAFaceUnderThePointLeavesTheSceneBottom)
{
    TestPlayer p;
    MeshPart wide = Level(0, 0, 10, 10, 0, true, 10000);
    kubModel* room = AddMeshModel(p, 0, {wide});
    room->attributes[0].boxMin = {-100, 0, -100}; // the part's box reaches the point, its face does not
    room->attributes[0].boxMax = {100, 0, 100};
    AddMeshModel(p, 1, {Level(500, 500, 510, 510, -50, true, 100)}); // another file: only boxes the scene
    const Answer a = Query(p, {50, 10, 50});
    EXPECT_EQ(a.floor, -50.0f);
}

TEST(FloorCeiling, AFaceAtThePointsHeightIsACeilingCandidate)
{
    TestPlayer p;
    AddMeshModel(p, 0, {Level(0, 0, 100, 100, -10, true, 100), Level(0, 0, 100, 100, 300, false, 100)});
    AddMeshModel(p, 0, {Level(0, 0, 100, 100, 40, false, 200)});
    const Answer a = Query(p, {50, 40, 50});
    EXPECT_EQ(a.floor, -10.0f);
    EXPECT_EQ(a.ceiling, 40.0f);

    TestPlayer q;
    AddMeshModel(q, 0, {Level(0, 0, 100, 100, -10, true, 100), Level(0, 0, 100, 100, 40, true, 200)});
    EXPECT_EQ(Query(q, {50, 40, 50}).floor, -10.0f) << "an upward face at the point's height is no floor";
}

TEST(FloorCeiling, WallsDeletedObjectsAndOtherFilesDoNotCount)
{
    TestPlayer p;
    AddMeshModel(p, 0, {Level(0, 0, 100, 100, 0, true, 100)});
    AddMeshModel(p, 0, {Level(0, 0, 100, 100, 50, true, 900)}, RoomKindWall);
    AddMeshModel(p, 0, {Level(0, 0, 100, 100, 60, true, 900)})->deleted = 1;
    AddMeshModel(p, 1, {Level(0, 0, 100, 100, 70, true, 900)});
    EXPECT_EQ(Query(p, {50, 100, 50}).floor, 0.0f);
}

TEST(FloorCeiling, ClonesAndMovedModelsAreSeenInTheWorld)
{
    TestPlayer p;
    kubModel* source = AddMeshModel(p, 1, {Level(0, 0, 100, 50, 0, true, 100)});
    kubClone* clone = p.objects.AddClone(0, 9);
    ASSERT_NE(clone, nullptr);
    clone->source = source;
    clone->boxMin = source->boxMin, clone->boxMax = source->boxMax;
    clone->ComputeTransform({1000, 20, 0}, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Query(p, {1050, 100, 50}).floor, 20.0f);

    kubClone* turned = p.objects.AddClone(0, 10);
    ASSERT_NE(turned, nullptr);
    turned->source = source;
    turned->boxMin = source->boxMin, turned->boxMax = source->boxMax;
    turned->ComputeTransform({3000, 5, 0}, {0, 90, 0}, {1, 1, 1}); // x -z..0 and z 0..x of the source, moved
    EXPECT_EQ(Query(p, {2960, 100, 80}).floor, 5.0f);
    EXPECT_EQ(Query(p, {3050, 100, 20}).floor, 0.0f) << "where the unturned quad would lie: the scene's bottom";
}

// ---- Region queries -----------------------------------------------------------------------------------------------

// A room 400 x 400 x 250: a floor of 40 x 40 cells, a ceiling, four walls; and a far-off stray upright panel.
struct RegionRoom {
    TestPlayer p;
    RegionRoom()
    {
        std::vector<Tri> walls[4] = {UprightQuad(0, 0, 400, 0, 0, 250), UprightQuad(400, 0, 400, 400, 0, 250),
                                     UprightQuad(400, 400, 0, 400, 0, 250), UprightQuad(0, 400, 0, 0, 0, 250)};
        AddMeshModel(p, 0,
                     {{LevelGrid(0, 0, 400, 400, 0, 40, true), 160000, 0},
                      {LevelQuad(0, 0, 400, 400, 250, false), 160000, 1},
                      {walls[0], 100000, 0},
                      {walls[1], 100000, 0},
                      {walls[2], 100000, 0},
                      {walls[3], 100000, 0}});
    }
};

TEST(FlatRegions, ConnectedFacesFormOneRegionEachAndStraysAreDropped)
{
    RegionRoom room;
    AddMeshModel(room.p, 0,
                 {{UprightQuad(5000, 0, 5100, 0, 0, 100), 1, 0}, {LevelQuad(10, 10, 11, 11, 5, true), 1, 0}});
    room.p.GenFlats();
    const kubFlats& level = room.p.room.floors;
    const kubFlats& upright = room.p.room.ceilings;
    ASSERT_EQ(level.count, 2) << "floor and ceiling; the tiny shelf is below 1 % of the plan";
    EXPECT_EQ(level.regions[0].count, 40 * 40 * 2) << "the whole grid, reached through the neighbour links";
    EXPECT_NEAR(level.regions[0].area, 160000, 1);
    EXPECT_EQ(level.regions[0].flag, 0);
    EXPECT_EQ(level.regions[1].flag, 1) << "the ceiling's part lets the camera through";
    EXPECT_EQ(upright.count, 4) << "the stray panel lies outside the floor's box";
    EXPECT_TRUE(VectorNear(upright.boxMin, {0, 0, 0}));
    EXPECT_TRUE(VectorNear(upright.boxMax, {400, 250, 400}));
    EXPECT_EQ(upright.capacity, upright.count) << "the lists are trimmed";
}

TEST(FlatRegions, ALargeFloorIsFilledWithoutDeepRecursion)
{
    TestPlayer p;
    const int n = 200; // 80000 faces in one connected region
    AddMeshModel(p, 0,
                 {{LevelGrid(0, 0, 3000, 3000, 0, n, true), 1, 0},
                  {LevelQuad(0, 0, 3000, 3000, 250, false), 1, 0},
                  {UprightQuad(0, 0, 3000, 0, 0, 250), 1, 0},
                  {UprightQuad(3000, 3000, 0, 3000, 0, 250), 1, 0}});
    p.GenFlats();
    ASSERT_EQ(p.room.floors.count, 2);
    EXPECT_EQ(p.room.floors.regions[0].count, n * n * 2);
}

TEST(FlatRegions, HeightsFromTheLevelRegions)
{
    RegionRoom room;
    room.p.GenFlats();
    room.p.GetFloorCeiling2({200, 120, 200});
    EXPECT_EQ(room.p.camera.floorHeight, 0.0f);
    EXPECT_EQ(room.p.camera.ceilingHeight, 250.0f);
    room.p.GetFloorCeiling2({1000, 120, 1000});
    EXPECT_EQ(room.p.camera.floorHeight, 0.0f) << "outside every region: the bottom of the upright regions' box";
    EXPECT_EQ(room.p.camera.ceilingHeight, 250.0f) << "and their top";
}

TEST(FlatRegions, NearestWallIsTheNearerRegionThatSpansTheRaysHeight)
{
    RegionRoom room;
    room.p.scene.unitScale = 2;
    AddMeshModel(room.p, 0, {{UprightQuad(300, 100, 300, 300, 0, 50), 1, 0}}); // a low screen nearer than the wall
    room.p.GenFlats();
    _D3DVECTOR out{};
    ASSERT_TRUE(room.p.GetNearestWall(out, {200, 120, 200}, {1, 0, 0}));
    EXPECT_TRUE(VectorNear(out, {400 - 50 * 2, 120, 200})) << "the screen is below the ray";
    ASSERT_TRUE(room.p.GetNearestWall(out, {200, 20, 200}, {1, 0, 0}));
    EXPECT_TRUE(VectorNear(out, {300 - 50 * 2, 20, 200})) << "at its height the screen is nearer";
    EXPECT_FALSE(room.p.GetNearestWall(out, {200, 400, 200}, {1, 0, 0})) << "above every wall";
}

} // namespace
