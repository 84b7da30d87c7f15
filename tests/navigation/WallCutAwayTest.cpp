// The overview wall cut-away on a rectangular JSON-form room: walls between the camera and the room's middle go,
// the far wall and the walls seen edge-on stay; the plan view, other room forms and a walk-through without the
// wall-hiding option leave the markers alone; a selection on a cut-away wall is let go.

#include <gtest/gtest.h>

#include "CameraScene.h"

#include <array>

using namespace camera_scene;

namespace
{

// Walls 0 south (z 0), 1 east (x 400), 2 north (z 300), 3 west (x 0): objects 0 to 3, segments 0 to 3.
struct Room {
    TestPlayer p;
    explicit Room(int kind = 4)
    {
        const float corners[4][2] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
        for (int i = 0; i < 4; ++i) {
            using namespace mesh_scene;
            const float* a = corners[i];
            const float* b = corners[(i + 1) % 4];
            AddMeshModel(p, 0, {{UprightQuad(a[0], a[1], b[0], b[1], 0, 250), 1, 0}}, RoomKindWall);
            p.plan.planPoints2.emplace_back(a[0], a[1]);
            kubSegment wall;
            wall.start = wall.control1 = i;
            wall.end = wall.control2 = (i + 1) % 4;
            p.plan.planSegments.push_back(wall);
        }
        KUBDATA file;
        file.kind = kind;
        p.scene.files.push_back(file);
        p.view.viewMode = 2;
    }
    std::array<int, 4> Markers() const
    {
        std::array<int, 4> m{};
        for (int i = 0; i < 4; ++i)
            m[size_t(i)] = p.objects.FindByIndex(i)->hidden;
        return m;
    }
    void Mark(int value)
    {
        for (int i = 0; i < 4; ++i)
            p.objects.FindByIndex(i)->hidden = uint8_t(value);
    }
    void Look(const _D3DVECTOR& degrees, const _D3DVECTOR& from)
    {
        PlaceCamera(p, degrees, from);
        p.CheckSegmentVisibility();
    }
};

TEST(WallCutAway, WallsBetweenTheCameraAndTheRoomGo)
{
    struct Case {
        const char* name;
        _D3DVECTOR degrees, from;
        std::array<int, 4> markers;
    };
    const Case cases[] = {
        {"from the south along +z", {0, 0, 0}, {200, 150, -500}, {1, 0, 0, 0}},
        {"from the west along +x", {0, -90, 0}, {-500, 150, 150}, {0, 0, 0, 1}},
        {"from the north-east corner, diagonally", {0, 135, 0}, {700, 150, 600}, {0, 1, 1, 0}},
        {"from inside, nothing ahead is nearer", {0, 0, 0}, {200, 150, 50}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Room room;
        room.Look(c.degrees, c.from);
        EXPECT_EQ(room.Markers(), c.markers) << c.name;
    }
}

TEST(WallCutAway, PlanViewOtherRoomFormsAndWalkingWithoutHidingKeepTheMarkers)
{
    struct Case {
        const char* name;
        int kind, viewMode, cameraMode, topView, hideWalls;
    };
    const Case cases[] = {
        {"plan view", 4, 0, 2, 1, 1},
        {"a room from a scene file", 1, 2, 0, 0, 1},
        {"a room from the string form", 2, 2, 0, 0, 1},
        {"walk-through without wall hiding", 4, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Room room(c.kind);
        room.p.view.viewMode = c.viewMode;
        room.p.camera.cameraMode = c.cameraMode;
        room.p.camera.topView = c.topView;
        room.p.display.hidewallmode = uint8_t(c.hideWalls);
        room.Mark(1);
        room.Look({0, 0, 0}, {200, 150, -500});
        EXPECT_EQ(room.Markers(), (std::array<int, 4>{1, 1, 1, 1})) << c.name;
    }
    Room walking;
    walking.p.view.viewMode = 1;
    walking.Look({0, 0, 0}, {200, 150, -500});
    EXPECT_EQ(walking.Markers(), (std::array<int, 4>{1, 0, 0, 0})) << "walk-through with wall hiding (the default)";
}

TEST(WallCutAway, ASelectionOnACutAwayWallIsLetGo)
{
    Room room;
    kubModel* window = mesh_scene::AddMeshModel(room.p, 1, {{mesh_scene::UprightQuad(100, 0, 200, 0, 80, 180), 1, 0}});
    window->wallParentIndex = 0;
    room.p.edit.selected = window;
    room.p.edit.groupingmode = 1;
    room.Look({0, 0, 0}, {200, 150, -500});
    EXPECT_EQ(room.p.edit.selected, nullptr);
    EXPECT_EQ(room.p.edit.groupingmode, 0);
    EXPECT_EQ(room.p.CallsOf("Fire_OnDeselect").size(), 1u);
    EXPECT_EQ(room.p.CallsOf("Fire_OnGroupingModeEnd").size(), 1u);

    room.p.edit.selected = window;
    room.Look({0, 180, 0}, {200, 150, 800});
    EXPECT_EQ(room.p.edit.selected, window) << "seen from the north the south wall stays";
}

TEST(WallCutAway, ViewModeChangesAndCameraMovesRunIt)
{
    Room room;
    room.p.view.viewMode = 1;
    room.p.display.hidewallmode = 0;
    PlaceCamera(room.p, {0, 0, 0}, {200, 150, -500});
    room.p.SetViewMode(2);
    room.p.SetCameraPosition(200, 150, -500);
    room.p.SetCameraRotation(0, 0, 0);
    EXPECT_EQ(room.Markers(), (std::array<int, 4>{1, 0, 0, 0}));
    room.p.TurnLeftRight(90); // now looking along +x from the south-west
    room.p.SetCameraPosition(-500, 150, 150);
    EXPECT_EQ(room.Markers(), (std::array<int, 4>{0, 0, 0, 1}));
}

} // namespace
