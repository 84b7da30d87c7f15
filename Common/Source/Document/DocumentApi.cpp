// The scene documents' operations that the page's scripting methods reach. Not yet built: writing documents, merging,
// furniture info, groups, sequences and the JSON answers come with the document writer and the queries; until then
// the writers answer empty texts and the queries no text. A document or JSON text handed in is kept and a reload of
// its pseudo file requested, for the readers to pick up; user data items and the local open and save requests
// work already.

#include "QenPlyr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

char* NewTextCopy(const char* text)
{
    if (!text) text = "";
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void CQenPlyr::GetSceneInfo(char** out)
{
    *out = NewTextCopy("");
}

void CQenPlyr::SetSceneInfo(const char* text)
{
    load.pendingOrvText = text ? text : "";
    load.reloadUrl = load.baseDirectory + "SetSceneInfo.orv";
    load.reloadPending = 1;
}

void CQenPlyr::SaveOrvLocal(const char* name, char* path)
{
    docs.defaultSaveName = name ? name : "";
    CopyToSlot(host.pendingAction, kPendingActionSize, "SaveOrvLocalProc");
    path[0] = '\0';
}

void CQenPlyr::LoadOrvLocal(char* path)
{
    CopyToSlot(host.pendingAction, kPendingActionSize, "LoadOrvLocalProc");
    path[0] = '\0';
}

void CQenPlyr::SetMyChunk(const char* name, const char* value)
{
    if (!name || !*name) return;
    auto found =
        std::find_if(records.chunks.begin(), records.chunks.end(), [&](const MyChunk& c) { return c.name == name; });
    if (!value || !*value) {
        if (found != records.chunks.end()) records.chunks.erase(found);
    } else if (found != records.chunks.end()) {
        found->value = value;
    } else {
        records.chunks.emplace_back(name, value);
    }
}

void CQenPlyr::GetMyChunk(const char* name, char** out)
{
    std::string value;
    if (name && *name)
        for (const MyChunk& chunk : records.chunks)
            if (chunk.name == name) {
                value = chunk.value;
                break;
            }
    *out = NewTextCopy(value.c_str());
}

void CQenPlyr::ResetMyChunk()
{
    records.chunks.clear();
}

void CQenPlyr::GetKubNames(char** out)
{
    *out = NewTextCopy("");
}

void CQenPlyr::MergeToRoom(const char*, const char*) {}

void CQenPlyr::SetFurnInfo(const char*, const char*) {}

void CQenPlyr::GetOrvInfo(char** out)
{
    *out = NewTextCopy("");
}

void CQenPlyr::GetOrvInfo2(char** out)
{
    *out = NewTextCopy("");
}

void CQenPlyr::MapJSON(char** out)
{
    *out = nullptr;
}

void CQenPlyr::ScriptUnmapJSON(const char* text)
{
    load.pendingJsonText = text ? text : "";
    load.reloadUrl = load.baseDirectory + "UnmapJSON.orv";
    load.reloadPending = 1;
}

void CQenPlyr::GetObjectParameter(char** out)
{
    *out = nullptr;
}

void CQenPlyr::GetAttributeList(int32_t, const char*, char** out)
{
    *out = nullptr;
}

void CQenPlyr::GetGroupList(char** out)
{
    *out = nullptr;
}

void CQenPlyr::SetGrpData(const char*) {}

void CQenPlyr::GetGrpData(char** out)
{
    *out = nullptr;
}

void CQenPlyr::ScriptSetSequence(const char*) {}

void CQenPlyr::GetSequence(int32_t, const char*, char** out)
{
    *out = nullptr;
}

void CQenPlyr::UpdateFilePath(const char*) {}
