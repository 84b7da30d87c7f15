// Pictures laid into the scene: the texture rectangle that shows a background image at one image pixel per screen
// pixel, the backdrop under the floor, and the guide image standing in front of the camera with its setters.
//
// Sections: helpers | background rectangle | backdrop | guide image
#include "QenPlyr.h"

#include "KubMath.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "ThreeDLib.h"
#include "WinShims.h"

#include <GL/gl.h>

#include <cmath>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

// The natural size of the texture's current page; false without one.
bool PictureSize(const Texture* texture, float& width, float& height)
{
    if (!texture || !texture->pages || texture->currentPage < 0 || texture->currentPage >= texture->pageCount)
        return false;
    const Page& page = texture->pages[texture->currentPage];
    width = float(page.imageWidth);
    height = float(page.imageHeight);
    return true;
}

// A rotation about the vertical axis by angle radians, moved to (x, y, z).
_D3DMATRIX TurnedAt(float angle, float x, float y, float z)
{
    _D3DMATRIX m;
    D3DUtil_SetRotateYMatrix(m, angle);
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// One textured quad, unlit, flat and blended in the renderer's gamma, with its corners given in order with the
// texture points (1,1), (1,0), (0,0), (0,1).
void DrawPictureQuad(ThreeDLib& r, const Texture& picture, const _D3DMATRIX& world, const float corners[4][3])
{
    r.setWorld(&world._11);
    r.lightEnable(0);
    glShadeModel(GL_FLAT);
    r.blendEnable(1);
    const float g = r.getGamma();
    glColor4f(g, g, g, 1.0f);
    r.bindTexture(picture.CurrentName());
    const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glVertex3fv(corners[i]);
    }
    glEnd();
    r.bindTexture(0);
    r.lightEnable(1);
    glShadeModel(GL_SMOOTH);
    r.blendEnable(0);
}

} // namespace

// ---- Background rectangle -----------------------------------------------------------------------------------------

void CQenPlyr::CalcBgUV(const Texture* texture, float& uLow, float& vLow, float& uHigh, float& vHigh)
{
    uLow = vLow = 0.0f;
    uHigh = vHigh = 1.0f;
    float pw = 0.0f, ph = 0.0f;
    if (!texture || texture->CurrentName() == 0 || !PictureSize(texture, pw, ph)) return;
    // A page without a natural size cannot be shown pixel for pixel; it stays stretched over the view.
    if (pw <= 0.0f || ph <= 0.0f) return;
    tagRECT client{0, 0, 0, 0};
    GetClientRect(host.window, &client);
    const float w = float(client.right - client.left);
    const float h = float(client.bottom - client.top) - (nav.uienable ? 36.0f : 0.0f);
    uLow = 0.5f - 0.5f * w / pw;
    vLow = 0.5f - 0.5f * h / ph;
    uHigh = 0.5f + 0.5f * w / pw;
    vHigh = 0.5f + 0.5f * h / ph;
}

// ---- Backdrop -----------------------------------------------------------------------------------------------------

void CQenPlyr::DrawBackDrop()
{
    float pw = 0.0f, ph = 0.0f;
    if (!renderer || !host.initialized || !scene.sceneLoaded || !sceneDraw.backdropTexture || !display.showbackdrop ||
        draw.drawPass == 1 || draw.mirrorPass != 0 || !PictureSize(sceneDraw.backdropTexture, pw, ph))
        return;
    const float hx = pw * sceneDraw.backdropScale[0] * 0.5f * scene.unitScale;
    const float hz = ph * sceneDraw.backdropScale[1] * 0.5f * scene.unitScale;
    const _D3DMATRIX world = TurnedAt(sceneDraw.backdropAngle * 3.14159265f / -180.0f, sceneDraw.backdropRect[0], -5.0f,
                                      sceneDraw.backdropRect[1]);
    const float corners[4][3] = {{hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {-hx, 0, hz}};
    renderer->depthMask(0);
    DrawPictureQuad(*renderer, *sceneDraw.backdropTexture, world, corners);
    renderer->depthMask(1);
}

// ---- Guide image --------------------------------------------------------------------------------------------------

void CQenPlyr::DrawGuides()
{
    float pw = 0.0f, ph = 0.0f;
    if (!renderer || !host.initialized || !scene.sceneLoaded || editing.translationmode != 0 ||
        (camera.cameraMode && camera.topView) || draw.drawPass == 1 || draw.layoutPass != 0 || display.guidemode == 0 ||
        !display.guideShown || !sceneDraw.guideImage)
        return;
    // A guide whose picture is still on its way stands without one.
    PictureSize(sceneDraw.guideImage, pw, ph);

    _D3DVECTOR p, d;
    GetCameraPosDir(camera.cameraMatrix, p, d);
    const _D3DVECTOR foot{p.x + d.x * 100.0f * scene.unitScale, p.y, p.z + d.z * 100.0f * scene.unitScale};
    const float hw = pw * 0.5f * scene.unitScale, hh = ph * 0.5f * scene.unitScale;
    GetFloorCeiling(foot);
    const _D3DMATRIX world = TurnedAt(-std::atan2(d.x, d.z), foot.x, camera.floorHeight + hh, foot.z);
    const float corners[4][3] = {{hw, hh, 0}, {hw, -hh, 0}, {-hw, -hh, 0}, {-hw, hh, 0}};
    DrawPictureQuad(*renderer, *sceneDraw.guideImage, world, corners);
}

void CQenPlyr::SetGuideMode(int32_t mode)
{
    display.guidemode = mode;
}

void CQenPlyr::GuideImage(const char* name)
{
    if (!name || !*name) {
        sceneDraw.guideImage = sceneDraw.defaultGuideImage;
        draw.redrawRequest = 1;
        return;
    }
    const std::string path = IsRelativeString(name) ? MakeAbsolutePathString(load.sceneDirectory, name) : name;
    Texture* picture = textures.textures;
    while (picture && (picture->panelImage || picture->title != path))
        picture = picture->next;
    if (!picture) {
        picture = textures.Add(path.c_str(), false);
        if (!picture) return;
        const bool half = (display.renderinghint & 8) != 0;
        textures.LoadMainZUP(half);
        if (!picture->loaded && load.localLoad) {
            // A page from the web never has the player read the files of the machine it runs on.
            if (!PageIsRemote()) textures.Create(picture, half);
        } else if (!picture->loaded && downloader && !downloader->IsBusy()) {
            picture->loaded = true; // asked for: the download chain does not ask again
            DownloadFile(path, DownloadGuide);
        }
    }
    sceneDraw.guideImage = picture;
    draw.redrawRequest = 1;
}
