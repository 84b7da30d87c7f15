// Room skeletons: which object sits in which slot for both room forms, how the five room lights are set up, the one
// shadow-casting light of the JSON form, and counts from a page that the scene cannot hold.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "SceneBudget.h"
#include "TestPlayer.h"

namespace
{

struct LightExpectation {
    _D3DVECTOR rotation;
    float factor;
};

const LightExpectation kLights[5] = {
    {{-35, -45, 0}, 0.9f}, {{-35, 135, 0}, 0.9f}, {{-35, 45, 0}, 0.7f}, {{-35, 225, 0}, 0.7f}, {{90, 0, 0}, 0.5f},
};

// The five room lights from slot first on, with light 0 casting shadows when shadow is set, and the camera after.
void ExpectRoomLightsAndCamera(CQenPlyr& p, uint32_t first, bool shadow, const std::string& label)
{
    for (uint32_t k = 0; k < 5; ++k) {
        const std::string where = label + ", light " + std::to_string(k);
        kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(first + k));
        ASSERT_NE(object, nullptr) << where;
        ASSERT_EQ(object->kind, KUB_LIGHT) << where;
        const kubLight& light = *static_cast<kubLight*>(object);
        EXPECT_EQ(std::string(light.lightName), "light" + std::to_string(k)) << where;
        EXPECT_EQ(light.fileIndex, 0) << where;
        EXPECT_EQ(light.indexInFile, static_cast<int32_t>(first + k)) << where;
        EXPECT_FLOAT_EQ(light.rotation.x, kLights[k].rotation.x) << where;
        EXPECT_FLOAT_EQ(light.rotation.y, kLights[k].rotation.y) << where;
        EXPECT_FLOAT_EQ(light.zeroRotation.x, kLights[k].rotation.x) << where;
        EXPECT_FLOAT_EQ(light.position.x + light.position.y + light.position.z, 0) << where;
        const float grey = 240.0f / 255.0f * kLights[k].factor;
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(light.colour[c], grey) << where << ", component " << c;
            EXPECT_FLOAT_EQ(light.baseColour[c], grey) << where << ", component " << c;
        }
        EXPECT_FLOAT_EQ(light.colour[3], 1) << where;
        EXPECT_EQ(light.castShadow, shadow && k == 0 ? 1u : 0u) << where;
        EXPECT_FLOAT_EQ(light.shadowDensity, 0.4f) << where;
    }
    // The light's aim is in its matrix: light 4 shines straight down.
    const kubObject* down = p.objects.FindByIndex(static_cast<int32_t>(first + 4));
    EXPECT_NEAR(std::abs(down->localMatrix._32), 1, 1e-5) << label;
    kubObject* camera = p.objects.FindByIndex(static_cast<int32_t>(first + 5));
    ASSERT_NE(camera, nullptr) << label;
    EXPECT_EQ(camera->kind, KUB_CAMERA) << label;
    EXPECT_EQ(camera->indexInFile, static_cast<int32_t>(first + 5)) << label;
}

// The counts of one JSON-form skeleton request, named.
struct Case {
    const char* name;
    int walls;
    int floors;
    int ceilings;
};

