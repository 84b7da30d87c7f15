// Fixtures on walls: which placed objects the search hangs on which wall, and the attachment of a file just appended
// to a wall chosen beforehand, with the scale a pending size asks for.

#include <gtest/gtest.h>

#include <string>

#include "WallScene.h"

namespace
{

// A room 400 x 300 (walls 10 thick) and one fixture of its own file, 60 x 100 x 10 about its origin.
struct FixtureRoom {
    explicit FixtureRoom(const std::vector<kubPoint>& points = {{0, 0}, {400, 0}, {400, 300}, {0, 300}})
        : scene(points, {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}, {3, 0, 10}})
    {
        scene.BuildAll();
        p.operations.enabled = true;
    }

    // A model alone in a new loaded file of that name, box lo..hi; the file becomes the one being appended.
    kubModel* AddFile(const std::string& fileName, const _D3DVECTOR& lo, const _D3DVECTOR& hi)
    {
        KUBDATA file;
        file.fileName = fileName;
        file.firstObject = file.rootObject = static_cast<int32_t>(p.objects.nextSlot);
        file.objectCount = 1;
        const int32_t index = static_cast<int32_t>(p.scene.files.size());
        p.scene.files.push_back(file);
        p.scene.currentFileId = index;
        kubModel* m = p.objects.AddModel(index, 0);
        std::strncpy(m->name, "fixture", sizeof m->name - 1);
        m->boxMin = lo;
        m->boxMax = hi;
        m->UpdateOffset({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        return m;
    }
    kubModel* AddFixture(const std::string& fileName) { return AddFile(fileName, {-30, 0, -5}, {30, 100, 5}); }

    // Stands the object at a point of the wall's frame, turned by degrees against the wall.
    void StandInWall(kubObject* o, int wall, const _D3DVECTOR& local, float degrees)
    {
        kubModel* w = scene.Wall(wall);
        _D3DMATRIX world;
        p.GetWorldTransform(world, w);
        _D3DVECTOR at;
        TransformCoord(at, local, world);
        o->UpdateOffset(at, {0, w->offsetRotation.y + degrees, 0}, {1, 1, 1});
    }

    WallScene scene;
    TestPlayer& p = scene.p;
};

bool Idle(const PlacementState& s)
{
    return !s.placeDefault && !s.placeAhead && !s.placementPending && s.placementWall == -1 && s.placementGroup == -1 &&
           s.placementReplaceMode == 0 && s.attachWall == -1 && s.placementSize.x == -1 && s.placementScale.x == 1 &&
           s.placementPosition.x == 0 && s.placementRotation.y == 0;
}

} // namespace

// ---- The search ----------------------------------------------------------------------------------------------------

TEST(SearchAndAttachToWall, HangsAFixtureOnTheWallItStandsIn)
{
    struct Case {
        const char* name;
        const char* file;
        _D3DVECTOR local; // in wall 0's frame
        float turn;
        bool child;
        bool converted;
        int wall; // expected, -1 none
    };
    const Case cases[] = {
        {"a window in the wall", "http://kub.test/wnd_a.kub", {50, 80, 3}, 0, false, false, 0},
        {"turned against the wall", "wnd_a.kub", {50, 80, 3}, 180, false, false, 0},
        {"turned across the wall", "wnd_a.kub", {50, 80, 3}, 90, false, false, -1},
        {"a door", "/site/door_b.kub", {-50, 0, 0}, 0, false, false, 0},
        {"a closet", "closet_c.kub", {0, 0, 0}, 0, false, false, 0},
        {"the prefix in another case", "Wnd_a.kub", {50, 80, 3}, 0, false, false, -1},
        {"no fixture prefix", "wndx_a.kub", {50, 80, 3}, 0, false, false, -1},
        {"the prefix in the folder only", "wnd_/chair.kub", {50, 80, 3}, 0, false, false, -1},
        {"19.9 from the wall", "wnd_a.kub", {50, 80, 19.9f}, 0, false, false, 0},
        {"19.9 on the other side", "wnd_a.kub", {50, 80, -19.9f}, 0, false, false, 0},
        {"20 from the wall", "wnd_a.kub", {50, 80, 20}, 0, false, false, -1},
        {"at the wall's end", "wnd_a.kub", {200, 80, 0}, 0, false, false, 0},
        {"beyond the wall's end", "wnd_a.kub", {200.5f, 80, 0}, 0, false, false, -1},
        {"a child", "wnd_a.kub", {50, 80, 3}, 0, true, false, -1},
        {"24 away, measured from a converted room's face", "wnd_a.kub", {50, 80, -24}, 0, false, true, 0},
        {"24 away in a room never converted", "wnd_a.kub", {50, 80, -24}, 0, false, false, -1},
    };
    for (const Case& c : cases) {
        FixtureRoom room;
        TestPlayer& p = room.p;
        p.plan.madoriConverted = c.converted;
        kubModel* fixture = room.AddFixture(c.file);
        room.StandInWall(fixture, 0, c.local, c.turn);
        if (c.child) fixture->parentIndex = 0;
        p.SearchAndAttachToWall(fixture);
        EXPECT_EQ(fixture->wallParentIndex, c.wall) << c.name;
        if (c.wall == -1) {
            EXPECT_EQ(fixture->collision, 1u) << c.name;
            continue;
        }
        EXPECT_EQ(fixture->collision, 0u) << c.name;
        EXPECT_NEAR(fixture->offsetPosition.x, c.local.x, 1e-3) << c.name;
        EXPECT_NEAR(fixture->offsetPosition.y, c.local.y, 1e-3) << c.name;
        EXPECT_EQ(fixture->offsetPosition.z, 0) << c.name << ": on the wall's centre plane";
        EXPECT_EQ(fixture->offsetRotation.y, c.turn == 180 ? 180 : 0) << c.name;
    }
}

TEST(SearchAndAttachToWall, TheLowerSlotWinsBetweenTwoWalls)
{
    // A corridor 30 wide: walls 0 and 2 run side by side, 15 either side of the fixture.
    FixtureRoom room({{0, 0}, {400, 0}, {400, 30}, {0, 30}});
    kubModel* fixture = room.AddFixture("wnd_a.kub");
    _D3DMATRIX w0, w2;
    room.p.GetWorldTransform(w0, room.scene.Wall(0));
    room.p.GetWorldTransform(w2, room.scene.Wall(2));
    fixture->UpdateOffset({(w0._41 + w2._41) / 2 + 10, 80, (w0._43 + w2._43) / 2},
                          {0, room.scene.Wall(0)->offsetRotation.y, 0}, {1, 1, 1});
    room.p.SearchAndAttachToWall(fixture);
    EXPECT_EQ(fixture->wallParentIndex, 0);
}

TEST(SearchAndAttachToWall, NullAndObjectsOfNoFileAreLeftAlone)
{
    FixtureRoom room;
    room.p.SearchAndAttachToWall(nullptr);
    kubModel* stray = room.p.objects.AddModel(7, 0); // names a file that is not loaded
    room.p.SearchAndAttachToWall(stray);
    EXPECT_EQ(stray->wallParentIndex, -1);
}

// ---- Attaching a file just appended --------------------------------------------------------------------------------

TEST(AttachToWall, HangsTheNewFileOnTheChosenWallSelectsItAndRebuildsTheWall)
{
    for (const bool byNumber : {false, true}) {
        const char* name = byNumber ? "AttachToWall2" : "AttachToWall";
        FixtureRoom room;
        TestPlayer& p = room.p;
        kubModel* root = room.AddFile("wnd_b.kub", {-100, 0, -10}, {100, 100, 10});
        PlacementState& pending = p.placement;
        pending.placementPosition = {40, 90, 0};
        pending.placementRotation = {0, 180, 0};
        pending.placementScale = {2, 2, 2};
        pending.placementSize = {100, 50, 10};
        if (byNumber) {
            pending.placementWall = 1;
            p.AttachToWall2();
        } else {
            pending.attachWall = 1;
            p.AttachToWall();
        }
        EXPECT_EQ(root->wallParentIndex, 1) << name;
        EXPECT_EQ(root->collision, 0u) << name;
        EXPECT_FLOAT_EQ(root->offsetPosition.x, 40) << name;
        EXPECT_FLOAT_EQ(root->offsetRotation.y, 180) << name;
        // By number the size asks for half the box; the chosen wall leaves the scale alone.
        EXPECT_FLOAT_EQ(root->offsetScale.x, byNumber ? 0.5f : 1.0f) << name;
        EXPECT_FLOAT_EQ(root->offsetScale.z, byNumber ? 0.5f : 1.0f) << name;
        EXPECT_EQ(p.edit.selected, root) << name;
        ASSERT_NE(p.operations.operation, nullptr) << name;
        EXPECT_EQ(p.operations.operation->commands.size(), 1u) << name << ": one selection command";
        EXPECT_EQ(p.CallsOf("Fire_OnRebuildWall"), std::vector<std::string>{"Fire_OnRebuildWall(1,wall1)"}) << name;
        EXPECT_GT(Triangles(*room.scene.Wall(1), WallR), 2u) << name << ": the wall has its opening";
        EXPECT_TRUE(Idle(pending)) << name;
    }
}

TEST(AttachToWall, AWallThatIsNoWallAttachesNothingAndClearsThePlacement)
{
    for (const bool byNumber : {false, true}) {
        FixtureRoom room;
        TestPlayer& p = room.p;
        kubModel* root = room.AddFile("wnd_b.kub", {-100, 0, -10}, {100, 100, 10});
        const int32_t notAWall = static_cast<int32_t>(root->objectIndex);
        if (byNumber)
            p.placement.placementWall = notAWall;
        else
            p.placement.attachWall = notAWall;
        p.placement.placementPosition = {1, 2, 3};
        byNumber ? p.AttachToWall2() : p.AttachToWall();
        EXPECT_EQ(root->wallParentIndex, -1);
        EXPECT_EQ(p.edit.selected, nullptr);
        EXPECT_TRUE(Idle(p.placement));
    }
}

TEST(SizeToScale, TheScaleThatGivesTheRootTheSize)
{
    struct Case {
        const char* name;
        _D3DVECTOR hi; // box from (0, 0, 0)
        _D3DVECTOR size;
        _D3DVECTOR scale; // expected, from (3, 3, 3)
    };
    const Case cases[] = {
        {"all three", {200, 100, 20}, {100, 50, 10}, {0.5f, 0.5f, 0.5f}},
        {"a negative part: no size", {200, 100, 20}, {-1, 10, 10}, {3, 3, 3}},
        {"zero is a size", {200, 100, 20}, {0, 100, 40}, {0, 1, 2}},
        {"no extent along z keeps scale 1 there", {200, 100, 0}, {100, 50, 10}, {0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        FixtureRoom room;
        TestPlayer& p = room.p;
        room.AddFile("furn_x.kub", {0, 0, 0}, c.hi);
        p.placement.placementScale = {3, 3, 3};
        p.placement.placementSize = c.size;
        p.SizeToScale();
        EXPECT_FLOAT_EQ(p.placement.placementScale.x, c.scale.x) << c.name;
        EXPECT_FLOAT_EQ(p.placement.placementScale.y, c.scale.y) << c.name;
        EXPECT_FLOAT_EQ(p.placement.placementScale.z, c.scale.z) << c.name;
    }
}

// A wall number from the page that names no wall: the file is set down at its place instead, and hung on the wall it
// stands in when it is a fixture.
TEST(MoveToCamera, AWallNumberThatNamesNoWallPlacesThePieceAtItsPosition)
{
    FixtureRoom room;
    TestPlayer& p = room.p;
    kubModel* window = room.AddFixture("wnd_c.kub");
    _D3DMATRIX w0;
    p.GetWorldTransform(w0, room.scene.Wall(0));
    p.placement.placementPending = 1;
    p.placement.placementWall = 99;
    p.placement.placementPosition = {w0._41 + 30, 0, w0._43 + 2};
    p.placement.placementRotation = {0, room.scene.Wall(0)->offsetRotation.y, 0};
    p.MoveToCamera();
    EXPECT_EQ(window->wallParentIndex, 0) << "found in the wall it was set down in";
    EXPECT_NEAR(window->offsetPosition.x, 30, 1e-3);
    EXPECT_EQ(p.edit.selected, window);
    EXPECT_EQ(p.CallsOf("Fire_OnRebuildWall"), std::vector<std::string>{"Fire_OnRebuildWall(0,wall0)"});
    EXPECT_TRUE(Idle(p.placement));
}
