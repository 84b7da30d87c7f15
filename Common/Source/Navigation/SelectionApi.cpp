// The selected object and material part for the page, the selection of a newly loaded file's first object, and
// detaching an object from its parent chain.
//
// Sections: selected object | selected part | first object of a loaded file | detach and reattach

#include "QenPlyr.h"

#include <cstring>
#include <functional>

#include "KubFile.h"
#include "KubMath.h"
#include "SceneObject.h"

// ---- Selected object ----

namespace
{

bool Pickable(const kubObject* object)
{
    if (!object || object->deleted || (object->kind != KUB_MODEL && object->kind != KUB_CLONE)) return false;
    const kubModel* model = CQenPlyr::ModelOf(object);
    return model && model->pickable;
}

// The object that a page's index selects: the first model or clone from that slot on that is not deleted, when
// pickable, else its topmost ancestor when that one is.
kubObject* SelectionCandidate(const kubObjectManager& table, int32_t index)
{
    if (index < 0) return nullptr;
    for (uint32_t slot = static_cast<uint32_t>(index); slot < table.Size(); ++slot) {
        kubObject* o = table.objects[slot].get();
        if (!o || o->deleted || (o->kind != KUB_MODEL && o->kind != KUB_CLONE)) continue;
        if (Pickable(o)) return o;
        kubObject* top = table.GetParentObject(o);
        return Pickable(top) ? top : nullptr;
    }
    return nullptr;
}

} // namespace

void CQenPlyr::SetSelectedObject(int32_t index)
{
    kubObject* candidate = SelectionCandidate(objects, index);
    if (candidate != edit.selected) {
        edit.selected = candidate;
        const bool planView = camera.cameraMode && camera.topView;
        if (candidate && !planView && display.hidewallmode && objects.IsHidden(candidate)) {
            // A hidden selection would not be seen: the walls come back.
            display.hidewallmode = 0;
            controlPanel.SetState(8, 1);
        }
    }
    if (editing.translationmode == 0 && edit.selected) editing.translationmode = editing.prevTranslationMode = 1;
    draw.redrawRequest = 1;
}

int32_t CQenPlyr::GetSelectedObject()
{
    return objects.Find(edit.selected);
}

// ---- Selected part ----

namespace
{

bool SameName(const kubAttribute& part, const char* name)
{
    const size_t length = strnlen(part.name, sizeof part.name);
    return std::strlen(name) == length && std::memcmp(part.name, name, length) == 0;
}

// Whether part is still one of the parts of a model in the table (a rebuilt model may have new parts).
bool LivePart(const kubObjectManager& table, const kubAttribute* part)
{
    for (const auto& slot : table.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        const kubModel& model = static_cast<const kubModel&>(*slot);
        const kubAttribute* first = model.attributes.get();
        if (first && !std::less<const kubAttribute*>()(part, first) &&
            std::less<const kubAttribute*>()(part, first + model.attributeCount))
            return true;
    }
    return false;
}

} // namespace

void CQenPlyr::SetSelAttr(const char* name)
{
    for (uint32_t slot = 0; name && slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (!o || o->kind != KUB_MODEL) continue;
        kubModel& model = static_cast<kubModel&>(*o);
        for (uint32_t i = 0; model.attributes && i < model.attributeCount; ++i) {
            if (SameName(model.attributes[i], name)) {
                edit.selectedAttribute = &model.attributes[i];
                draw.redrawRequest = 1;
                return;
            }
        }
    }
    draw.redrawRequest = 1;
}

void CQenPlyr::GetSelAttr(char* text)
{
    const kubAttribute* part = edit.selectedAttribute;
    if (!part || !LivePart(objects, part)) {
        text[0] = '\0';
        return;
    }
    const size_t length = strnlen(part->name, sizeof part->name);
    std::memcpy(text, part->name, length);
    text[length] = '\0';
}

// ---- First object of a loaded file ----

void CQenPlyr::SelectFirstParent()
{
    if (!(editing.readonlymode & 1) || scene.files.empty() || scene.files.back().kind != 1) return;
    const KUBDATA& file = scene.files.back();
    kubObject* candidate = nullptr;
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = file.firstObject; !candidate && slot >= 0 && slot < end && slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[static_cast<size_t>(slot)].get();
        if (o && (o->kind == KUB_MODEL || o->kind == KUB_CLONE) && o->parentIndex == -1) candidate = o;
    }
    if (candidate == edit.selected) return;
    operations.addSelObjCommand(&edit.selected, edit.selected, candidate);
    edit.selected = candidate;
}

// ---- Detach and reattach ----

int32_t CQenPlyr::DisconnectObject(kubObject* object)
{
    if (!object) return KUB_FAILED;
    object->savedLocalMatrix = object->localMatrix;
    object->savedPivot = object->pivot;
    object->savedParentIndex = object->parentIndex;
    // A damaged chain may loop: at most one step per slot.
    const kubObject* up = objects.FindByIndex(object->parentIndex);
    for (uint32_t steps = 0; up && steps < objects.Size(); ++steps) {
        MultiplyMatrix(object->localMatrix, up->localMatrix);
        up = objects.FindByIndex(up->parentIndex);
    }
    object->parentIndex = -1;
    return 0;
}

int32_t CQenPlyr::ReconnectObject(kubObject* object)
{
    if (!object) return KUB_FAILED;
    object->localMatrix = object->savedLocalMatrix;
    object->pivot = object->savedPivot;
    object->parentIndex = object->savedParentIndex;
    return 0;
}
