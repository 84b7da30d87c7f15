// The initial camera of a scene. Not yet built: aiming at the first camera's target and the camera set from
// latitude, longitude and scale come with navigation; until then the camera a scene file gives (or the one set in
// front of its box) is the initial camera.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::LookAtCameraTarget()
{
    KubNotYetBuilt("CQenPlyr::LookAtCameraTarget");
}

void CQenPlyr::SetInitCamParam(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetInitCamParam");
}
