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

    // Looking straight down on the plan, a wall grown through the camera would hide the view: lift the camera above
    // the scene, never lower it.
    if (camera.cameraMode != 0 && camera.topView) {
        _D3DVECTOR min, max;
        GetSceneBox(min, max);
        const float top = max.y + 2.0f;
        if (top > camera.cameraMatrix._42) {
            camera.cameraMatrix._42 = top;
            camera.cameraPosition.y = top;
            _D3DMATRIX view;
            InvertMatrix(view, camera.cameraMatrix);
            SetViewMatrix(view);
        }
    }
    draw.redrawRequest = 1;
}
