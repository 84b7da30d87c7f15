// Rebuilding walls when what hangs on them changes: one wall with its event, and every wall holding a fixture.

#include <gtest/gtest.h>

#include "WallScene.h"

namespace
{

// Two room walls in an L and a panel after them.
struct Room {
    WallScene scene{{{0, 0}, {300, 0}, {300, 200}}, {{0, 1, 10}, {1, 2, 10}}};
    kubModel* panel = scene.AddPanel(180, 200, 8);
};

TEST(RebuildWall, BuildsRoomWallsAndPanelsAndSendsOneEventEach)
{
    Room room;
    TestPlayer& p = room.scene.p;
    room.scene.AddFixture(room.scene.Wall(0), {{"window", WallScene::Through(300, 220, 90, 280, 190)}});
    kubModel* ordinary = p.objects.AddModel(-1, -1);
    std::strcpy(ordinary->name, "chair");

    p.RebuildWall(room.scene.Wall(0));
    EXPECT_EQ(Triangles(*room.scene.Wall(0), WallR), 2u * 8) << "the window is cut";
    EXPECT_NE(room.scene.p.plan.planSegments[0].facePositions[2], 300.0f) << "mitred against wall 1";
    for (const kubPoint& point : p.plan.planPoints2)
        EXPECT_TRUE(point.connections.empty()) << "the lists are emptied again";

    // A panel is built from its own plan, and the room's lists are left as they are.
    p.plan.planPoints2[0].connections.push_back(kubConnection{7, 0, 0});
    p.RebuildWall(room.panel);
    EXPECT_EQ(Triangles(*room.panel, WallR), 2u);
    EXPECT_EQ(p.plan.planPoints2[0].connections.size(), 1u);

    p.RebuildWall(ordinary);
    EXPECT_FALSE(ordinary->attributes) << "an ordinary model is not built";

    const std::string wall0 = "Fire_OnRebuildWall(0,wall0)";
    const std::string panel = "Fire_OnRebuildWall(" + std::to_string(room.panel->objectIndex) + ",panel)";
    const std::string chair = "Fire_OnRebuildWall(" + std::to_string(ordinary->objectIndex) + ",chair)";
    EXPECT_EQ(p.CallsOf("Fire_OnRebuildWall"), (std::vector<std::string>{wall0, panel, chair}));

    // Unchanged, a wall is still rebuilt and still reported.
    p.RebuildWall(room.scene.Wall(0));
    EXPECT_EQ(p.CallsOf("Fire_OnRebuildWall").size(), 4u);
}

TEST(RebuildWall, FollowsAFixtureThatGoes)
{
    Room room;
    kubModel* window =
        room.scene.AddFixture(room.scene.Wall(0), {{"window", WallScene::Through(300, 220, 90, 280, 190)}});
    room.scene.p.RebuildWall(room.scene.Wall(0));
    window->deleted = 1;
    room.scene.p.RebuildWall(room.scene.Wall(0));
    EXPECT_EQ(Triangles(*room.scene.Wall(0), WallR), 2u);
    EXPECT_NEAR(PartArea(*room.scene.Wall(0), WallR), 300 * 240 + 5 * 240, 0.5f) << "whole again, mitred end";
}

TEST(RebuildWalls, RebuildsOnlyTheWallsHoldingSomething)
{
    Room room;
    TestPlayer& p = room.scene.p;
    room.scene.AddFixture(room.scene.Wall(1), {{"door", WallScene::Through(200, 50, 0, 130, 200)}});
    room.scene.AddFixture(room.panel, {{"hatch", WallScene::Through(180, 60, 50, 120, 150)}});
    // A deleted fixture holds nothing.
    room.scene.AddFixture(room.scene.Wall(0), {{"gone", WallScene::Through(300, 50, 0, 130, 200)}})->deleted = 1;

    p.RebuildWalls();
    EXPECT_FALSE(room.scene.Wall(0)->attributes[WallR].displayList) << "wall 0 holds nothing: not built";
    EXPECT_EQ(Triangles(*room.scene.Wall(1), WallR), 2u * 5) << "wall 1 with its door";
    EXPECT_EQ(Triangles(*room.panel, WallR), 2u * 8) << "the panel with its hatch";
    EXPECT_EQ(room.panel->segments[0].facePositions[0], 0.0f) << "a panel's ends are square";
    EXPECT_NE(p.plan.planSegments[1].facePositions[0], 0.0f) << "room walls see their neighbours";
    for (const kubPoint& point : p.plan.planPoints2)
        EXPECT_TRUE(point.connections.empty());
    EXPECT_TRUE(p.CallsOf("Fire_OnRebuildWall").empty()) << "no event";
}

TEST(RebuildWalls, AClonedWallStandsForItsSource)
{
    Room room;
    TestPlayer& p = room.scene.p;
    kubClone* clone = p.objects.AddClone(-1, -1);
    clone->source = room.panel;
    room.scene.AddFixture(room.panel, {}); // an empty file: holds nothing
    kubModel* hatch = room.scene.AddFixture(room.panel, {{"hatch", WallScene::Through(180, 60, 50, 120, 150)}});
    hatch->wallParentIndex = static_cast<int32_t>(clone->objectIndex);
    p.RebuildWalls();
    EXPECT_EQ(Triangles(*room.panel, WallR), 2u) << "the hatch hangs on the clone, not on the panel: cut nothing";
}

} // namespace
