// A JSON-form room description from a page through the room builder, without a renderer: the input's lines are the
// walls2, points2, floors2 and ceilings2 texts. Whatever it builds keeps its plan indexes within the plan and its
// parts' sequences within the sequence table.
#include "DocumentFuzz.h"
#include "RoomFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto texts = RoomTexts(data, size);
    TestPlayer player;
    PrepareRoomPlayer(player);
    player.room.room2Walls = texts[0];
    player.room.room2Points = texts[1];
    player.room.room2Floors = texts[2];
    player.room.room2Ceilings = texts[3];
    player.CreateMadori2();

    const size_t points = player.plan.planPoints2.size();
    for (const kubSegment& s : player.plan.planSegments)
        if (s.start < 0 || s.end < 0 || size_t(s.start) >= points || size_t(s.end) >= points) std::abort();
    if (!AtMostOneRoomEvent(player) || !SequencesInTable(player)) std::abort();
    return 0;
}
