// Copying the selected furniture: each file involved (the selection's, and those of its group) is appended again,
// and every edit of the sources (pose, flags, colours, textures, remapping, metadata, a wall panel's plan) is copied
// onto the new objects. The copies form a group of their own when the sources had one.
//
// A file is paired with its copy object by object, so the copy only goes on when the file appended again has the
// same objects as before; a file that now reads differently (or cannot be had) hides what the copy appended and
// leaves the scene as it was.
//
// Sections: helpers | CopyObject | CopySelectedObject

#include "QenPlyr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "MaterialParts.h"
#include "MeshTopology.h"
#include "PathUtil.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

namespace
{

// ---- Helpers ----

bool IsFurnitureFile(const KUBDATA& file)
{
    return GetFileNameString(file.fileName).compare(0, 5, "furn_") == 0;
}

// The local file to append again for a loaded file: its own path for a local scene, else the file the download
// cache kept for its URL. "" when there is none.
std::string LocalPathOf(const CQenPlyr& p, const KUBDATA& file)
{
    if (file.kind != 1 || file.fileName.empty()) return std::string();
    if (p.load.localLoad) return file.fileName;
    for (const Cache& c : p.cache)
        if (c.source == file.fileName) return c.localPath;
    return std::string();
}

// The object of the copy pairs with its source: same kind and, for a model, same name and part count.
bool SameObject(const kubObject* copy, const kubObject* source)
{
    if (!copy || !source) return copy == source;
    if (copy->kind != source->kind) return false;
    if (copy->kind != KUB_MODEL) return true;
    const kubModel& a = static_cast<const kubModel&>(*copy);
    const kubModel& b = static_cast<const kubModel&>(*source);
    return std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.attributeCount == b.attributeCount;
}

// The file appended again (record `copy`) holds objects that pair one by one with those of record `source`.
bool PairsWith(const CQenPlyr& p, const KUBDATA& copy, const KUBDATA& source)
{
    if (copy.objectCount != source.objectCount) return false;
    for (int32_t j = 0; j < source.objectCount; ++j)
        if (!SameObject(p.objects.FindByIndex(copy.firstObject + j), p.objects.FindByIndex(source.firstObject + j)))
            return false;
    return true;
}

// The part's texture, colour and material values that scripting changed, with their marks.
void CopyPartChanges(CQenPlyr& p, kubModel& model, kubAttribute& to, const kubAttribute& from)
{
    struct TextureMark {
        int changed;
        int slot;
    };
    static constexpr TextureMark kTextures[] = {
        {kubAttribute::ChangedBaseTexture, kubAttribute::TextureBase},
        {kubAttribute::ChangedBumpTexture, kubAttribute::TextureBump},
        {kubAttribute::ChangedLightMapTexture, kubAttribute::TextureLightMap},
        {kubAttribute::ChangedEnvironmentTexture, kubAttribute::TextureEnvironment},
        {kubAttribute::ChangedSpecularTexture, kubAttribute::TextureSpecular},
    };
    for (const TextureMark& t : kTextures)
        if (from.changed[t.changed]) to.textures[t.slot] = from.textures[t.slot];

    auto marked = [&](int changed) { return from.changed[changed] != 0; };
    if (marked(kubAttribute::ChangedDiffuse)) std::copy(from.colour, from.colour + 3, to.colour);
    if (marked(kubAttribute::ChangedAmbient)) std::copy(from.ambient, from.ambient + 3, to.ambient);
    if (marked(kubAttribute::ChangedSpecular)) std::copy(from.specular, from.specular + 3, to.specular);
    if (marked(kubAttribute::ChangedGloss)) to.power = from.power;
    if (marked(kubAttribute::ChangedTransparency)) to.colour[3] = from.colour[3];
    if (marked(kubAttribute::ChangedReflectionType)) {
        to.reflectionType = from.reflectionType;
        to.mirror = from.mirror;
    }
    if (marked(kubAttribute::ChangedReflection)) to.reflection = from.reflection;
    if (marked(kubAttribute::ChangedPassThrough)) to.passThrough = from.passThrough;
    if (marked(kubAttribute::ChangedBrightness)) to.brightness = from.brightness;
    if (marked(kubAttribute::ChangedSmoothing)) {
        to.smoothingCos = from.smoothingCos;
        // The corner normals follow the new threshold; the normal buffer is rebuilt.
        DISPLAYLIST* list = to.displayList.get();
        if (list && list->corners && model.vertices) {
            SetNormal(model.vertices.get(), model.vertexCount, list->corners.get(), list->cornerCount,
                      to.smoothingCos, nullptr);
            if (p.renderer) p.renderer->deleteVBO(list, 2);
        }
    }
    for (int c = 0; c < kubAttribute::ChangedCount; ++c)
        if (from.changed[c]) to.changed[c] = 1;
    if (!from.metadata.empty()) to.metadata = from.metadata;
}

// A wall panel's openings, plan and panel values, and its mesh built anew from them.
void CopyPanel(CQenPlyr& p, kubModel& to, const kubModel& from)
{
    to.voidCount = 0;
    to.voids.reset(from.voidCount ? new kubHole[from.voidCount] : nullptr);
    std::copy(from.voids.get(), from.voids.get() + from.voidCount, to.voids.get());
    to.voidCount = from.voidCount;
    to.pointCount = 0;
    to.points.reset(from.pointCount ? new kubPoint[from.pointCount] : nullptr);
    std::copy(from.points.get(), from.points.get() + from.pointCount, to.points.get());
    to.pointCount = from.pointCount;
    if (from.segmentCount && to.segmentCount && from.segments && to.segments) to.segments[0] = from.segments[0];
    to.height = from.height;
    to.thickness = from.thickness;
    std::copy(std::begin(from.baseHeights), std::end(from.baseHeights), std::begin(to.baseHeights));
    if (to.segmentCount && to.pointCount)
        p.BuildWall(&to, 0, int(to.segmentCount), to.segments.get(), int(to.pointCount), to.points.get());
}

} // namespace

