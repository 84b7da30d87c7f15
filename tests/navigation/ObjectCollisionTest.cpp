// Collision and landing of the selection as plain geometry: boxes that touch or overlap by less than the tolerance,
// a chair between a table's legs, floor and ceiling, landing on tables and floors, carrying pieces, and the walls of
// a generated room (staying on a wall, crossing one, snapping flat against it).
#include "PieceScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using piece_scene::Block;
using piece_scene::PlainScene;
using piece_scene::Table;

// A 20 x 40 x 20 block standing on its own origin.
const std::vector<Block> kBlock = {{{-10, 0, -10}, {10, 40, 10}}};

// ---- Collision with other furniture -------------------------------------------------------------------------------

TEST(ObjectCollision, BoxesTouchingOrBarelyOverlappingDoNotCollide)
{
    struct Case {
        const char* name;
        _D3DVECTOR other; // where the other block stands
        std::function<void(CQenPlyr&, kubObject&)> setUp;
        int collides;
    };
    const auto none = [](CQenPlyr&, kubObject&) {};
    const std::vector<Case> cases = {
        {"far apart", {100, 0, 0}, none, 0},
        {"sharing a face", {20, 0, 0}, none, 0},
        {"overlapping by less than the tolerance", {19.9995f, 0, 0}, none, 0},
        {"overlapping by half a unit", {19.5f, 5, 3}, none, 1},
        {"standing on top of it", {0, 40, 0}, none, 0},
        {"sunk a little into it from above", {3, 39.5f, 2}, none, 1},
        {"collision flag clear", {19.5f, 0, 0}, [](CQenPlyr&, kubObject& s) { s.collision = 0; }, 0},
        {"lifted onto furniture while dragged", {19.5f, 0, 0}, [](CQenPlyr& p, kubObject&) { p.drag.dragDetached = 1; },
         0},
        {"the other one deleted", {19.5f, 0, 0},
         [](CQenPlyr& p, kubObject&) { p.objects.FindByIndex(1)->deleted = 1; }, 0},
    };
    for (const Case& c : cases) {
        PlainScene s;
        kubModel* mover = s.pieces.Add("furn_a", {kBlock});
        kubModel* other = s.pieces.Add("furn_b", {kBlock});
        s.pieces.Place(other, c.other);
        s.pieces.Select(mover);
        c.setUp(s.p, *mover);
        s.p.GetMoveBB();
        EXPECT_EQ(s.p.IsCollide(), c.collides) << c.name;
        if (c.collides) {
            EXPECT_EQ(s.p.edit.hitObject, other) << c.name;
            EXPECT_EQ(s.p.edit.hitAttribute, &other->attributes[0]) << c.name;
        }
    }
}

TEST(ObjectCollision, OnlyTrianglesThatMeetCountInsideAnotherPiecesBox)
{
    struct Case {
        const char* name;
        _D3DVECTOR at; // the chair's place under a 100 x 60 table 75 high at the origin
        int collides;
    };
    const std::vector<Case> cases = {
        {"under the top, between the legs", {50, 0, 30}, 0},
        {"through a leg", {5, 0, 5}, 1},
        {"up through the top", {50, 50, 30}, 1},
        {"beside the table", {130, 0, 30}, 0},
    };
    for (const Case& c : cases) {
        PlainScene s;
        kubModel* chair = s.pieces.Add("furn_chair", {kBlock});
        s.pieces.Add("furn_table", {Table(0, 0, 100, 60, 75)});
        s.pieces.Place(chair, c.at);
        s.pieces.Select(chair);
        s.p.GetMoveBB();
        EXPECT_EQ(s.p.IsCollide(), c.collides) << c.name;
    }
}

TEST(ObjectCollision, FloorAndCeilingHoldOnlyWithLimitedMotion)
{
    struct Case {
        const char* name;
        int32_t limit;
        int32_t mode;
        float height;
        int collides;
    };
    const std::vector<Case> cases = {
        {"inside the room", 1, 1, 0, 0},
        {"sunk below the floor", 1, 1, -5, 1},
        {"through the ceiling", 1, 1, 215, 1},
        {"sunk, motion not limited", 0, 1, -5, 0},
        {"sunk while turning", 1, 2, -5, 0},
    };
    for (const Case& c : cases) {
        PlainScene s;
        kubModel* block = s.pieces.Add("furn_a", {kBlock});
        s.pieces.Place(block, {0, c.height, 0});
        s.pieces.Select(block);
        s.p.nav.limitmotion = c.limit;
        s.p.editing.translationmode = c.mode;
        s.p.camera.floorHeight = 0;
        s.p.camera.ceilingHeight = 250;
        s.p.GetMoveBB();
        EXPECT_EQ(s.p.IsCollide(), c.collides) << c.name;
    }
}

