// Rebuilding one wall around the objects attached to it, whenever one of them moves, changes or goes.

#include <cstring>
#include <string>

#include "QenPlyr.h"

namespace
{

// The name the page is told: a model's own name, else the object's.
std::string WallName(const kubObject& wall)
{
    if (wall.kind != KUB_MODEL) return wall.objectName;
    const kubModel& model = static_cast<const kubModel&>(wall);
    return std::string(model.name, strnlen(model.name, sizeof model.name));
}

} // namespace

void CQenPlyr::BuildWallFromPlan(kubModel* wall)
{
    if (!wall) return;
    if (wall->roomKind == RoomKindWallPanel)
        BuildWall(wall, 0, static_cast<int>(wall->segmentCount), wall->segments.get(),
                  static_cast<int>(wall->pointCount), wall->points.get());
    else if (wall->roomKind == RoomKindWall)
        BuildWall(wall, static_cast<int>(wall->objectIndex), static_cast<int>(plan.planSegments.size()),
                  plan.planSegments.data(), static_cast<int>(plan.planPoints2.size()), plan.planPoints2.data());
}

void CQenPlyr::RebuildWall(kubObject* wall)
{
    if (!wall) return;
    kubModel* model = wall->kind == KUB_MODEL ? static_cast<kubModel*>(wall) : nullptr;
    // Only a room wall reads the room's connection lists; a panel has a plan of its own.
    const bool roomWall = model && model->roomKind == RoomKindWall;
    if (roomWall) SetConnection();
    if (model) BuildWallFromPlan(model);
    if (roomWall) DeleteConnection();
    Fire_OnRebuildWall(static_cast<int>(wall->objectIndex), WallName(*wall).c_str());
}
