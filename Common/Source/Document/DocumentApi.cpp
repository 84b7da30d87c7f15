// The scene documents' operations that the page's scripting methods reach and that have no file of their own. A
// document or JSON text handed in is kept and a reload of its pseudo file requested, for the readers to pick up; the
// local open and save requests are answered by LocalDocuments.cpp. The writers live in OrvWriter.cpp and
// JsonSceneWriter.cpp, the queries in FileQueries.cpp and JsonQueries.cpp, merging in Merging.cpp, user data items in
// UserDataItems.cpp, the page's setters of groups, sequences and file paths in PageSetters.cpp.

#include "QenPlyr.h"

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

void CQenPlyr::ScriptUnmapJSON(const char* text)
{
    load.pendingJsonText = text ? text : "";
    load.reloadUrl = load.baseDirectory + "UnmapJSON.orv";
    load.reloadPending = 1;
}
