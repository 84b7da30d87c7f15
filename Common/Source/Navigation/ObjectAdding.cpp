// Adding furniture: ahead of the camera, at a point, on the selected wall, or with the page's placement parameters.
// Each request leaves its pending placement for the file and hands the file to the load chain: appended at once in a
// local scene, through the download slot in a remote one; the append places it (MoveToCamera). An Orv document
// given instead is merged into the scene. The new objects are one undoable step.
//
// Sections: names from the page | the two roads | the requests

#include "QenPlyr.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>

#include "LoadErrors.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "PlacementParameters.h"
#include "SceneObject.h"
#include "StringUtil.h"

namespace
{

// ---- Names from the page ----

enum class FileKind { Kub, Orv, Other };

FileKind KindOf(const std::string& name)
{
    const std::string extension = GetFileExtString(name);
    if (StrICmp(extension, ".kub") == 0) return FileKind::Kub;
    if (StrICmp(extension, ".orv") == 0) return FileKind::Orv;
    return FileKind::Other;
}

bool Finite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A name from the page made absolute against the scene's folder, a "file:" URL as its local path. False when a page
// from the web names a local file (the page hears of it) or the name comes to nothing.
bool Resolve(CQenPlyr& p, const char* name, std::string& out)
{
    std::string text = name ? name : "";
    if (text.empty()) {
        out.clear();
        return true;
    }
    if (IsRelativeString(text)) text = MakeAbsolutePathString(p.load.baseDirectory, text);
    SwapCharOfString(text, '\\', '/');
    out = text;
    if (out.empty()) return false;
    if (HandleFileProtocolString(text, out) && p.PageIsRemote()) {
        p.Fire_OnErrorLoadingData(kLoadErrorLocalRefused);
        return false;
    }
    return true;
}

// A remote scene takes one download at a time: a request while one runs is refused.
bool SlotBusy(CQenPlyr& p)
{
    if (p.load.localLoad || !p.downloader || !p.downloader->IsBusy()) return false;
    p.ShowBusyMsg();
    return true;
}

bool Started(const CQenPlyr& p)
{
    return p.downloader && p.downloader->IsBusy();
}

// ---- The two roads ----

// What a Kub file's request gives its new loaded-file record.
struct NewFile {
    std::string path;
    std::string package;
    int32_t behavior = 0;
};

// Takes the request back: the record goes, the flag and the pending placement return to idle.
void Withdraw(CQenPlyr& p, int32_t previousFile)
{
    p.scene.files.pop_back();
    p.scene.currentFileId = previousFile;
    p.edit.addingObject = 0;
    p.placement.ResetPending();
}

// Registers the file and appends it (local scene) or asks for it (remote scene); the pending placement is set.
void AddKubFile(CQenPlyr& p, const NewFile& file, bool redrawNow)
{
    const int32_t previousFile = p.scene.currentFileId;
    try {
        p.scene.files.emplace_back();
    } catch (const std::bad_alloc&) {
        p.placement.ResetPending();
        return;
    }
    KUBDATA& entry = p.scene.files.back();
    entry.fileName = file.path;
    entry.packageName = file.package;
    entry.behavior = file.behavior;
    p.scene.currentFileId = static_cast<int32_t>(p.scene.files.size() - 1);
    p.edit.addingObject = 1;
    p.load.sceneDirectory = GetPathString(file.path); // the file's textures are named from its own folder

    if (!p.load.localLoad) {
        p.DownloadFile(file.path, DownloadScene);
        if (!Started(p)) Withdraw(p, previousFile); // no browser to ask: nothing will come
        return;
    }
    entry.loaded = 1;
    if (p.AppendKub(file.path.c_str()) != 0) {
        Withdraw(p, previousFile);
        p.Fire_OnErrorLoadingData(kLoadErrorSceneUnreadable);
        return;
    }
    p.edit.addingObject = 0;
    p.CloseEditStep();
    if (redrawNow)
        p.DrawHwnd(1, 1, 1);
    else
        p.draw.redrawRequest = 1;
}

// Merges the document into the scene: read at once (local scene) or asked for (remote scene).
void AddOrvDocument(CQenPlyr& p, const std::string& path)
{
    p.load.addingWithPlacement = 1; // the merge flag
    p.edit.addingObject = 1;
    p.records.groupCount = static_cast<int32_t>(p.records.groups.size());
    bool going;
    if (!p.load.localLoad) {
        p.DownloadFile(path, DownloadDocument);
        going = Started(p);
    } else {
        going = p.LoadOrv(path.c_str()) == 0;
        if (going) {
            p.edit.addingObject = 0;
            p.CloseEditStep();
            p.DrawHwnd(1, 1, 1);
        }
    }
    if (going) return;
    // Left raised, the flags would keep every later file from being placed and record it as part of this add.
    p.load.addingWithPlacement = 0;
    p.edit.addingObject = 0;
    p.placement.ResetPending();
}

// The position and rotation of AddObjectAt and AddKUBAt: user units with the page's z negated.
void SetPlacedAt(CQenPlyr& p, float x, float y, float z, float rx, float ry, float rz)
{
    const float unit = p.scene.unitScale;
    p.placement.placementPosition = {x * unit, y * unit, -z * unit};
    p.placement.placementRotation = {rx, ry, rz};
}

// The common start of a request: a url, a free slot and a resolved name; false ends the request.
bool Begin(CQenPlyr& p, const char* url, std::string& path)
{
    if (!url || !*url || SlotBusy(p) || !Resolve(p, url, path) || path.empty()) return false;
    p.placement.ResetPending(); // whatever an earlier request left unplaced is not this one's
    return true;
}

// A Kub file at a place, or a document merged there: the end of AddObjectAt, AddKUBAt and AddObjectWithParameter.
void AddAtPlace(CQenPlyr& p, FileKind kind, NewFile& file)
{
    if (kind == FileKind::Orv) {
        AddOrvDocument(p, file.path);
        return;
    }
    p.placement.placementPending = 1;
    AddKubFile(p, file, true);
}

// ---- AttachKUBToWall's wall ----

// The first room wall not deleted whose parts hold part; -1 when none.
int32_t WallOwning(CQenPlyr& p, const kubAttribute* part)
{
    if (!part) return -1;
    for (uint32_t slot = 0; slot < p.objects.Size(); ++slot) {
        const kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(slot));
        if (!o || o->kind != KUB_MODEL || o->deleted) continue;
        const kubModel& model = static_cast<const kubModel&>(*o);
        if (!(model.roomKind & RoomKindWall) || !model.attributes) continue;
        const kubAttribute* first = model.attributes.get();
        if (!std::less<const kubAttribute*>()(part, first) &&
            std::less<const kubAttribute*>()(part, first + model.attributeCount))
            return static_cast<int32_t>(slot);
    }
    return -1;
}

