// Deleting objects: the selection, an object by number, or models by name. Nothing is freed: an object is only
// marked deleted, so that one undo step brings it back, and the wall that held it is rebuilt to close its opening.
// A piece of furniture (a file whose name begins with "furn_") goes as a whole, and only through its first pickable
// model or clone.

#include "QenPlyr.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "MaterialParts.h"
#include "PathUtil.h"
#include "SceneObject.h"

namespace
{

bool IsFurnitureFile(const KUBDATA& file)
{
    return GetFileNameString(file.fileName).compare(0, 5, "furn_") == 0;
}

// The model's name, which may fill its field without a terminator, equals name exactly.
bool ModelNamed(const kubObject& o, const char* name)
{
    if (o.kind != KUB_MODEL) return false;
    const kubModel& m = static_cast<const kubModel&>(o);
    const size_t length = strnlen(m.name, sizeof m.name);
    return std::strlen(name) == length && std::memcmp(m.name, name, length) == 0;
}

} // namespace

void CQenPlyr::MarkDeleted(kubObject* object)
{
    if (!object || object->deleted) return;
    object->deleted = 1;
    operations.addAddRemoveCommand(object, false, true);
    if (object->wallParentIndex == -1) return;
    if (kubObject* wall = objects.FindByIndex(object->wallParentIndex)) RebuildWall(wall);
}

void CQenPlyr::DeselectDeleted()
{
    operations.addSelObjCommand(&edit.selected, edit.selected, nullptr);
    edit.selected = nullptr;
    Fire_OnDeselect();
    if (edit.groupingmode) {
        edit.groupingmode = 0;
        Fire_OnGroupingModeEnd();
    }
    if (editing.clickmodechange && editing.translationmode != 0 && !camera.cameraMode && !camera.topView)
        editing.translationmode = editing.prevTranslationMode = 0;
}

namespace
{

// Deletes x with what goes with it: its whole furniture file, what hangs below it, and with group behaviour its
// group. False when x is furniture but not the file's first pickable model, and nothing was deleted.
bool DeleteWithDependants(CQenPlyr& p, kubObject* x)
{
    const KUBDATA* file = LoadedFileOf(p, x);
    int32_t wholeFile = -1;
    if (file && IsFurnitureFile(*file)) {
        if (!p.objects.IsFirstPickable(x)) return false;
        wholeFile = x->fileIndex;
    }
    const bool withGroup = (p.overlay.extraui & 8) != 0;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->deleted) continue;
        if ((wholeFile != -1 && o->fileIndex == wholeFile) || o == x || p.objects.IsChildOrGroupChild(x, o, withGroup))
            p.MarkDeleted(o);
    }
    return true;
}

} // namespace

void CQenPlyr::DeleteObject()
{
    kubObject* s = edit.selected;
    if (!s || !DeleteWithDependants(*this, s)) return;
    DeselectDeleted();
    CloseEditStep();
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::DeleteObjectByNo(int32_t number)
{
    kubObject* x = objects.FindByIndex(number);
    if (!x || x->deleted || !DeleteWithDependants(*this, x)) return;
    if (edit.selected && edit.selected->deleted) DeselectDeleted();
    CloseEditStep();
    draw.redrawRequest = 1;
}

void CQenPlyr::DeleteObjectByName(const char* name, int32_t mode)
{
    if (!name) return;
    // The occupied slots in search order: from the end of the table for a positive mode.
    std::vector<kubObject*> order;
    for (const auto& slot : objects.objects)
        if (slot) order.push_back(slot.get());
    if (mode > 0) order.assign(order.rbegin(), order.rend());

    const bool withGroup = (overlay.extraui & 8) != 0;
    for (size_t first = 0; first < order.size();) {
        // One run of consecutive objects of the same file.
        size_t end = first + 1;
        while (end < order.size() && order[end]->fileIndex == order[first]->fileIndex)
            ++end;
        kubObject* match = nullptr;
        for (size_t i = first; i < end && !match; ++i)
            if (!order[i]->deleted && ModelNamed(*order[i], name)) match = order[i];
        if (match) {
            for (size_t i = first; i < end; ++i) {
                kubObject* k = order[i];
                if (k->kind != KUB_MODEL || k->deleted) continue;
                if (k == match || objects.IsChild(match, k) ||
                    (withGroup && match->groupId != -1 && k->groupId == match->groupId))
                    MarkDeleted(k);
            }
            if (mode != 0) break;
        }
        first = end;
    }
    if (edit.selected && edit.selected->deleted) DeselectDeleted();
    CloseEditStep();
    // Unlike the other deletions it would otherwise show only with the next frame something else asks for.
    draw.redrawRequest = 1;
}
