// View modes and camera modes. Not yet built: the mode is recorded, and the camera stays where it is.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SetViewMode(int mode)
{
    KubNotYetBuilt("CQenPlyr::SetViewMode");
    view.viewMode = mode;
}

void CQenPlyr::SetCameraMode(int mode)
{
    KubNotYetBuilt("CQenPlyr::SetCameraMode");
    camera.cameraMode = mode;
}
