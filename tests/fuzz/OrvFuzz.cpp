// The Orv document reader on arbitrary text, as a web page hands it in: only the record tables are filled (no file
// is fetched). Every record it makes names a file of the table or none, and every part name stays terminated.
// The records are then applied to a small standing scene (models of files 0 and 1, a room wall with its segment,
// a panel, a clone): groups and sequences stay within their bounds, wall parents name walls, and the user data
// items the text brought go through the page's setter and come out on one line each.
#include "Document/DocumentLimits.h"
#include "Document/UserDataItems.h"
#include "SceneObject.h"
#include "DocumentFuzz.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// Slots 0 and 1: models 0 and 1 of file 0 (model 1 a "pillar"); slot 2 a room wall of file 1, slot 3 a panel of
// file 1, slot 4 a clone of slot 0 as object 2 of file 0. Parts "a", "b1", "a".
void BuildScene(TestPlayer& p)
{
    p.objects.ReAllocate(5);
    const int32_t files[4] = {0, 0, 1, 1};
    const int32_t ids[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        kubModel* m = p.objects.AddModel(files[i], ids[i]);
        std::strcpy(m->name, i == 1 ? "pillar" : "model");
        m->Create(3, 0, nullptr);
        std::strcpy(m->attributes[0].name, "a");
        std::strcpy(m->attributes[1].name, "b1");
        std::strcpy(m->attributes[2].name, "a");
    }
    static_cast<kubModel*>(p.objects.FindByIndex(2))->roomKind = RoomKindWall;
    static_cast<kubModel*>(p.objects.FindByIndex(3))->roomKind = RoomKindWallPanel;
    p.objects.AddClone(0, 2)->source = static_cast<kubModel*>(p.objects.FindByIndex(0));
    p.plan.planSegments.resize(3);
}

void ResetScene(TestPlayer& p)
{
    for (uint32_t slot = 0; slot < 4; ++slot) {
        kubModel* m = static_cast<kubModel*>(p.objects.FindByIndex(static_cast<int32_t>(slot)));
        m->groupId = m->wallParentIndex = -1;
        for (uint32_t k = 0; k < m->attributeCount; ++k)
            m->attributes[k].sequence = -1;
    }
}

bool IsWall(const TestPlayer& p, int32_t slot)
{
    const kubObject* o = p.objects.FindByIndex(slot);
    return o && o->kind == KUB_MODEL &&
           (static_cast<const kubModel*>(o)->roomKind == RoomKindWall ||
            static_cast<const kubModel*>(o)->roomKind == RoomKindWallPanel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestPlayer* player = [] {
        TestPlayer* p = NewDocumentPlayer();
        p->anim.useplayedanim = 1;
        BuildScene(*p);
        return p;
    }();
    // An empty text leaves the tables as they were: each input starts from empty ones.
    ClearDocumentTables(*player);
    if (!player->objects.FindByIndex(4)) BuildScene(*player); // a reader that ran out of memory empties the scene
    ResetScene(*player);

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

    // Applying: the chain's order, then the output numbers as a writer takes them.
    player->records.sequences.resize(4);
    const int count = static_cast<int>(player->records.objParams.size());
    for (int i = 0; i < count; ++i)
        player->FixGroup(i);
    for (int i = 0; i < count; ++i)
        player->FixToWall(i);
    for (int i = 0; i < static_cast<int>(player->records.atrParams.size()); ++i)
        player->FixAttribute(i);
    if (player->records.groups.size() > static_cast<size_t>(kMostDocumentGroups)) std::abort();
    if (!SequencesInTable(*player)) std::abort();
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const kubObject* o = player->objects.FindByIndex(static_cast<int32_t>(slot));
        if (o->wallParentIndex != -1 && !IsWall(*player, o->wallParentIndex)) std::abort();
        if (o->groupId != -1 && static_cast<size_t>(o->groupId) >= player->records.groups.size()) std::abort();
    }
    player->ResetGroup();
    player->ResetSequence();
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const kubModel* m = static_cast<const kubModel*>(player->objects.FindByIndex(static_cast<int32_t>(slot)));
        player->GetUndeletedGroup(m->groupId);
        for (uint32_t k = 0; k < m->attributeCount; ++k)
            player->GetUndeletedSequence(m->attributes[k].sequence);
    }

    // The items the text brought, set again by the page: every line written holds one item.
    const std::vector<MyChunk> brought = player->records.chunks;
    player->records.chunks.clear();
    for (const MyChunk& item : brought)
        player->SetMyChunk(item.name.c_str(), item.value.c_str());
    std::string lines;
    AppendItemLines(player->records.chunks, lines);
    size_t breaks = 0;
    for (char c : lines) {
        if (c == '\r') std::abort();
        breaks += c == '\n';
    }
    if (breaks != player->records.chunks.size()) std::abort();
    return 0;
}
