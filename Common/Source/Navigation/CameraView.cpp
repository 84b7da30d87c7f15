// The current view matrix. Not yet built: keeping the host's drawing context around the renderer call (for the
// Opera and Chrome hosts) comes with the camera and its view modes; what is here keeps the view, the renderer and
// the camera rotation in step, which is what scene loading relies on.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include "KubMath.h"
#include "ThreeDLib.h"

void CQenPlyr::SetViewMatrix(const _D3DMATRIX& view)
{
    KubNotYetBuilt("CQenPlyr::SetViewMatrix");
    viewMatrix = view;
    if (renderer) renderer->setView(&viewMatrix.m[0][0]);
    _D3DMATRIX camera;
    InvertMatrix(camera, viewMatrix);
    RotFromMatrix(cameraRotation, camera);
}
