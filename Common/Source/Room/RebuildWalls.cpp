// Rebuilding every wall that holds an attached object, once a document's records have been applied to the scene.

#include "QenPlyr.h"

namespace
{

// True when an object of the table that is not deleted hangs on the object in slot.
bool HoldsAnything(const kubObjectManager& table, uint32_t slot)
{
    for (const auto& object : table.objects)
        if (object && !object->deleted && object->wallParentIndex == static_cast<int32_t>(slot)) return true;
    return false;
}

} // namespace

void CQenPlyr::RebuildWalls()
{
    SetConnection();
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* object = objects.FindByIndex(static_cast<int32_t>(slot));
        if (!object || object->deleted) continue;
        // A clone stands for its source model; the clone's own slot is the one fixtures name.
        kubModel* model = object->kind == KUB_MODEL   ? static_cast<kubModel*>(object)
                          : object->kind == KUB_CLONE ? static_cast<kubClone*>(object)->source
                                                      : nullptr;
        if (!model || (model->roomKind != RoomKindWall && model->roomKind != RoomKindWallPanel)) continue;
        if (!HoldsAnything(objects, slot)) continue;
        BuildWallFromPlan(model);
    }
    DeleteConnection();
}
