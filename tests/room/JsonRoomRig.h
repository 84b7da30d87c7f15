// A player that builds JSON-form rooms from texts written in code, with a renderer that records its calls and
// draws nothing; and the sample rooms the tests build.
#pragma once

#include <cstring>
#include <string>

#include "FakeThreeDLib.h"
#include "TestPlayer.h"

namespace jsonroom
{

// A wall between points a and b of thickness 10 and height 240, with the given extra keys ("" none) and sides.
inline std::string Wall(const std::string& name, int a, int b, const std::string& extra = "",
                        const std::string& attr = R"({"r":{},"l":{}})")
{
    return R"({"name":")" + name + R"(","pts":[)" + std::to_string(a) + "," + std::to_string(b) +
           R"(],"height":240,"thick":10,"attr":)" + attr + (extra.empty() ? "" : "," + extra) + "}";
}

// Walls along a closed outline of count points, named w0, w1, ...
inline std::string WallsAround(int count)
{
    std::string text = "[";
    for (int k = 0; k < count; ++k)
        text += (k ? "," : "") + Wall("w" + std::to_string(k), k, (k + 1) % count);
    return text + "]";
}

// The sample rooms, as the texts write them (outlines counter-clockwise, y up).
constexpr const char* kRectanglePoints = "[[0,0],[400,0],[400,300],[0,300]]";
constexpr const char* kLShapePoints = "[[0,0],[400,0],[400,200],[200,200],[200,400],[0,400]]";

struct RoomTexts {
    std::string walls, points, floors, ceilings;
};

inline RoomTexts Rectangle()
{
    return {WallsAround(4), kRectanglePoints, R"([{"name":"floor","pts":[0,1,2,3],"tex":"oak.jpg","ref":12.7}])",
            R"([{"name":"ceiling","pts":[0,1,2,3]}])"};
}

inline RoomTexts LShape()
{
    return {WallsAround(6), kLShapePoints, R"([{"name":"floor","pts":[0,1,2,3,4,5]}])",
            R"([{"name":"ceiling","pts":[0,1,2,3,4,5],"height":250}])"};
}

class RoomRig
{
public:
    RoomRig()
    {
        player.renderer = renderer;
        player.scene.files.resize(1);
        player.load.localLoad = 0; // textures are registered, never read from disk
        player.SetProperty("onmadoricreated", "built");
        player.SetProperty("onerrorloadingdata", "failed");
    }

    // Hands the texts and a package to the player and builds.
    void Build(const RoomTexts& texts, const std::string& package = "http://example.test/rooms/room.zup")
    {
        player.room.room2Walls = texts.walls;
        player.room.room2Points = texts.points;
        player.room.room2Floors = texts.floors;
        player.room.room2Ceilings = texts.ceilings;
        player.room.roomPackage = package;
        player.CreateMadori2();
    }

    kubModel& Model(int slot) { return *static_cast<kubModel*>(player.objects.FindByIndex(slot)); }
    bool IsModel(int slot)
    {
        const kubObject* o = player.objects.FindByIndex(slot);
        return o && o->kind == KUB_MODEL;
    }
    std::string Name(int slot) { return std::string(Model(slot).name, strnlen(Model(slot).name, 16)); }
    static std::string PartName(const kubAttribute& part) { return std::string(part.name, strnlen(part.name, 16)); }

    int Built() const { return static_cast<int>(player.CallsOf("Fire_OnMadoriCreated").size()); }
    std::vector<std::string> Errors() const { return player.CallsOf("Fire_OnErrorLoadingData"); }
    bool TextsEmpty() const
    {
        return player.room.room2Walls.empty() && player.room.room2Points.empty() &&
               player.room.room2Floors.empty() && player.room.room2Ceilings.empty() &&
               player.room.roomPackage.empty();
    }

    TestPlayer player;
    FakeThreeDLib* renderer = new FakeThreeDLib; // the player's, deleted with it
};

} // namespace jsonroom
