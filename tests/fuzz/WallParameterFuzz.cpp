// Arbitrary bytes as a page's wall-parameter text, applied to a free-standing panel and to a wall of a small room,
// directly and through the scripting method in the plan view. Whatever the text, each wall stays buildable: a
// finite, positive thickness, base heights within its height and no more voids than a wall may have.
#include "RoomScene.h"
#include "Room/RoomLimits.h"
#include "TestPlayer.h"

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
    TestPlayer player;
    if (!roomscene::MakeBoxRoom(player)) return 0;
    kubModel* panel = roomscene::AddPanel(player, 100, 200, 8);
    if (!panel) return 0;
    kubModel* wall = static_cast<kubModel*>(player.objects.FindByIndex(2));

    player.SetWallParameter(panel, text.c_str());
    player.SetWallParameter(wall, text.c_str());
    Check(*panel);
    Check(*wall);

    player.camera.cameraMode = 1;
    player.camera.topView = 1;
    player.edit.selected = wall;
    player.ScriptSetWallParameter(text.c_str());
    Check(*wall);
    return 0;
}