// ---- CopyObject ----

void CQenPlyr::CopyObject(kubObject* copy, kubObject* source)
{
    if (!IsModelOrClone(copy) || !source || copy->kind != source->kind) return;
    _D3DVECTOR position = source->offsetPosition;
    const kubModel* model = ModelOf(copy);
    if (copy->parentIndex == -1 || (model && model->pickable)) AddVector(position, placement.placementPosition);
    copy->UpdateOffset(position, source->offsetRotation, source->offsetScale);
    copy->deleted = source->deleted;
    copy->locked = source->locked;
    copy->collision = source->collision;
    copy->objectName = source->objectName;
    copy->worldBoxMin = source->worldBoxMin;
    copy->worldBoxMax = source->worldBoxMax;
    copy->wallParentIndex = source->wallParentIndex;
    if (copy->kind != KUB_MODEL) return;

    kubModel& to = static_cast<kubModel&>(*copy);
    const kubModel& from = static_cast<const kubModel&>(*source);
    if (from.roomKind == RoomKindWallPanel) CopyPanel(*this, to, from);
    to.materialChanged = from.materialChanged;
    const uint32_t parts = std::min(to.attributeCount, from.attributeCount);
    for (uint32_t i = 0; i < parts; ++i) {
        CopyPartChanges(*this, to, to.attributes[i], from.attributes[i]);
        if (from.attributes[i].changed[kubAttribute::ChangedRemapped]) {
            const std::string name(to.attributes[i].name, strnlen(to.attributes[i].name, sizeof to.attributes[i].name));
            RemapObject(copy, name.c_str());
        }
    }
}

// ---- CopySelectedObject ----

namespace
{

// What one copy works on: the files to append again (record indexes, in record order) with their local paths, and
// the distinct document entries among them.
struct CopyPlan {
    std::vector<size_t> files;
    std::vector<std::string> paths;
    std::vector<int32_t> entries;
};

// Marks the files of the selection and of its group (deleted objects included). False when one of them cannot be
// appended again.
bool PlanCopy(CQenPlyr& p, const kubObject& s, CopyPlan& plan)
{
    for (KUBDATA& f : p.scene.files)
        f.copyMark = 0;
    for (const auto& slot : p.objects.objects) {
        const kubObject* o = slot.get();
        if (!o || (o != &s && (s.groupId == -1 || o->groupId != s.groupId))) continue;
        KUBDATA* file = LoadedFileOf(p, o);
        if (!file || file->copyMark) continue;
        file->copyMark = 1;
        if (file->orvId != -1 && std::find(plan.entries.begin(), plan.entries.end(), file->orvId) == plan.entries.end())
            plan.entries.push_back(file->orvId);
    }
    for (size_t k = 0; k < p.scene.files.size(); ++k) {
        if (!p.scene.files[k].copyMark) continue;
        const std::string path = LocalPathOf(p, p.scene.files[k]);
        if (path.empty()) return false;
        plan.files.push_back(k);
        plan.paths.push_back(path);
    }
    return !plan.files.empty();
}

// A copy that cannot go on: what it appended is hidden for good (no undo brings it back) and its records are
// dropped from documents.
void AbandonCopy(CQenPlyr& p, uint32_t firstSlot, size_t firstRecord)
{
    for (uint32_t slot = firstSlot; slot < p.objects.Size(); ++slot)
        if (kubObject* o = p.objects.objects[slot].get()) {
            // Merged with the addition recorded for it, if any: the step then neither adds nor removes it.
            p.operations.addAddRemoveCommand(o, true, true);
            o->deleted = 1;
        }
    for (size_t k = firstRecord; k < p.scene.files.size(); ++k)
        p.scene.files[k].deleted = 1;
}

} // namespace

