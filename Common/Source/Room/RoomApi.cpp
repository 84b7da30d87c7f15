// The room builder's operations that the page's scripting methods reach and that have no file of their own. Areas and
// extents are in Areas.cpp, wall parameters as JSON in WallJson.cpp.

#include "QenPlyr.h"
#include "KubMath.h"
#include "SceneObject.h"

void CQenPlyr::ScriptSetWallParameter(const char* text)
{
    if (!text || !edit.selected || edit.selected->kind != KUB_MODEL) return;
    kubModel* wall = static_cast<kubModel*>(edit.selected);
    if ((wall->roomKind & (RoomKindWall | RoomKindWallPanel)) == 0) return;
    SetWallParameter(wall, text);
    LiftPlanCamera(); // a wall grown through the plan camera would hide the view
    draw.redrawRequest = 1;
}
