// Arbitrary bytes as a page's wall-parameter text, applied to a free-standing panel and to a wall of a small built
// room, directly and through the scripting method in the plan view. Whatever the text, each wall stays buildable: a
// finite, positive thickness, base heights within its height and no more voids than a wall may have.
#include "../room/WallScene.h"
#include "Room/RoomLimits.h"

#include <cmath>
#include <string>

namespace
{

void Check(const kubModel& wall)
{
    bool good = std::isfinite(wall.thickness) && wall.thickness > 0 && wall.voidCount <= kMostWallVoids &&
                (wall.voidCount == 0) == (wall.voids == nullptr);
    for (float base : wall.baseHeights)
        good = good && base >= 0 && base <= wall.height;
    for (uint32_t i = 0; i < wall.voidCount; ++i)
        good = good && wall.voids[i].left < wall.voids[i].right && wall.voids[i].bottom < wall.voids[i].top;
    if (!good) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WallScene scene({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}, {3, 0, 10}});
    scene.BuildAll();
    kubModel* panel = scene.AddPanel(100, 200, 8);
    scene.BuildPanel(panel);
    kubModel* wall = scene.Wall(2);
    CQenPlyr& p = scene.p;

    p.SetWallParameter(panel, text.c_str());
    p.SetWallParameter(wall, text.c_str());
    Check(*panel);
    Check(*wall);

    p.camera.cameraMode = 1;
    p.camera.topView = 1;
    p.edit.selected = wall;
    p.ScriptSetWallParameter(text.c_str());
    Check(*wall);
    return 0;
}
