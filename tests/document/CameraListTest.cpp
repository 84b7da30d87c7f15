// The camera list's JSON form: what CameraInfoToJSON writes, SetCameraInfo reads back.

#include <gtest/gtest.h>

#include <string>

#include "TestPlayer.h"

namespace
{

CameraData Camera(_D3DVECTOR position, _D3DVECTOR rotation, int32_t orbit = 0, float distance = 0)
{
    CameraData camera;
    camera.position = position;
    camera.rotation = rotation;
    camera.orbit = orbit;
    camera.orbitDistance = distance;
    return camera;
}

TEST(CameraList, IsWrittenWithSortedKeysInTheSystemsNumberForm)
{
    TestPlayer player;
    std::string text;
    player.CameraInfoToJSON(text);
    EXPECT_EQ(text, "[]");
    player.view.cameraHistory = {Camera({1.5f, -2, 0.25f}, {0, 90, 0}), Camera({0, 0, 0}, {10, 0, 0}, 1, 0)};
    text.clear();
    player.CameraInfoToJSON(text);
    EXPECT_EQ(text,
              "[{\"pos\":[1.500000,-2,0.250000],\"rot\":[0,90,0]},{\"dist\":0,\"pos\":[0,0,0],\"rot\":[10,0,0]}]");
}

TEST(CameraList, ReadsBackWhatItWrites)
{
    TestPlayer source;
    source.view.cameraHistory = {Camera({1, 2, 3}, {4, 5, 6}, 1, 250), Camera({-1, 0.5f, 7}, {0, 180, 0})};
    std::string text;
    source.CameraInfoToJSON(text);
    TestPlayer player;
    player.SetCameraInfo(text);
    ASSERT_EQ(player.view.cameraHistory.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CameraData& a = source.view.cameraHistory[i];
        const CameraData& b = player.view.cameraHistory[i];
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(a.position.z, b.position.z);
        EXPECT_EQ(a.rotation.y, b.rotation.y);
        EXPECT_EQ(a.orbit, b.orbit);
        EXPECT_EQ(a.orbitDistance, b.orbitDistance);
    }
}

TEST(CameraList, ReadingAppendsAndKeepsZerosWhereAnElementHasNoTriple)
{
    struct Case {
        const char* name;
        const char* text;
        size_t count; // entries appended
        float x, ry;  // of the first appended entry
        int32_t orbit;
    };
    const Case cases[] = {
        {"one entry", "[{\"pos\":[1,2,3],\"rot\":[0,90,0]}]", 1, 1, 90, 0},
        {"pos of two elements", "[{\"pos\":[1,2],\"rot\":[0,90,0]}]", 1, 0, 90, 0},
        {"a non-numeric dist", "[{\"dist\":\"5\"}]", 1, 0, 0, 0},
        {"a numeric dist", "[{\"dist\":0}]", 1, 0, 0, 1},
        {"an item that is no number", "[{\"pos\":[1,\"2\",3]}]", 1, 0, 0, 0},
        {"a number beyond float", "[{\"pos\":[1e300,2,3]}]", 1, 0, 0, 0},
        {"an element that is no object", "[7]", 1, 0, 0, 0},
        {"null", "null", 0, 0, 0, 0},
        {"no JSON", "[{\"pos\":", 0, 0, 0, 0},
        {"an object", "{\"pos\":[1,2,3]}", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TestPlayer player;
        player.view.cameraHistory = {Camera({9, 9, 9}, {9, 9, 9})};
        player.SetCameraInfo(c.text);
        ASSERT_EQ(player.view.cameraHistory.size(), 1 + c.count) << c.name;
        EXPECT_EQ(player.view.cameraHistory[0].position.x, 9) << c.name << ": the list is not emptied";
        if (!c.count) continue;
        const CameraData& read = player.view.cameraHistory[1];
        EXPECT_EQ(read.position.x, c.x) << c.name;
        EXPECT_EQ(read.rotation.y, c.ry) << c.name;
        EXPECT_EQ(read.orbit, c.orbit) << c.name;
    }
}

} // namespace