TEST(ObjectCollision, AboveFloorComparesWithTheLowestPointOfTheRest)
{
    PlainScene s;
    kubModel* block = s.pieces.Add("furn_a", {kBlock});
    kubModel* other = s.pieces.Add("furn_b", {kBlock});
    s.pieces.Place(other, {200, -3, 0});
    s.pieces.Select(block);
    s.p.GetMoveBB();
    EXPECT_EQ(s.p.IsAboveFloor(), 1) << "not asked for";
    s.p.editing.moveabovefloor = 1;
    EXPECT_EQ(s.p.IsAboveFloor(), 1) << "above the other's bottom";
    s.pieces.Place(block, {0, -3.0005f, 0});
    EXPECT_EQ(s.p.IsAboveFloor(), 1) << "within the tolerance";
    s.pieces.Place(block, {0, -4, 0});
    EXPECT_EQ(s.p.IsAboveFloor(), 0) << "below it";
}

TEST(ObjectCollision, MoveBoxGathersTheGroupUnlessThePieceIsStackable)
{
    for (int32_t behavior : {0, 1}) {
        PlainScene s;
        kubModel* a = s.pieces.Add("furn_a", {kBlock}, {}, behavior);
        kubModel* b = s.pieces.Add("furn_b", {kBlock});
        s.pieces.Place(b, {100, 0, 0});
        a->groupId = b->groupId = 3;
        s.pieces.Select(a);
        s.p.GetMoveBB();
        EXPECT_FLOAT_EQ(s.p.drag.moveBox[3], behavior ? 10.0f : 110.0f) << "behaviour " << behavior;
    }
}

// ---- Landing ------------------------------------------------------------------------------------------------------

TEST(ObjectLanding, DropsOntoWhatLiesBelow)
{
    struct Case {
        const char* name;
        std::function<void(piece_scene::Pieces&)> build;
        _D3DVECTOR from;
        float bottom;     // where the block's bottom ends up, within 0.1
        bool onFurniture; // Landing answers the piece below
    };
    const std::vector<Case> cases = {
        {"nothing below: the lowest point of the rest",
         [](piece_scene::Pieces& p) { p.Place(p.Add("furn_far", {kBlock}), {300, -5, 0}); }, {0, 100, 0}, -5, false},
        {"onto a table", [](piece_scene::Pieces& p) { p.Add("furn_table", {Table(-50, -30, 50, 30, 75)}); },
         {0, 150, 0}, 75, true},
        {"onto a table that carries items",
         [](piece_scene::Pieces& p) { p.Add("furn_table", {Table(-50, -30, 50, 30, 75)}, {}, 2); }, {0, 150, 0}, 75,
         true},
        {"onto a piece that is no furniture", [](piece_scene::Pieces& p) { p.Add("desk", {Table(-50, -30, 50, 30, 75)}); },
         {0, 150, 0}, 75, false},
        {"onto the room floor", [](piece_scene::Pieces& p) { p.Floor(-200, -200, 200, 200); }, {0, 60, 0}, 0, false},
        {"between a table's legs onto the floor",
         [](piece_scene::Pieces& p) {
             p.Floor(-200, -200, 200, 200);
             p.Add("furn_table", {Table(-50, -30, 50, 30, 75)});
         },
         {0, 30, 0}, 0, false},
        {"resting already", [](piece_scene::Pieces& p) { p.Add("furn_table", {Table(-50, -30, 50, 30, 75)}); },
         {0, 75, 0}, 75, true},
    };
    for (const Case& c : cases) {
        PlainScene s;
        kubModel* block = s.pieces.Add("furn_vase", {kBlock});
        c.build(s.pieces);
        s.pieces.Place(block, c.from);
        s.pieces.Select(block);
        s.p.GetMoveBB();
        kubObject* support = s.p.Landing();
        EXPECT_NEAR(block->offsetPosition.y, c.bottom, 0.1f) << c.name;
        EXPECT_LE(block->offsetPosition.y, c.from.y) << c.name;
        if (c.onFurniture) {
            ASSERT_NE(support, nullptr) << c.name;
            EXPECT_EQ(std::string(CQenPlyr::ModelOf(support)->name), "furn_table") << c.name;
        } else {
            EXPECT_EQ(support, nullptr) << c.name;
        }
    }
}