void CQenPlyr::CopySelectedObject(float dx, float dy, float dz)
{
    kubObject* s = edit.selected;
    if (!s || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz)) return;
    const KUBDATA* own = LoadedFileOf(*this, s);
    if (own && IsFurnitureFile(*own) && !objects.IsFirstPickable(s)) return;
    CopyPlan plan;
    if (!PlanCopy(*this, *s, plan)) {
        editing.copying = 0;
        return;
    }

    const size_t firstRecord = scene.files.size();
    try {
        scene.files.resize(firstRecord + plan.files.size());
    } catch (const std::bad_alloc&) {
        scene.files.resize(firstRecord);
        editing.copying = 0;
        return;
    }
    if (edit.groupingmode) {
        edit.groupingmode = 0;
        Fire_OnGroupingModeEnd();
    }
    int32_t copyGroup = -1;
    if (s->groupId != -1) {
        records.groups.emplace_back();
        copyGroup = int32_t(records.groups.size() - 1);
    }

    const int32_t savedFile = scene.currentFileId;
    const uint32_t firstSlot = objects.Size();
    placement.undoableAdd = 1;
    scene.currentFileId = int32_t(firstRecord);
    const float u = scene.unitScale;
    const _D3DVECTOR copyOffset = {dx * u, dy * u, -dz * u};
    placement.placementPosition = copyOffset;

    kubObject* selectionCopy = nullptr;
    bool complete = true;
    for (size_t i = 0; i < plan.files.size() && complete; ++i) {
        const size_t k = plan.files[i];
        const size_t n = firstRecord + i;
        KUBDATA& record = scene.files[n];
        record = scene.files[k];
        record.copyMark = 0;
        if (record.orvId != -1) {
            const auto at = std::find(plan.entries.begin(), plan.entries.end(), record.orvId);
            record.orvId = docs.nextOrvId + int32_t(at - plan.entries.begin());
        }
        const uint32_t base = objects.Size();
        if (AppendKub(plan.paths[i].c_str()) != 0 || scene.files[n].firstObject != int32_t(base) ||
            !PairsWith(*this, scene.files[n], scene.files[k])) {
            complete = false;
            break;
        }
        // Appending ends by placing the file, which clears the pending pose: the copy offset is ours to keep.
        placement.placementPosition = copyOffset;
        const KUBDATA& source = scene.files[k];
        for (int32_t j = 0; j < source.objectCount; ++j) {
            kubObject* from = objects.FindByIndex(source.firstObject + j);
            kubObject* to = objects.FindByIndex(int32_t(base) + j);
            if (!from || !to) continue;
            CopyObject(to, from);
            operations.addAddRemoveCommand(to, true, to->deleted != 0);
            CalcZeroFrame(to);
            if (from->groupId != -1) to->groupId = copyGroup;
            if (from == s) selectionCopy = to;
        }
        const std::vector<int32_t> played = scene.files[k].playedAnims;
        if (!played.empty()) {
            const int32_t offset = GetAnimationOffset(scene.currentFileId);
            if (offset != -1)
                for (int32_t a : played)
                    PlayLastAnimation(offset + a);
        }
        for (int32_t j = 0; j < source.objectCount; ++j)
            if (kubObject* to = objects.FindByIndex(int32_t(base) + j); to && to->wallParentIndex != -1)
                if (kubObject* wall = objects.FindByIndex(to->wallParentIndex)) RebuildWall(wall);
        ++scene.currentFileId;
    }
    docs.nextOrvId += int32_t(plan.entries.size());
    scene.currentFileId = savedFile;

    if (!complete) {
        AbandonCopy(*this, firstSlot, firstRecord);
    } else if (selectionCopy && (editing.readonlymode & 1)) {
        operations.addSelObjCommand(&edit.selected, edit.selected, selectionCopy);
        edit.selected = selectionCopy;
    }
    placement.undoableAdd = 0;
    CloseEditStep();
    DrawHwnd(1, 1, 1);
    editing.copying = 0;
}
