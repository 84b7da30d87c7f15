// The Orv document reader on arbitrary text, as a web page hands it in: only the record tables are filled (no file
// is fetched). Every record it makes names a file of the table or none, and every part name stays terminated.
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
        p->anim.useplayedanim = 1;
        p->docs.orvversion = 2;
        return p;
    }();
    // An empty text leaves the tables as they were: each input starts from empty ones.
    player->scene.files.clear();
    player->records.objParams.clear();
    player->records.atrParams.clear();
    player->records.chunks.clear();
    player->view.cameraHistory.clear();
    player->calls.clear(); // the events a test player records would pile up
    player->opened.clear();

    std::vector<char> text(data, data + size);
    text.push_back('\0');
    player->ParseSceneInfo(text.data());

    const int32_t files = static_cast<int32_t>(player->scene.files.size());
    for (const OBJDATA& record : player->records.objParams)
        if (record.fileIndex < -1 || record.fileIndex >= files) std::abort();
    for (const ATRDATA& record : player->records.atrParams) {
        if (record.fileIndex < -1 || record.fileIndex >= files) std::abort();
        if (record.name[sizeof record.name - 1] != '\0') std::abort();
    }
    return 0;
}
