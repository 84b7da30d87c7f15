// The scene load entry: Filename resolves a scene or document name, records it and either builds it at once
// (a local file) or asks the download slot for it (a remote one); Reload and ReloadWithZUP queue a name for the
// tick, which empties the scene first.
//
// Sections: helpers | reload requests | Filename | scene files | documents

#include "QenPlyr.h"

#include "PathUtil.h"
#include "PendingText.h"
#include "StringUtil.h"

namespace
{

// ---- Helpers ----

// A name made absolute against the page's folder when it is relative.
std::string AgainstPage(const std::string& documentBase, const char* name)
{
    const std::string text = name ? name : "";
    return IsRelativeString(text) ? MakeAbsolutePathString(documentBase, text) : text;
}

// ---- Scene files ----

void LoadSceneFile(CQenPlyr& p)
{
    p.files.resize(1);
    KUBDATA& entry = p.files[0];
    entry.fileName = p.scenePath;
    if (p.PageIsRemote())
        entry.packageName = p.pendingZupUrl; // fetched through the browser, which keeps a "file:" URL out
    else
        HandleFileProtocolString(p.pendingZupUrl, entry.packageName);
    p.pendingZupUrl.clear();

    if (!p.localLoad) {
        p.DownloadFile(p.scenePath, DownloadScene);
        return;
    }
    if (p.AppendKub(p.scenePath.c_str()) == 0) {
        if (!p.pendingMergeText.empty()) ParsePendingOrv(p, p.pendingMergeText);
        p.DrawHwnd(1, 1, 1);
    } else {
        p.Fire_OnErrorLoadingData(kLoadErrorSceneUnreadable);
    }
    p.onLoadPending = 1; // the page hears of the end of the load either way
}

// ---- Documents ----

void LoadSceneDocument(CQenPlyr& p)
{
    if (!p.localLoad) {
        p.DownloadFile(p.scenePath, DownloadDocument);
        return;
    }
    int32_t result;
    if (!p.pendingOrvText.empty()) {
        result = ParsePendingOrv(p, p.pendingOrvText);
    } else if (!p.pendingJsonText.empty()) {
        result = UnmapPendingJson(p, p.pendingJsonText);
    } else {
        result = p.LoadOrv(p.scenePath.c_str());
    }
    if (result != 0) return; // the reader has told the page what went wrong

    if (!p.pendingMergeText.empty()) ParsePendingOrv(p, p.pendingMergeText);
    if (p.cameraMode && p.topView) p.SetCameraMode(p.cameraMode);
    p.DrawHwnd(1, 1, 1);
    p.onLoadPending = 1;
}

} // namespace

// ---- Reload requests ----

void CQenPlyr::Reload(const char* url)
{
    reloadPending = 1;
    reloadUrl = AgainstPage(documentBase, url);
}

void CQenPlyr::ReloadWithZUP(const char* url, const char* package)
{
    Reload(url);
    pendingZupUrl = AgainstPage(documentBase, package);
}

// ---- Filename ----

void CQenPlyr::Filename(const char* url)
{
    if (reloadPending) return; // the tick empties the scene and comes back
    SetSplash();
    if (!url || !*url) {
        sceneAppended = 0;
        DrawHwnd(1, 1, 1);
        return;
    }
    DrawHwnd(1, 1, 1); // the splash shows while the scene loads

    std::string resolved = AgainstPage(documentBase, url);
    SwapCharOfString(resolved, '\\', '/');
    std::string path = scenePath;
    const int local = HandleFileProtocolString(resolved, path);
    if (local && PageIsRemote()) {
        // A page from the web may not open the files of the machine it runs on.
        Fire_OnErrorLoadingData(kLoadErrorLocalRefused);
        onLoadPending = 1;
        return;
    }
    localLoad = static_cast<uint8_t>(local);
    chainFiles = 0; // the new scene pulls in its own share of files
    scenePath = path;
    sceneDirectory = GetPathString(scenePath);
    baseDirectory = sceneDirectory;

    // The new scene names its own sound, or none: the chain must not fetch the last scene's.
    sceneSoundUrl.clear();
    const std::string extension = GetFileExtString(scenePath);
    if (StrICmp(extension, ".kub") == 0)
        LoadSceneFile(*this);
    else if (StrICmp(extension, ".orv") == 0)
        LoadSceneDocument(*this);
}