// ---- AddObjectWithParameter's parameters ----

// The selection's pose, wall and group become the pending ones: the new file takes its place.
void TakeSelectionsPlace(CQenPlyr& p)
{
    const kubObject& s = *p.edit.selected;
    p.placement.placementPosition = s.offsetPosition;
    p.placement.placementRotation = s.offsetRotation;
    p.placement.placementScale = s.offsetScale;
    p.placement.placementWall = s.wallParentIndex;
    p.placement.placementGroup = s.groupId;
}

// Applies the keys that were given, in the order of the table; false when the package may not be read.
bool ApplyParameters(CQenPlyr& p, const PlacementParameters& read, int32_t mode, NewFile& file)
{
    PlacementState& pending = p.placement;
    const float unit = p.scene.unitScale;
    if (read.hasPackage && !Resolve(p, read.package.c_str(), file.package)) return false;
    if (read.hasPosition)
        pending.placementPosition = {read.position.x * unit, read.position.y * unit, -read.position.z * unit};
    if (read.hasRotation) pending.placementRotation = read.rotation;
    if (read.hasScale) pending.placementScale = read.scale;
    if (read.hasSize) pending.placementSize = read.size;
    if (read.hasWall && mode == 0) pending.placementWall = read.wall;
    file.behavior = read.behavior;
    if (read.makeGroup && mode == 0) {
        p.records.groups.emplace_back();
        pending.placementGroup = static_cast<int32_t>(p.records.groups.size() - 1);
    }
    if (read.hasMetadata) pending.pendingMetadata = read.metadata;
    return true;
}

} // namespace

