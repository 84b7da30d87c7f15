// A JSON-form room description from a page through the room builder, without a renderer: the input's lines are the
// walls2, points2, floors2 and ceilings2 texts. Whatever it builds keeps its plan indexes within the plan.
#include "TestPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string texts[4];
    size_t start = 0;
    for (int k = 0; k < 4 && start <= input.size(); ++k) {
        const size_t end = k == 3 ? input.size() : std::min(input.find('\n', start), input.size());
        texts[k] = input.substr(start, end - start);
        start = end + 1;
    }

    TestPlayer player;
    player.load.localLoad = 0;
    player.scene.files.resize(1);
    player.room.room2Walls = texts[0];
    player.room.room2Points = texts[1];
    player.room.room2Floors = texts[2];
    player.room.room2Ceilings = texts[3];
    player.room.roomPackage = "http://example.test/rooms/room.zup";
    player.CreateMadori2();

    const size_t points = player.plan.planPoints2.size();
    for (const kubSegment& s : player.plan.planSegments)
        if (s.start < 0 || s.end < 0 || size_t(s.start) >= points || size_t(s.end) >= points) std::abort();
    if (player.CallsOf("Fire_OnMadoriCreated").size() + player.CallsOf("Fire_OnErrorLoadingData").size() > 1)
        std::abort();
    return 0;
}
