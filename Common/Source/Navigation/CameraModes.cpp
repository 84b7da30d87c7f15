// View modes and camera modes. Not yet built: the mode is recorded, and the camera stays where it is.

#include "QenPlyr.h"

void CQenPlyr::SetViewMode(int mode)
{
    view.viewMode = mode;
}

void CQenPlyr::SetCameraMode(int mode)
{
    camera.cameraMode = mode;
}