TEST(RoomSkeleton, JsonFormSlotsFollowTheCounts)
{
    const Case cases[] = {
        {"empty room", 0, 0, 0},
        {"three walls, a floor and a ceiling", 3, 1, 1},
        {"odd floors and ceilings", 2, 3, 5},
        {"floors only", 0, 4, 0},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        ASSERT_EQ(p.CreateScene2(c.walls, c.floors, c.ceilings), 1) << c.name;
        const uint32_t n = static_cast<uint32_t>(c.walls + c.floors + c.ceilings);
        EXPECT_EQ(p.objects.Size(), n + 6) << c.name;
        EXPECT_EQ(p.objects.nextSlot, n + 6) << c.name;
        for (uint32_t slot = 0; slot < n; ++slot) {
            const std::string where = std::string(c.name) + ", slot " + std::to_string(slot);
            kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(slot));
            ASSERT_NE(object, nullptr) << where;
            ASSERT_EQ(object->kind, KUB_MODEL) << where;
            const kubModel& model = *static_cast<kubModel*>(object);
            const bool isWall = slot < static_cast<uint32_t>(c.walls);
            const uint32_t kind = isWall                                             ? RoomKindWall
                                  : slot < static_cast<uint32_t>(c.walls + c.floors) ? RoomKindFloor
                                                                                     : RoomKindCeiling;
            EXPECT_EQ(model.roomKind, kind) << where;
            EXPECT_EQ(model.attributeCount, isWall ? 10u : 1u) << where;
            EXPECT_NE(model.attributes, nullptr) << where;
            EXPECT_EQ(model.pickable, isWall ? 1u : 0u) << where;
            EXPECT_EQ(model.pickableInChain, isWall ? 1u : 0u) << where;
            EXPECT_EQ(model.fileIndex, 0) << where;
            EXPECT_EQ(model.indexInFile, static_cast<int32_t>(slot)) << where;
        }
        ExpectRoomLightsAndCamera(p, n, true, c.name);
        EXPECT_EQ(p.sceneDraw.lightCount, 1) << c.name << ": exactly one shadow-casting light";
        EXPECT_EQ(p.scene.sceneLoaded, 1) << c.name;
        EXPECT_NE(p.sceneDraw.envTexture, nullptr) << c.name << ": the built-in environment map";
    }
}

TEST(RoomSkeleton, StringFormHasLightsCameraAndTheRoomModel)
{
    TestPlayer p;
    ASSERT_EQ(p.CreateScene(), 1);
    EXPECT_EQ(p.objects.Size(), 7u);
    ExpectRoomLightsAndCamera(p, 0, false, "string form");
    EXPECT_EQ(p.sceneDraw.lightCount, 0) << "no light casts shadows";
    kubObject* room = p.objects.FindByIndex(6);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->kind, KUB_MODEL);
    EXPECT_EQ(static_cast<kubModel*>(room)->roomKind, static_cast<uint32_t>(RoomKindModel));
    EXPECT_EQ(room->indexInFile, 6);
    EXPECT_EQ(p.scene.sceneLoaded, 1);
    EXPECT_NE(p.sceneDraw.envTexture, nullptr);
}

TEST(RoomSkeleton, CountsTheSceneCannotHoldAreRefusedBeforeAnythingIsMade)
{
    const int budget = static_cast<int>(kSceneObjectBudget);
    const Case cases[] = {
        {"negative walls", -1, 0, 0},
        {"negative ceilings", 2, 1, INT_MIN},
        {"one past the budget", budget - 6, 1, 0},
        {"sum past int", INT_MAX, INT_MAX, INT_MAX},
        {"each huge", 0, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        EXPECT_EQ(p.CreateScene2(c.walls, c.floors, c.ceilings), 0) << c.name;
        EXPECT_EQ(p.objects.Size(), 0u) << c.name;
        EXPECT_EQ(p.scene.sceneLoaded, 0) << c.name;
        EXPECT_EQ(p.sceneDraw.lightCount, 0) << c.name;
    }
}

TEST(RoomSkeleton, AFullTableStopsTheSkeletonUnready)
{
    for (int form = 0; form < 2; ++form) {
        TestPlayer p;
        ASSERT_TRUE(p.objects.ReAllocate(1));
        ASSERT_NE(p.objects.AddDummy(1, 0), nullptr);
        EXPECT_EQ(form == 0 ? p.CreateScene() : p.CreateScene2(2, 1, 1), 0) << "form " << form;
        EXPECT_EQ(p.scene.sceneLoaded, 0) << "form " << form;
        EXPECT_EQ(p.sceneDraw.lightCount, 0) << "form " << form;
    }
}

} // namespace
