// The completion step of the download slot and the follow-up chain of a remote scene. Once per tick it hands a
// finished request to the handler of its kind, frees the slot and asks for the next file, so a remote scene
// loads one file per tick: the scene file or document and its listed files, the scene sound, the background,
// the texture packages, the missing textures, the route files, then the backdrop and the mini-map. A scene pulls
// in kMostChainFiles packages, textures and route files at most; textures and route files redraw in batches, and
// their copies go as soon as they are read.
//
// Sections: helpers | handlers by kind | the chain's steps | CheckDownload

#include "QenPlyr.h"

#include <algorithm>
#include <cstring>

#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "PendingText.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

namespace
{

// What the chain does after a handler.
enum class Next { Nothing, SceneChain, PackageStep, TextureStep, RouteStep };

// The request that has just ended.
struct Outcome {
    bool ok;          // the file arrived
    int32_t kind;     // its DownloadKind
    std::string url;  // as requested
    std::string file; // the local copy
};

// ---- Helpers ----

bool HalfSize(const CQenPlyr& p)
{
    return (p.display.renderinghint & 0x8) != 0;
}

void MakeCurrent(CQenPlyr& p)
{
    if (p.renderer) p.renderer->setCurrent(0);
}

// Loads a texture's image from the downloaded file.
void CreateFromFile(CQenPlyr& p, Texture* texture, const std::string& file)
{
    if (!texture) return;
    MakeCurrent(p);
    texture->path = file;
    p.textures.Create(texture, HalfSize(p));
}

void ShowBackground(CQenPlyr& p, Texture* texture)
{
    if (!p.renderer || !texture) return;
    p.renderer->background(texture->CurrentName());
    if (texture->oneToOne) {
        float uMin = 0, vMin = 0, uMax = 1, vMax = 1;
        p.CalcBgUV(texture, uMin, vMin, uMax, vMax);
        p.renderer->sethdbguv(uMin, vMin, uMax, vMax);
    }
}

// The shown background takes the downloaded image.
void LoadBackground(CQenPlyr& p, const std::string& file)
{
    if (!p.sceneDraw.bkImage) return;
    CreateFromFile(p, p.sceneDraw.bkImage, file);
    ShowBackground(p, p.sceneDraw.bkImage);
}

Texture* SceneTextureTitled(CQenPlyr& p, const std::string& title)
{
    for (Texture* texture = p.textures.textures; texture; texture = texture->next)
        if (!texture->panelImage && texture->title == title) return texture;
    return nullptr;
}

// The package a loaded-file entry names, or the one beside its scene file; "" for neither.
std::string PackageOf(const KUBDATA& entry)
{
    if (!entry.packageName.empty()) return entry.packageName;
    if (entry.fileName.empty()) return std::string();
    const std::size_t keep = entry.fileName.size() > 4 ? entry.fileName.size() - 4 : 0;
    return entry.fileName.substr(0, keep) + ".zup";
}

auto CachedCopy(CQenPlyr& p, const std::string& url)
{
    return std::find_if(p.cache.begin(), p.cache.end(), [&url](const Cache& entry) { return entry.source == url; });
}

// Removes the URL's cached copy and its file: a later request fetches it again.
void ForgetCopy(CQenPlyr& p, const std::string& url)
{
    const auto entry = CachedCopy(p, url);
    if (entry == p.cache.end()) return;
    entry->Delete();
    p.cache.erase(entry);
}

// Counts one more file pulled in by the chain; false once the scene has had its share, and the file is skipped.
bool MayPullIn(CQenPlyr& p)
{
    if (p.load.chainFiles >= kMostChainFiles) return false;
    ++p.load.chainFiles;
    return true;
}

KUBDATA* CurrentEntry(CQenPlyr& p)
{
    const int32_t id = p.scene.currentFileId;
    return id >= 0 && static_cast<std::size_t>(id) < p.scene.files.size() ? &p.scene.files[static_cast<std::size_t>(id)]
                                                                          : nullptr;
}

void CloseUndoStep(CQenPlyr& p)
{
    if (!p.edit.addingObject) return;
    p.edit.addingObject = 0;
    if (!p.edit.batchUpdate) p.operations.pushoperation();
}

// The scene sound, else the background image, else the packages come next.
Next RequestSoundOrBackground(CQenPlyr& p)
{
    if (!p.load.sceneSoundUrl.empty()) {
        p.DownloadFile(p.load.sceneSoundUrl, DownloadSceneSound);
        return Next::Nothing;
    }
    if (p.sceneDraw.bkImage) {
        p.DownloadFile(p.sceneDraw.bkImage->title, DownloadBackground);
        return Next::Nothing;
    }
    return Next::PackageStep;
}

// A pending merge text is read as a document of its own, served from the text on the next tick.
bool RequestMerge(CQenPlyr& p)
{
    if (p.load.pendingMergeText.empty()) return false;
    p.load.pendingOrvText = std::move(p.load.pendingMergeText);
    p.load.pendingMergeText.clear();
    p.DownloadFile(std::string(), DownloadDocument);
    return true;
}

// The scene or document could not be had: the page hears why, and that the load is over.
void GiveUp(CQenPlyr& p, int32_t code)
{
    p.Fire_OnErrorLoadingData(code);
    p.scene.onLoadPending = 1;
}

// A failed scene file or document is asked for again at once, ten times at most.
void Retry(CQenPlyr& p, const Outcome& done)
{
    const int32_t tries = p.scene.retryCount++;
    if (tries < 10) {
        p.DownloadFile(done.url, done.kind);
        return;
    }
    p.scene.retryCount = 0;
    GiveUp(p, done.kind == DownloadScene ? kLoadErrorSceneDownload : kLoadErrorDocumentDownload);
}

// Appends a downloaded scene file; false when it arrived but could not be read.
bool AppendSceneFile(CQenPlyr& p, const Outcome& done)
{
    if (!done.ok || p.AppendKub(done.file.c_str()) == 0) return true;
    p.Fire_OnErrorLoadingData(kLoadErrorSceneUnreadable);
    return false;
}

// ---- Handlers by kind ----

Next SceneFileArrived(CQenPlyr& p, bool readable, bool& redraw)
{
    p.scene.retryCount = 0;
    if (KUBDATA* entry = CurrentEntry(p)) entry->loaded = 1;
    if (!readable) {
        // Nothing was built: there is nothing to fetch sounds, images or packages for.
        CloseUndoStep(p);
        if (p.scene.files.size() == 1) p.scene.onLoadPending = 1;
        return Next::Nothing;
    }
    if (RequestMerge(p)) return Next::Nothing;
    CloseUndoStep(p);
    if (p.scene.files.size() == 1) p.scene.onLoadPending = 1;
    redraw = true;
    return RequestSoundOrBackground(p);
}

// A listed file's records, played animations and document number, whether or not the file arrived.
void ApplyFileRecords(CQenPlyr& p)
{
    const int32_t id = p.scene.currentFileId;
    for (std::size_t i = 0; i < p.records.objParams.size(); ++i)
        if (p.records.objParams[i].fileIndex == id) p.FixObject(static_cast<int>(i));
    KUBDATA* entry = CurrentEntry(p);
    if (!entry) return;
    if (!entry->playedAnims.empty()) p.PlayPlayedAnimations(id);
    if (p.load.addingWithPlacement) {
        if ((entry = CurrentEntry(p))) entry->orvId += p.records.mergedCount + 1;
    }
}

// Reads the document: a pending text stands in for the file. False when the document must be asked for again.
bool ReadDocument(CQenPlyr& p, const Outcome& done)
{
    const std::size_t before = p.scene.files.size();
    bool read = done.ok;
    if (!p.load.pendingOrvText.empty()) {
        ParsePendingOrv(p, p.load.pendingOrvText);
        read = true;
    } else if (!p.load.pendingJsonText.empty()) {
        UnmapPendingJson(p, p.load.pendingJsonText);
        read = true;
    } else if (done.ok) {
        p.LoadOrv(done.file.c_str());
    }
    p.downloader->Finish();
    if (!read) return false;
    p.scene.retryCount = 0;
    if (p.load.addingWithPlacement) p.RemoveRoomAndFixtures(static_cast<int>(before));
    return true;
}

void PackageArrived(CQenPlyr& p, const Outcome& done)
{
    if (done.ok) {
        MakeCurrent(p);
        p.textures.LoadZUP(done.file, HalfSize(p));
    }
    if (p.scene.currentFileId == -1) return; // a texture's own package: its flag was set when it was asked for
    for (KUBDATA& entry : p.scene.files) {
        if (PackageOf(entry) != done.url) continue;
        entry.packageLoaded = 1;
        if (done.ok) entry.packagePath = done.file;
    }
    // The entry asked for is done even when the answer came under another name, so it is never asked again.
    if (KUBDATA* entry = CurrentEntry(p)) entry->packageLoaded = 1;
}

void PlaySound(CQenPlyr& p, const Outcome& done)
{
    if (!done.ok) return;
    p.PlaySoundFile(done.file.c_str());
    if (p.soundColl.Add(done.url, done.file)) return;
    // The full table cannot keep it: its copy goes with its sound, and the next play downloads it again. A copy the
    // table already holds for a replay stays.
    std::string recorded;
    if (p.soundColl.Get(done.url, recorded) && recorded == done.file) return;
    const auto entry = CachedCopy(p, done.url);
    if (entry != p.cache.end() && entry->localPath == done.file) p.cache.erase(entry);
    if (p.sound) p.sound->RemoveFileWhenDone(done.file);
}

// Runs the handler of the finished request and frees the slot; answers what the chain does next.
Next Handle(CQenPlyr& p, const Outcome& done, bool& redraw)
{
    CNetscapeHelperObject& slot = *p.downloader;
    switch (done.kind) {
    case DownloadScene: {
        const bool readable = AppendSceneFile(p, done);
        slot.Finish();
        if (!done.ok) {
            Retry(p, done);
            return Next::Nothing;
        }
        return SceneFileArrived(p, readable, redraw);
    }
    case DownloadTexture:
    case DownloadGuide:
        if (done.ok) CreateFromFile(p, SceneTextureTitled(p, done.url), done.file);
        slot.Finish();
        redraw = done.kind == DownloadGuide; // a scene texture waits for its batch
        return done.kind == DownloadTexture ? Next::TextureStep : Next::Nothing;
    case DownloadPartSound:
        PlaySound(p, done);
        slot.Finish();
        return Next::Nothing;
    case DownloadBackground:
        if (done.ok) LoadBackground(p, done.file);
        slot.Finish();
        redraw = true;
        return Next::PackageStep;
    case DownloadSceneSound:
        PlaySound(p, done);
        slot.Finish();
        if (!p.sceneDraw.bkImage) return Next::PackageStep;
        p.DownloadFile(p.sceneDraw.bkImage->title, DownloadBackground);
        return Next::Nothing;
    case DownloadListedScene:
        AppendSceneFile(p, done);
        if (!done.ok) p.Fire_OnErrorLoadingData(kLoadErrorSceneDownload);
        slot.Finish();
        ApplyFileRecords(p);
        redraw = true;
        return Next::SceneChain;
    case DownloadDocument:
        if (!ReadDocument(p, done)) {
            Retry(p, done);
            return Next::Nothing;
        }
        redraw = true;
        return Next::SceneChain;
    case DownloadPackage:
        PackageArrived(p, done);
        slot.Finish();
        redraw = true;
        return Next::PackageStep;
    case DownloadRoute:
        if (done.ok) p.LoadRTE(done.file);
        slot.Finish();
        return Next::RouteStep; // waits for its batch
    case DownloadPrintForm:
        if (done.ok) {
            DeleteObject(p.draw.printForm.image);
            p.draw.printForm.image = p.textures.LoadPictureFile(done.file, false, false);
        }
        slot.Finish();
        p.PrintForm(0); // without a picture too
        redraw = true;
        return Next::Nothing;
    case DownloadBkImage:
        // The image set for off-screen pictures only, or else the shown one.
        if (done.ok && p.sceneDraw.fileBkImage && p.sceneDraw.fileBkImage != p.sceneDraw.bkImage)
            CreateFromFile(p, p.sceneDraw.fileBkImage, done.file);
        else if (done.ok)
            LoadBackground(p, done.file);
        slot.Finish();
        redraw = true;
        return Next::Nothing;
    case DownloadBackdrop:
        if (done.ok) CreateFromFile(p, p.sceneDraw.backdropTexture, done.file);
        slot.Finish();
        redraw = true;
        return Next::Nothing;
    default:
        slot.Finish();
        return Next::Nothing;
    }
}

// ---- The chain's steps ----

// Every listed file is in: the document's records apply, and the scene is complete.
Next DocumentComplete(CQenPlyr& p)
{
    for (std::size_t i = 0; i < p.records.objParams.size(); ++i)
        p.FixGroup(static_cast<int>(i));
    for (std::size_t i = 0; i < p.records.objParams.size(); ++i)
        p.FixToWall(static_cast<int>(i));
    for (std::size_t i = 0; i < p.records.atrParams.size(); ++i)
        p.FixAttribute(static_cast<int>(i));
    p.RebuildWalls();
    if (RequestMerge(p)) return Next::Nothing;

    const Next next = RequestSoundOrBackground(p);
    p.CountMergedOrv();
    if (!p.load.addingWithPlacement) {
        if (p.view.viewMode == -1) {
            if (p.camera.cameraMode && p.camera.topView) p.SetCameraMode(p.camera.cameraMode);
        } else {
            const int mode = p.view.viewMode;
            p.view.viewMode = 1;
            p.SetViewMode(mode);
        }
        p.scene.onLoadPending = 1;
    } else {
        p.FinishMerge();
    }
    CloseUndoStep(p);
    return next;
}

// The next listed file that is not in yet: a scene file is asked for, a room is built at once.
Next SceneChain(CQenPlyr& p)
{
    for (std::size_t i = 0; i < p.scene.files.size(); ++i) {
        if (p.scene.files[i].loaded) continue;
        p.scene.files[i].loaded = 1;
        p.scene.currentFileId = static_cast<int32_t>(i);
        const int32_t kind = p.scene.files[i].kind;
        if (kind == 1 && !p.scene.files[i].fileName.empty()) {
            const std::string name = p.scene.files[i].fileName;
            p.load.sceneDirectory = GetPathString(name);
            p.DownloadFile(name, DownloadListedScene);
            return Next::Nothing;
        }
        // A room builder may empty the records; the loop reads them afresh.
        if (kind == 2)
            p.CreateMadori();
        else if (kind == 4)
            p.CreateMadori2();
    }
    return DocumentComplete(p);
}

Next PackageStep(CQenPlyr& p, bool afterPackage)
{
    if (!afterPackage) p.textures.LoadMainZUP(HalfSize(p));
    for (std::size_t i = 0; i < p.scene.files.size(); ++i) {
        if (p.scene.files[i].packageLoaded) continue;
        const std::string package = PackageOf(p.scene.files[i]);
        if (package.empty()) continue;
        if (!MayPullIn(p)) {
            p.scene.files[i].packageLoaded = 1;
            continue;
        }
        p.scene.currentFileId = static_cast<int32_t>(i);
        p.DownloadFile(package, DownloadPackage);
        return Next::Nothing;
    }
    for (Texture* texture = p.textures.textures; texture; texture = texture->next) {
        if (texture->loaded || texture->packageRequested || texture->packagePath.empty()) continue;
        texture->packageRequested = true;
        if (!MayPullIn(p)) continue;
        p.scene.currentFileId = -1;
        p.DownloadFile(texture->packagePath, DownloadPackage);
        return Next::Nothing;
    }
    if (p.sceneDraw.bkImage && p.sceneDraw.bkImage->CurrentName()) ShowBackground(p, p.sceneDraw.bkImage);
    return Next::TextureStep;
}

// Built-in images and control-panel pictures come from the bundle, and an untitled texture names nothing: asking
// the browser for them would fetch the page itself.
bool Downloadable(const Texture& texture)
{
    return texture.builtinId == 0 && !texture.panelImage && !texture.title.empty();
}

Next TextureStep(CQenPlyr& p)
{
    for (Texture* texture = p.textures.textures; texture; texture = texture->next) {
        if (texture->loaded || !Downloadable(*texture)) continue;
        texture->loaded = true; // asked for: the chain never asks twice
        if (!MayPullIn(p)) continue;
        p.DownloadFile(texture->title, DownloadTexture);
        return Next::Nothing;
    }
    return Next::RouteStep;
}

void RouteStep(CQenPlyr& p)
{
    for (const auto& slot : p.objects.objects) {
        if (!slot || slot->kind != KUB_PARTICLE) continue;
        PARTICLE_DATA& particle = static_cast<kubParticle&>(*slot).particle;
        for (uint32_t i = 0; i < particle.routeCount; ++i) {
            RouteEntry& route = particle.routes[i];
            if (route.loaded) continue;
            route.loaded = 1;
            if (!MayPullIn(p)) continue;
            p.DownloadFile(std::string(route.file, strnlen(route.file, sizeof route.file)), DownloadRoute);
            return;
        }
    }
    if (!p.sceneDraw.backdropFile.empty()) p.SetBackDrop();
}

// The mini-map is made once the scene stands: for a remote scene when its chain has just ended.
int32_t MiniMap(CQenPlyr& p, bool redraw)
{
    if (!p.load.localLoad) {
        if (!redraw || p.downloader->IsBusy()) return redraw;
    } else if (!p.scene.sceneLoaded) {
        return redraw;
    }
    if (p.renderer && p.renderer->isLayout() == 0) {
        p.MakeLayout();
        return 1;
    }
    return redraw;
}

// batched: a texture or route file came, which redraws only with every kChainFilesPerRedraw-th file pulled in or when
// the chain has ended.
int32_t RunChain(CQenPlyr& p, Next next, bool redraw, bool afterPackage, bool batched)
{
    if (p.load.reloadPending && !p.downloader->IsBusy()) return 0; // the tick empties the scene next
    if (next == Next::SceneChain) next = SceneChain(p);
    if (next == Next::PackageStep) next = PackageStep(p, afterPackage);
    if (next == Next::TextureStep) next = TextureStep(p);
    if (next == Next::RouteStep) RouteStep(p);
    if (batched) redraw = !p.downloader->IsBusy() || p.load.chainFiles % kChainFilesPerRedraw == 0;
    return MiniMap(p, redraw);
}

} // namespace

// ---- CheckDownload ----

int32_t CQenPlyr::CheckDownload()
{
    if (!downloader) return 0;
    CNetscapeHelperObject& slot = *downloader;
    if (slot.state != CNetscapeHelperObject::kDone && slot.state != CNetscapeHelperObject::kFailed)
        return RunChain(*this, Next::Nothing, false, false, false);

    const Outcome done{slot.state == CNetscapeHelperObject::kDone, load.requestKind, slot.url, slot.fileName};
    if (!done.ok) ForgetCopy(*this, done.url);
    if (slot.orphaned) {
        // The scene this file was for has been emptied since.
        slot.Finish();
        return RunChain(*this, Next::Nothing, false, false, false);
    }
    bool redraw = false;
    const Next next = Handle(*this, done, redraw);
    // A texture or route file has been read whole: its copy goes now rather than with the instance.
    const bool referenced = done.kind == DownloadTexture || done.kind == DownloadRoute;
    if (referenced && done.ok) ForgetCopy(*this, done.url);
    return RunChain(*this, next, redraw, done.kind == DownloadPackage, referenced);
}
