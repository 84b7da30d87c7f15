// A string-form room description from a page through the room builder, without a renderer: the input's lines are
// the points, walls, floors and attrs texts of CreateMadori. Whatever it builds names only vertices that exist, and
// it ends in one event at most.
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
    player.room.roomPoints = texts[0];
    player.room.roomWalls = texts[1];
    player.room.roomFloors = texts[2];
    player.room.roomAttrs = texts[3];
    player.room.roomPackage = "http://example.test/rooms/room.zup";
    player.CreateMadori();

    for (kubObject* o = player.objects.Start(KUB_MODEL); o; o = player.objects.Next(KUB_MODEL)) {
        const kubModel& model = *static_cast<const kubModel*>(o);
        for (uint32_t p = 0; p < model.attributeCount; ++p) {
            const DISPLAYLIST* list = model.attributes[p].displayList.get();
            for (uint32_t c = 0; list && c < list->cornerCount; ++c)
                if (list->corners[c].vertex >= model.vertexCount) std::abort();
        }
    }
    if (player.CallsOf("Fire_OnMadoriCreated").size() + player.CallsOf("Fire_OnErrorLoadingData").size() > 1)
        std::abort();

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
    return 0;
}
