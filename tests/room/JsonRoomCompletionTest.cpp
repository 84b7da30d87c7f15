// The completion of a JSON-form room: its camera from the room values or the first saved camera, the overview
// orbit, the background, the merge text, the part sort buffer and the one room-built event.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "JsonRoomRig.h"
#include "SortRecords.h"

namespace
{

using namespace jsonroom;

constexpr int kRectangleCamera = 4 + 1 + 1 + 5;

CameraData Saved(float pitch)
{
    CameraData saved;
    saved.position = {10, 20, 30};
    saved.rotation = {pitch, 45, 0};
    return saved;
}

} // namespace

TEST(JsonRoomCompletion, TheCameraStandsWhereTheRoomPutsIt)
{
    RoomRig rig;
    rig.player.room.roomCameraPos = {100, 150, 200};
    rig.player.room.roomCameraRot = 30;
    rig.Build(Rectangle());
    ASSERT_EQ(rig.Built(), 1);
    const kubObject& camera = *rig.player.objects.FindByIndex(kRectangleCamera);
    ASSERT_EQ(camera.kind, KUB_CAMERA);
    EXPECT_EQ(camera.position.x, 100);
    EXPECT_EQ(camera.position.y, 150);
    EXPECT_EQ(camera.position.z, -200);
    EXPECT_EQ(camera.rotation.y, 30);
    EXPECT_EQ(rig.player.camera.cameraPosition.z, -200);
    EXPECT_NEAR(rig.player.view.homeCameraRotation.y, 30, 1e-3);
    EXPECT_NEAR(rig.player.camera.cameraMatrix._43, -200, 1e-3);
    EXPECT_EQ(rig.renderer->CallsOf("setViewAngle"), std::vector<std::string>{"setViewAngle(63.43)"});
}

TEST(JsonRoomCompletion, TheFirstSavedCameraKeepsItsPitchWhereTheWalkModeAllows)
{
    struct Case {
        const char* label;
        int walkMode;
        int viewMode;
        bool guide;
        float pitch, kept;
    };
    const Case cases[] = {
        {"walk-through", 4, -1, false, 120, 89},   {"orbit", 5, -1, false, 120, 0},
        {"orbit with guide", 5, -1, true, 120, 89}, {"free", 3, -1, false, 120, 120},
        {"free with view mode", 3, 1, false, 120, 89}, {"walk-through, down", 4, -1, false, -95, -89},
        {"orbit, down", 5, -1, false, -95, -89},    {"free, down", 3, -1, false, -95, -95},
    };
    for (const Case& c : cases) {
        RoomRig rig;
        rig.player.docs.savecamera = 1;
        rig.player.view.cameraHistory = {Saved(c.pitch)};
        rig.player.nav.walkthroughmode = c.walkMode;
        rig.player.view.viewMode = c.viewMode;
        rig.player.display.guideShown = c.guide;
        rig.Build(Rectangle());
        const kubObject& camera = *rig.player.objects.FindByIndex(kRectangleCamera);
        EXPECT_EQ(camera.rotation.x, c.kept) << c.label;
        EXPECT_EQ(camera.position.z, -30) << c.label;
    }
}

TEST(JsonRoomCompletion, TheOrbitReachesFromTheCameraAtFloorHeightToTheSceneMiddle)
{
    RoomRig rig;
    rig.player.nav.walkthroughmode = 5;
    rig.player.room.roomCameraPos = {300, 150, 0};
    rig.Build(Rectangle());
    _D3DVECTOR min, max;
    rig.player.GetSceneBox(min, max);
    const float dx = 300 - (min.x + max.x) / 2, dy = -(min.y + max.y) / 2, dz = -(min.z + max.z) / 2;
    EXPECT_NEAR(rig.player.view.orbitDistance, std::sqrt(dx * dx + dy * dy + dz * dz), 1e-3);
    EXPECT_EQ(rig.player.view.homeOrbitDistance, rig.player.view.orbitDistance);
    EXPECT_NEAR(rig.player.view.orbitCenter.z, rig.player.view.orbitDistance, 1e-3) << "straight ahead along z";
    EXPECT_EQ(rig.player.display.gridGeometry[0], (min.x + max.x) / 2);

    RoomRig saved;
    saved.player.nav.walkthroughmode = 5;
    saved.player.docs.savecamera = 1;
    CameraData orbit = Saved(-20);
    orbit.orbit = 1;
    orbit.orbitDistance = 777;
    saved.player.view.cameraHistory = {orbit};
    saved.Build(Rectangle());
    EXPECT_EQ(saved.player.view.orbitDistance, 777);
}

TEST(JsonRoomCompletion, TheRoomIsAnnouncedOnceWithItsBackgroundAndSortBuffer)
{
    RoomRig rig;
    rig.Build(Rectangle());
    EXPECT_EQ(rig.player.CallsOf("Fire_OnMadoriCreated").size(), 1u);
    EXPECT_EQ(rig.player.Urls(), std::vector<std::string>{"javascript:built()"});
    EXPECT_EQ(rig.player.sceneDraw.sortBuffer.size(), (4 * 10 + 1 + 1) * sizeof(DepthRecord));
    EXPECT_EQ(rig.player.display.bkColor, 0x404040u);
    EXPECT_EQ(rig.player.display.fileBkColor, 0x404040u);
    EXPECT_EQ(rig.renderer->CallsOf("background").back(), "background(0.25098,0.25098,0.25098)");
    EXPECT_EQ(rig.renderer->CallsOf("splash").back(), "splash(0)");
    EXPECT_TRUE(rig.TextsEmpty());

    RoomRig empty;
    empty.Build({"[]", "[]", "", ""});
    EXPECT_EQ(empty.Built(), 1);
    EXPECT_TRUE(empty.player.sceneDraw.sortBuffer.empty());
}

TEST(JsonRoomCompletion, AMergeTextWaitsForARemoteRoomsLoadChain)
{
    RoomRig remote;
    remote.player.load.pendingMergeText = "//ORV file v1.00\n";
    remote.Build(Rectangle());
    EXPECT_EQ(remote.player.load.pendingMergeText, "//ORV file v1.00\n");

    RoomRig local;
    local.player.load.localLoad = 1;
    local.player.load.pendingMergeText = "//ORV file v1.00\n";
    local.Build(Rectangle(), "/nowhere/rooms/room.zup");
    EXPECT_EQ(local.Built(), 1);
    EXPECT_TRUE(local.player.load.pendingMergeText.empty()) << "read into the built room";
    EXPECT_EQ(local.player.scene.files[0].packagePath, "/nowhere/rooms/room.zup");
}
