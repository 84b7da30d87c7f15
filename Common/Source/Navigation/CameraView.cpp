// The current view matrix. Not yet built: keeping the host's drawing context around the renderer call (for the
// Opera and Chrome hosts) comes with the camera and its view modes; what is here keeps the view, the renderer and
// the camera rotation in step, which is what scene loading relies on.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include "KubMath.h"
#include "ThreeDLib.h"

void CQenPlyr::SetViewMatrix(const _D3DMATRIX& matrix)
{
    KubNotYetBuilt("CQenPlyr::SetViewMatrix");
    camera.viewMatrix = matrix;
    if (renderer) renderer->setView(&camera.viewMatrix.m[0][0]);
    _D3DMATRIX world;
    InvertMatrix(world, camera.viewMatrix);
    RotFromMatrix(camera.cameraRotation, world);
}