// ---- The requests ----

void CQenPlyr::AddObject(const char* url)
{
    NewFile file;
    if (!Begin(*this, url, file.path)) return;
    placement.placeDefault = 1;
    AddKubFile(*this, file, true);
}

void CQenPlyr::AddObjectAhead(const char* url, float distance)
{
    NewFile file;
    if (!Finite({distance}) || !Begin(*this, url, file.path)) return;
    placement.placementPosition = {0, 0, distance};
    placement.placeAhead = 1;
    AddKubFile(*this, file, true);
}

void CQenPlyr::AddObjectAt(const char* url, float x, float y, float z, float rx, float ry, float rz)
{
    NewFile file;
    if (!Finite({x, y, z, rx, ry, rz}) || !Begin(*this, url, file.path)) return;
    const FileKind kind = KindOf(file.path);
    if (kind == FileKind::Other) return;
    SetPlacedAt(*this, x, y, z, rx, ry, rz);
    AddAtPlace(*this, kind, file);
}

void CQenPlyr::AddKUBAt(const char* url, const char* package, float x, float y, float z, float rx, float ry, float rz,
                        float sx, float sy, float sz)
{
    NewFile file;
    if (!Finite({x, y, z, rx, ry, rz, sx, sy, sz}) || !Begin(*this, url, file.path)) return;
    const FileKind kind = KindOf(file.path);
    if (kind == FileKind::Other || !Resolve(*this, package, file.package)) return;
    SetPlacedAt(*this, x, y, z, rx, ry, rz);
    placement.placementScale = {sx, sy, sz};
    AddAtPlace(*this, kind, file);
}

void CQenPlyr::AttachKUBToWall(const char* url, const char* package, float x, float y, float z)
{
    NewFile file;
    if (!url || KindOf(url) != FileKind::Kub || !Finite({x, y, z}) || !Begin(*this, url, file.path)) return;
    if (!Resolve(*this, package, file.package)) return;
    const int32_t wall = WallOwning(*this, edit.selectedAttribute);
    if (wall < 0 || static_cast<size_t>(wall) >= plan.planSegments.size()) return;
    const float unit = scene.unitScale;
    const float length = plan.planSegments[static_cast<size_t>(wall)].length;
    placement.placementPosition = {(x - length / 2) * unit, y * unit, -z * unit};
    const kubAttribute& part = *edit.selectedAttribute;
    const bool leftSide = std::string(part.name, strnlen(part.name, sizeof part.name)).find("_L") != std::string::npos;
    placement.placementRotation = {0, leftSide ? 180.0f : 0.0f, 0};
    placement.attachWall = wall;
    AddKubFile(*this, file, false);
}

void CQenPlyr::AddObjectWithParameter(const char* url, const char* parameters)
{
    NewFile file;
    PlacementParameters read;
    if (!Begin(*this, url, file.path) || !ReadPlacementParameters(parameters, read)) return;
    const int32_t mode = read.ReplaceMode();
    const FileKind kind = KindOf(file.path);
    if ((mode != 0 && !edit.selected) || kind == FileKind::Other) return;
    placement.placementReplaceMode = mode;
    if (mode != 0) TakeSelectionsPlace(*this);
    if (!ApplyParameters(*this, read, mode, file)) {
        placement.ResetPending();
        return;
    }
    AddAtPlace(*this, kind, file);
}
