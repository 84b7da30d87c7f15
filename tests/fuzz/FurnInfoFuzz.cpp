// SetFurnInfo on two arbitrary texts as a page hands them in (the input's bytes before its first zero byte are the
// document, those after it the furniture blocks). The merge text is empty or made of whole lines with its three
// count lines, and the reader that later takes it fills record tables that name only its files, also once the
// room and fixture entries are dropped as for an added document.
#include "DocumentFuzz.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestPlayer* player = NewDocumentPlayer();
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t split = static_cast<size_t>(std::find(bytes, bytes + size, '\0') - bytes);
    const std::string document(bytes, split);
    const std::string furniture = split < size ? std::string(bytes + split + 1, size - split - 1) : std::string();

    player->load.pendingMergeText = "stale";
    player->SetFurnInfo(document.c_str(), split < size ? furniture.c_str() : nullptr);
    const std::string merged = player->load.pendingMergeText;
    if (merged == "stale") std::abort();
    if (merged.empty()) return 0;
    if (merged.back() != '\n') std::abort();
    if (merged.find("\nnofile=") == std::string::npos || merged.find("\nnoobj=") == std::string::npos ||
        merged.find("\nnoatr=") == std::string::npos)
        std::abort();

    ClearDocumentTables(*player);
    std::vector<char> text(merged.begin(), merged.end());
    text.push_back('\0');
    player->ParseSceneInfo(text.data());
    player->RemoveRoomAndFixtures(0);
    const int32_t files = static_cast<int32_t>(player->scene.files.size());
    for (const OBJDATA& record : player->records.objParams)
        if (record.fileIndex < -1 || record.fileIndex >= files) std::abort();
    for (const KUBDATA& file : player->scene.files)
        if (file.fileName.find("furn_") == std::string::npos) std::abort();
    return 0;
}
