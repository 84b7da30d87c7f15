// Group membership of whole scene files, and grouping by clicks. Not yet built: a click in grouping mode adds
// nothing to a group.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include "SceneObject.h"

void CQenPlyr::ProcessGrouping()
{
    KubNotYetBuilt("CQenPlyr::ProcessGrouping");
}

// Every pickable model of the object's file joins the group; the undo step stays open.
void CQenPlyr::ApplyGroup(kubObject* object, int32_t group)
{
    if (!object || object->fileIndex < 0 || static_cast<size_t>(object->fileIndex) >= scene.files.size()) return;
    const KUBDATA& file = scene.files[static_cast<size_t>(object->fileIndex)];
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = file.firstObject; slot >= 0 && slot < end && slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[static_cast<size_t>(slot)].get();
        kubModel* model = o && !o->deleted ? ModelOf(o) : nullptr;
        if (!model || !model->pickable || model->groupId == group) continue;
        operations.addGroupCommand(model, model->groupId, group);
        model->groupId = group;
    }
}

// Every file with a member of the object's group moves to the new group.
void CQenPlyr::ApplyGroups(kubObject* object, int32_t group)
{
    if (!object || object->groupId == group) return;
    const int32_t old = object->groupId;
    if (old == -1) {
        ApplyGroup(object, group);
        return;
    }
    for (const auto& slot : objects.objects)
        if (slot && !slot->deleted && slot->groupId == old) ApplyGroup(slot.get(), group);
}
