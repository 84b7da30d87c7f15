// The current view matrix: every camera change ends here.

#include "QenPlyr.h"

#include "KubMath.h"
#include "ThreeDLib.h"

void CQenPlyr::SetViewMatrix(const _D3DMATRIX& matrix)
{
    // In the Opera and Chrome hosts another context may be current when the page calls in; the renderer's own
    // one must be, and the host's comes back afterwards.
    void* hostContext = nullptr;
    const bool bracket = renderer && (host.isOpera || host.isChrome);
    if (bracket) {
        hostContext = renderer->getContext();
        renderer->setCurrent(0);
    }
    camera.viewMatrix = matrix;
    if (renderer) renderer->setView(&camera.viewMatrix.m[0][0]);
    _D3DMATRIX world;
    InvertMatrix(world, camera.viewMatrix);
    RotFromMatrix(camera.cameraRotation, world);
    if (bracket) renderer->setContext(hostContext);
}
