// The JSON scene description reader on arbitrary text, as a web page hands it in: only the record tables and the
// room, backdrop, camera and view settings are filled (no file is fetched). Every record names an entry of the
// table, every part name stays terminated, and the room texts the reader keeps parse as the JSON module reads them.
#include "KubJson.h"
#include "SceneObject.h"
#include "TestPlayer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestPlayer* player = [] {
        auto* p = new TestPlayer;
        p->SetDocumentBase("http://page.example/");
        p->load.localLoad = 0;
        p->load.baseDirectory = "http://page.example/docs/";
        p->docs.orvversion = 2;
        p->camera.innerviewmode = 9;
        return p;
    }();
    player->scene.files.clear();
    player->records.objParams.clear();
    player->records.atrParams.clear();
    player->view.cameraHistory.clear();
    player->room.room2Walls.clear();
    player->room.room2Floors.clear();
    player->room.room2Ceilings.clear();
    player->room.room2Points.clear();
    player->calls.clear();
    player->opened.clear();

    std::vector<char> text(data, data + size);
    text.push_back('\0');
    player->UnmapJSON(text.data());

    const int32_t files = static_cast<int32_t>(player->scene.files.size());
    for (const OBJDATA& record : player->records.objParams)
        if (record.fileIndex < 0 || record.fileIndex >= files) std::abort();
    for (const ATRDATA& record : player->records.atrParams) {
        if (record.fileIndex < 0 || record.fileIndex >= files) std::abort();
        if (record.name[sizeof record.name - 1] != '\0') std::abort();
    }
    for (const std::string* kept : {&player->room.room2Walls, &player->room.room2Floors,
                                     &player->room.room2Ceilings, &player->room.room2Points}) {
        kubjson::Value value;
        if (!kept->empty() && !kubjson::Parse(*kept, value)) std::abort();
    }
    return 0;
}
