// A string-form room description from a page through the room builder, without a renderer: the input's lines are
// the points, walls, floors and attrs texts of CreateMadori. Whatever it builds names only vertices that exist and
// sequences the table holds, and it ends in one event at most.
#include "DocumentFuzz.h"
#include "RoomFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto texts = RoomTexts(data, size);
    TestPlayer player;
    PrepareRoomPlayer(player);
    player.room.roomPoints = texts[0];
    player.room.roomWalls = texts[1];
    player.room.roomFloors = texts[2];
    player.room.roomAttrs = texts[3];
    player.CreateMadori();

    for (kubObject* o = player.objects.Start(KUB_MODEL); o; o = player.objects.Next(KUB_MODEL)) {
        const kubModel& model = *static_cast<const kubModel*>(o);
        for (uint32_t p = 0; p < model.attributeCount; ++p) {
            const DISPLAYLIST* list = model.attributes[p].displayList.get();
            for (uint32_t c = 0; list && c < list->cornerCount; ++c)
                if (list->corners[c].vertex >= model.vertexCount) std::abort();
        }
    }
    if (!AtMostOneRoomEvent(player) || !SequencesInTable(player)) std::abort();

    // The same texts through the conversion to the JSON form, and that form through its builder.
    player.Reset();
    player.scene.files.resize(1);
    player.scene.files[0].kind = 4;
    player.room.roomPoints = texts[0];
    player.room.roomWalls = texts[1];
    player.room.roomFloors = texts[2];
    player.room.roomAttrs = texts[3];
    player.ConvertToMadori2();
    if (player.plan.madoriConverted) player.CreateMadori2();
    if (!SequencesInTable(player)) std::abort();
    return 0;
}