TEST(ObjectLanding, CarryingPiecesUnderAndAroundTheMoveBox)
{
    PlainScene s;
    kubModel* vase = s.pieces.Add("furn_vase", {kBlock}, {}, 1);
    kubModel* table = s.pieces.Add("furn_table", {Table(-50, -30, 50, 30, 75)}, {}, 2);
    s.p.camera.ceilingHeight = 250;
    s.pieces.Select(vase);
    s.p.GetMoveBB();
    struct Case {
        const char* name;
        _D3DVECTOR at;
        int over, under;
    };
    const int t = int(table->objectIndex);
    const std::vector<Case> cases = {
        {"standing on the top", {0, 75, 0}, t, t},
        {"held above the top", {0, 120, 0}, -1, t},
        {"sunk into the top", {0, 60, 0}, t, t},
        {"beside the table", {100, 0, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        s.pieces.Place(vase, c.at);
        int under = -7;
        EXPECT_EQ(s.p.IsInBB(under), c.over) << c.name;
        EXPECT_EQ(under, c.under) << c.name;
    }
    s.p.scene.files[size_t(table->fileIndex)].fileName = "http://kub.test/table.kub";
    s.pieces.Place(vase, {0, 75, 0});
    int under = -7;
    EXPECT_EQ(s.p.IsInBB(under), -1) << "a file not named furn_ carries nothing";
}

// ---- Walls of a generated room ------------------------------------------------------------------------------------

// A generated room with one wall along x from -100 to 100 (10 thick, its model in slot 0, parts R, top, L) and a
// block of furniture.
struct WallRoom {
    WallRoom()
    {
        wall = s.pieces.Add("w0", {{{{-100, 0, -5}, {100, 250, 5}}}, {{{-100, 250, -5}, {100, 250, 5}}},
                                   {{{-100, 0, -5}, {100, 250, 5}}}},
                            {"w0_R", "w0_T", "w0_L"}, 0, RoomKindWall, "");
        s.p.scene.files[0].kind = 4;
        s.p.plan.planPoints2 = {kubPoint(-100, 0), kubPoint(100, 0)};
        kubSegment segment(0, 0, 1, 1);
        segment.length = 200;
        segment.thickness = 10;
        s.p.plan.planSegments.push_back(segment);
        block = s.pieces.Add("furn_block", {{{{-10, 0, -10}, {10, 20, 10}}}});
        const float box[6] = {-10, 0, -10, 10, 20, 10};
        std::copy(box, box + 6, s.p.overlay.selectionBox);
        s.pieces.Select(block);
    }
    PlainScene s;
    kubModel* wall = nullptr;
    kubModel* block = nullptr;
};

TEST(WallCollision, AHungPieceStaysWithinItsWallsLength)
{
    struct Case {
        const char* name;
        float x;
        int outside;
    };
    const std::vector<Case> cases = {
        {"at the centre", 0, 0},      {"just inside the right end", 99.9f, 0}, {"half a wall past the left", -100.1f, 1},
        {"past the right end", 101, 1}, {"far off", 1000, 1},
    };
    WallRoom r;
    r.block->wallParentIndex = int32_t(r.wall->objectIndex);
    for (const Case& c : cases) {
        r.s.pieces.Place(r.block, {c.x, 100, 0});
        EXPECT_EQ(r.s.p.IsOutOfWall(), c.outside) << c.name;
    }
    r.s.pieces.Place(r.block, {1000, 100, 0});
    r.block->wallParentIndex = int32_t(r.block->objectIndex);
    EXPECT_EQ(r.s.p.IsOutOfWall(), 0) << "a parent that is no wall is no wall";
    r.block->wallParentIndex = int32_t(r.wall->objectIndex);
    r.s.p.plan.planSegments.clear();
    EXPECT_EQ(r.s.p.IsOutOfWall(), 0) << "a wall whose number names no segment is no wall";
}

TEST(WallCollision, TheCentreMayNotCrossAWall)
{
    WallRoom r;
    r.s.pieces.Place(r.block, {0, 0, 50});
    EXPECT_EQ(r.s.p.IsCollideWall({0, 0, -50}, {0, 0, 50}), 1);
    EXPECT_EQ(r.s.p.edit.hitObject, r.wall);
    EXPECT_EQ(r.s.p.edit.hitAttribute, &r.wall->attributes[0]) << "the first face crossed";
    r.s.p.edit.hitObject = nullptr;
    EXPECT_EQ(r.s.p.IsCollideWall({0, 0, 80}, {0, 0, 50}), 0) << "moving along one side";
    EXPECT_EQ(r.s.p.IsCollideWall({300, 0, -50}, {0, 0, 50}), 0) << "round the wall's end";
    EXPECT_EQ(r.s.p.edit.hitObject, nullptr);

    // More segments than walls: a segment whose object is no wall, or no object at all, is passed over.
    r.s.p.plan.planSegments.resize(40, kubSegment(0, 0, 1, 1));
    EXPECT_EQ(r.s.p.IsCollideWall({0, 0, -50}, {0, 0, 50}), 1);
}

TEST(WallCollision, APieceRunningIntoAWallLiesFlatAgainstIt)
{
    WallRoom r;
    r.s.pieces.Place(r.block, {0, 0, 50});
    ASSERT_EQ(r.s.p.IsCollideWall({0, 0, -50}, {0, 0, 50}), 1);
    EXPECT_EQ(r.s.p.SnapToWall({0, 0, -50}, {0, 0, 0}), 2);
    EXPECT_NEAR(r.block->offsetPosition.x, 0, 0.001f);
    EXPECT_NEAR(r.block->offsetPosition.z, -15, 0.001f) << "its +z face on the wall's R face";
    EXPECT_NEAR(r.block->offsetRotation.y, 0, 0.001f);

    r.s.p.editing.moveAxis = 8 | 5;
    EXPECT_EQ(r.s.p.SnapToWall({0, 0, -50}, {0, 0, 0}), 0) << "no snapping with axes in the object's frame";
    r.s.p.editing.moveAxis = 5;
    r.s.p.edit.hitAttribute = &r.wall->attributes[1];
    EXPECT_EQ(r.s.p.SnapToWall({0, 0, -50}, {0, 0, 0}), 0) << "the wall's top is no side to lie against";
    r.s.p.edit.hitAttribute = &r.wall->attributes[0];
    r.s.p.plan.planSegments.clear();
    EXPECT_EQ(r.s.p.SnapToWall({0, 0, -50}, {0, 0, 0}), 0) << "a wall whose number names no segment";
}

// ---- Turning by steps ---------------------------------------------------------------------------------------------

TEST(TurnObject, StepsOntoTheStepGrid)
{
    struct Case {
        const char* name;
        float before;
        _D3DVECTOR step;
        float after;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"10 by 90", 10, {90, 0, 0}, 90},        {"90 by 90", 90, {90, 0, 0}, 180},
        {"350 by 90 wraps", 350, {90, 0, 0}, 0}, {"0 by -90", 0, {-90, 0, 0}, 270},
        {"a tiny step keeps it", 33, {0.001f, 0, 0}, 33}, {"no number keeps it", 33, {nan, 0, 0}, 33},
    };
    for (const Case& c : cases) {
        PlainScene s;
        kubModel* block = s.pieces.Add("furn_a", {kBlock});
        block->UpdateOffset({0, 0, 0}, {c.before, 0, 0}, {1, 1, 1});
        s.pieces.Select(block);
        s.p.TurnObject(c.step.x, c.step.y, c.step.z);
        EXPECT_FLOAT_EQ(block->offsetRotation.x, c.after) << c.name;
        EXPECT_FLOAT_EQ(block->offsetRotation.y, 0) << c.name;
    }
}

TEST(TurnObject, RoomWallsAndLockedPiecesStay)
{
    PlainScene s;
    kubModel* wall = s.pieces.Add("w0", {kBlock}, {}, 0, RoomKindWall);
    kubModel* panel = s.pieces.Add("panel", {kBlock}, {}, 0, RoomKindWallPanel);
    kubModel* locked = s.pieces.Add("furn_a", {kBlock});
    locked->locked = 1;
    for (kubModel* m : {wall, locked}) {
        s.pieces.Select(m);
        s.p.TurnObject(0, 90, 0);
        EXPECT_FLOAT_EQ(m->offsetRotation.y, 0) << m->name;
    }
    s.pieces.Select(panel);
    s.p.TurnObject(0, 90, 0);
    EXPECT_FLOAT_EQ(panel->offsetRotation.y, 90) << "a free-standing panel turns";
}

} // namespace
