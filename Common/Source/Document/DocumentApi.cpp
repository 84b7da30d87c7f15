// The scene documents' operations that the page's scripting methods reach. Not yet built: writing documents, merging,
// furniture info and the JSON answers come with the document writer and the queries; until then the writers answer
// empty texts and the queries no text. A document or JSON text handed in is kept and a reload of its pseudo file
// requested, for the readers to pick up; the local open and save requests work already. User data items live in
// UserDataItems.cpp, the page's setters of groups, sequences and file paths in PageSetters.cpp.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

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

void CQenPlyr::GetGrpData(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetGrpData");
    *out = nullptr;
}

void CQenPlyr::GetSequence(int32_t, const char*, char** out)
{
    KubNotYetBuilt("CQenPlyr::GetSequence");
    *out = nullptr;
}
