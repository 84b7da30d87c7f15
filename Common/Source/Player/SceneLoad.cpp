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
    p.scene.files.resize(1);
    KUBDATA& entry = p.scene.files[0];
    entry.fileName = p.load.scenePath;
    if (p.PageIsRemote())
        entry.packageName = p.load.pendingZupUrl; // fetched through the browser, which keeps a "file:" URL out
    else
        HandleFileProtocolString(p.load.pendingZupUrl, entry.packageName);
    p.load.pendingZupUrl.clear();

    if (!p.load.localLoad) {
        p.DownloadFile(p.load.scenePath, DownloadScene);
        return;
    }
    if (p.AppendKub(p.load.scenePath.c_str()) == 0) {
        if (!p.load.pendingMergeText.empty()) ParsePendingOrv(p, p.load.pendingMergeText);
        p.DrawHwnd(1, 1, 1);
    } else {
        p.Fire_OnErrorLoadingData(kLoadErrorSceneUnreadable);
    }
    p.scene.onLoadPending = 1; // the page hears of the end of the load either way
}

// ---- Documents ----

void LoadSceneDocument(CQenPlyr& p)
{
    if (!p.load.localLoad) {
        p.DownloadFile(p.load.scenePath, DownloadDocument);
        return;
    }
    int32_t result;
    if (!p.load.pendingOrvText.empty()) {
        result = ParsePendingOrv(p, p.load.pendingOrvText);
    } else if (!p.load.pendingJsonText.empty()) {
        result = UnmapPendingJson(p, p.load.pendingJsonText);
    } else {
        result = p.LoadOrv(p.load.scenePath.c_str());
    }
    if (result != 0) return; // the reader has told the page what went wrong

    if (!p.load.pendingMergeText.empty()) ParsePendingOrv(p, p.load.pendingMergeText);
    if (p.camera.cameraMode && p.camera.topView) p.SetCameraMode(p.camera.cameraMode);
    p.DrawHwnd(1, 1, 1);
    p.scene.onLoadPending = 1;
}

} // namespace

// ---- Reload requests ----

void CQenPlyr::Reload(const char* url)
{
    load.reloadPending = 1;
    load.reloadUrl = AgainstPage(load.documentBase, url);
}

void CQenPlyr::ReloadWithZUP(const char* url, const char* package)
{
    Reload(url);
    load.pendingZupUrl = AgainstPage(load.documentBase, package);
}

// ---- Filename ----

void CQenPlyr::Filename(const char* url)
{
    if (load.reloadPending) return; // the tick empties the scene and comes back
    SetSplash();
    if (!url || !*url) {
        load.sceneAppended = 0;
        DrawHwnd(1, 1, 1);
        return;
    }
    DrawHwnd(1, 1, 1); // the splash shows while the scene loads

    std::string resolved = AgainstPage(load.documentBase, url);
    SwapCharOfString(resolved, '\\', '/');
    std::string path = load.scenePath;
    const int local = HandleFileProtocolString(resolved, path);
    if (local && PageIsRemote()) {
        // A page from the web may not open the files of the machine it runs on.
        Fire_OnErrorLoadingData(kLoadErrorLocalRefused);
        scene.onLoadPending = 1;
        return;
    }
    load.localLoad = static_cast<uint8_t>(local);
    load.chainFiles = 0; // the new scene pulls in its own share of scene.files
    load.scenePath = path;
    load.sceneDirectory = GetPathString(load.scenePath);
    load.baseDirectory = load.sceneDirectory;

    // The new scene names its own sound, or none: the chain must not fetch the last scene's.
    load.sceneSoundUrl.clear();
    const std::string extension = GetFileExtString(load.scenePath);
    if (StrICmp(extension, ".kub") == 0)
        LoadSceneFile(*this);
    else if (StrICmp(extension, ".orv") == 0)
        LoadSceneDocument(*this);
}
