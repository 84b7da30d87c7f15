// The scene documents' operations that the page's scripting methods reach. Not yet built: writing documents, merging,
// furniture info, groups, sequences and the JSON answers come with the document writer and the queries; until then
// the writers answer empty texts and the queries no text. A document or JSON text handed in is kept and a reload of
// its pseudo file requested, for the readers to pick up; user data items and the local open and save requests
// work already.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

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
    KubNotYetBuilt("CQenPlyr::GetSceneInfo");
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
    KubNotYetBuilt("CQenPlyr::GetKubNames");
    *out = NewTextCopy("");
}

void CQenPlyr::MergeToRoom(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::MergeToRoom");
}

void CQenPlyr::SetFurnInfo(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetFurnInfo");
}

void CQenPlyr::GetOrvInfo(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetOrvInfo");
    *out = NewTextCopy("");
}

void CQenPlyr::GetOrvInfo2(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetOrvInfo2");
    *out = NewTextCopy("");
}

void CQenPlyr::MapJSON(char** out)
{
    KubNotYetBuilt("CQenPlyr::MapJSON");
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
    KubNotYetBuilt("CQenPlyr::GetObjectParameter");
    *out = nullptr;
}

void CQenPlyr::GetAttributeList(int32_t, const char*, char** out)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeList");
    *out = nullptr;
}

void CQenPlyr::GetGroupList(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetGroupList");
    *out = nullptr;
}

void CQenPlyr::SetGrpData(const char*)
{
    KubNotYetBuilt("CQenPlyr::SetGrpData");
}

void CQenPlyr::GetGrpData(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetGrpData");
    *out = nullptr;
}

void CQenPlyr::ScriptSetSequence(const char*)
{
    KubNotYetBuilt("CQenPlyr::ScriptSetSequence");
}

void CQenPlyr::GetSequence(int32_t, const char*, char** out)
{
    KubNotYetBuilt("CQenPlyr::GetSequence");
    *out = nullptr;
}

void CQenPlyr::UpdateFilePath(const char*)
{
    KubNotYetBuilt("CQenPlyr::UpdateFilePath");
}
