// The pixel projection and window positions the overlays share.
#include "MarkersProjection.h"

#include "KubMath.h"
#include "QenPlyr.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

namespace overlay
{

PixelProjection::PixelProjection(CQenPlyr& p, bool flipDepth) : player(p)
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    player.renderer->getViewport(&x, &y, &width, &height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Passing height as bottom and 0 as top puts y = 0 at the viewport's top edge; a zero or
    // negative size falls back to 1 so glOrtho never gets an empty box.
    glOrtho(0, width > 0 ? width : 1, height > 0 ? height : 1, 0, -1, 1);
    if (flipDepth) glScalef(1, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    player.renderer->lightEnable(0);
    player.renderer->depthTestEnable(0);
}

// Lighting and depth testing are switched on here whatever they were before construction, and the
// pops assume the caller left both matrix stacks as the constructor found them.
PixelProjection::~PixelProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    player.renderer->lightEnable(1);
    player.renderer->depthTestEnable(1);
}

_D3DVECTOR WindowPoint(const CQenPlyr& player, const _D3DMATRIX& world, const _D3DVECTOR& point)
{
    // OpenGL keeps its matrices column by column, which is the row-vector layout of _D3DMATRIX.
    _D3DMATRIX projection;
    // Reads whatever projection is loaded now, so inside a PixelProjection this is the pixel box,
    // not the scene's perspective.
    glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
    int viewport[4] = {0, 0, 0, 0};
    if (player.renderer) player.renderer->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
    _D3DMATRIX toWindow;
    D3DUtil_SetProjectionMatrix(toWindow, world, player.camera.viewMatrix, projection, viewport);
    _D3DVECTOR out;
    TransformCoord(out, point, toWindow);
    return out;
}

} // namespace overlay
