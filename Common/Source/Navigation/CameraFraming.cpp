// Framing a box from above. Not yet built: placing the camera over a box comes with navigation's plan view; until
// then the camera stays where it is, and the floor-plan image shows the scene from the current camera.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::FrameIn(const _D3DVECTOR&, const _D3DVECTOR&, float)
{
    KubNotYetBuilt("CQenPlyr::FrameIn");
}
