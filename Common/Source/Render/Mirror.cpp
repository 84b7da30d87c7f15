// Planar mirrors: a mirror part marks its pixels in the stencil buffer, the whole scene is drawn again reflected
// in the mirror's plane and clipped by it inside those pixels, and the mirror's own surface is laid over the
// reflection. Mode 0 gives the reflection one strength (the part's reflection value); other modes fade it with
// the distance of the reflected surfaces, read per pixel from the depth buffer. All of it happens within the
// rectangle the mirror covers on screen, which the scissor keeps every drawing to.
//
// Sections: geometry and state | the reflected scene | stencil reflection | distance-faded reflection | entry
#include "QenPlyr.h"

#include "KubAssert.h"
#include "KubMath.h"
#include "ScreenRect.h"
#include "ShadowReadBack.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

// ---- Geometry and state -------------------------------------------------------------------------------------------

namespace
{

// The plane of the part's first face: its three vertices and the face normal its corners carry.
struct MirrorFace {
    _D3DVECTOR a, b, c, normal;
};

bool FirstFace(const DISPLAYLIST& list, MirrorFace& face)
{
    if (list.cornerCount < 3 || !list.corners || !list.vertices) return false;
    const INDEX* corners = list.corners.get();
    for (int i = 0; i < 3; ++i)
        if (corners[i].vertex >= list.vertexCount) return false;
    face.a = list.vertices[corners[0].vertex];
    face.b = list.vertices[corners[1].vertex];
    face.c = list.vertices[corners[2].vertex];
    face.normal = {corners[0].faceNormalComponent, corners[1].faceNormalComponent, corners[2].faceNormalComponent};
    return true;
}

// The window rectangle the part covers under world and the current view and projection (see ProjectedRect).
ScreenRect MirrorRect(const DISPLAYLIST& list, const ScreenRect& viewport)
{
    _D3DVECTOR low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
    const INDEX* corners = list.corners.get();
    for (uint32_t i = 0; i < list.cornerCount; ++i) {
        if (corners[i].vertex >= list.vertexCount) continue;
        const _D3DVECTOR& v = list.vertices[corners[i].vertex];
        GetMinimumVector(low, v);
        GetMaximumVector(high, v);
    }
    if (!(low.x <= high.x && low.y <= high.y && low.z <= high.z)) return {};
    _D3DMATRIX toClip;
    CurrentClipMatrix(toClip);
    return ProjectedRect(low, high, toClip, viewport);
}

// Keeps every drawing within the mirror's rectangle (and within a scissor already in force) while it lives.
class MirrorScissor
{
public:
    explicit MirrorScissor(const ScreenRect& rect)
    {
        wasOn = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, saved);
        ScreenRect r = rect;
        if (wasOn) r = r.Grown(0, {saved[0], saved[1], saved[2], saved[3]});
        glScissor(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
        glEnable(GL_SCISSOR_TEST);
    }
    ~MirrorScissor()
    {
        glScissor(saved[0], saved[1], saved[2], saved[3]);
        if (!wasOn) glDisable(GL_SCISSOR_TEST);
    }
    MirrorScissor(const MirrorScissor&) = delete;
    MirrorScissor& operator=(const MirrorScissor&) = delete;

private:
    GLboolean wasOn = GL_FALSE;
    GLint saved[4] = {0, 0, 0, 0};
};

// Blending and colour writes as the scene passes left them, put back when the mirror is done.
struct SavedBlend {
    GLboolean enabled = GL_FALSE;
    GLint source = GL_SRC_ALPHA, destination = GL_ONE_MINUS_SRC_ALPHA;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};

    void Save()
    {
        glGetBooleanv(GL_BLEND, &enabled);
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    }
    void RestoreBlend() const
    {
        if (enabled)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(GLenum(source), GLenum(destination));
    }
    void RestoreColourMask() const { glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]); }
};

uint32_t TextureName(const Texture* texture)
{
    return texture ? texture->CurrentName() : 0;
}

// The part's textures and material with its alpha times alphaFactor, then its surface drawn.
void DrawSurface(ThreeDLib& renderer, kubAttribute& part, float alphaFactor)
{
    renderer.bindTextureEx(TextureName(part.textures[kubAttribute::TextureBase]),
                           TextureName(part.textures[kubAttribute::TextureLightMap]), 0, 0);
    renderer.materialDiffuse(part.colour[0], part.colour[1], part.colour[2], part.colour[3] * alphaFactor);
    renderer.materialAmbient(part.ambient[0], part.ambient[1], part.ambient[2], 1);
    renderer.materialSpecular(part.specular[0], part.specular[1], part.specular[2], 1);
    renderer.materialPower(float(part.power));
    renderer.materialQuality(part.quality);
    renderer.callList(part.displayList.get(), GL_RENDER, 4, 0);
}

void DrawShape(ThreeDLib& renderer, kubAttribute& part)
{
    renderer.callList(part.displayList.get(), GL_RENDER, 4, 0);
}

} // namespace

// ---- The reflected scene ------------------------------------------------------------------------------------------

namespace
{

// Draws the whole scene reflected in the mirror's plane and clipped to its front, with the player's view turned
// back afterwards. The caller has set the stencil test that keeps the drawing inside the mirror.
class ReflectedScene
{
public:
    ReflectedScene(CQenPlyr& player, kubAttribute& part, const _D3DMATRIX& world, const MirrorFace& face)
        : p(player), part(part), world(world), face(face)
    {
    }

    void Draw(const SavedBlend& saved)
    {
        MirrorView();
        saved.RestoreColourMask();
        glDepthFunc(GL_LEQUAL);
        glDepthRange(0, 1);
        glStencilFunc(GL_NOTEQUAL, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glCullFace(GL_FRONT); // the reflection reverses the winding
        glEnable(GL_CLIP_PLANE0);
        if (p.display.optimize & 0x04) {
            glPushAttrib(GL_LIGHTING_BIT);
            p.SetLights(); // the lights as seen in the reflected view
        }
        const int32_t mirrorPass = p.draw.mirrorPass, drawPass = p.draw.drawPass,
                      translucencyPass = p.draw.translucencyPass;
        void* currentMirror = p.draw.currentMirror;
        p.draw.drawPass = 0;
        p.draw.mirrorPass = 1;
        p.Draw();
        p.draw.mirrorPass = mirrorPass;
        p.draw.drawPass = drawPass;
        p.draw.translucencyPass = translucencyPass;
        p.draw.currentMirror = currentMirror;
    }

    void ViewBack()
    {
        p.SetViewMatrix(savedView);
        if (p.display.optimize & 0x04)
            glPopAttrib();
        else
            p.SetAttributeLights(part);
    }

private:
    void MirrorView()
    {
        _D3DVECTOR a, b, c, n;
        TransformVector(a, face.a, world);
        TransformVector(b, face.b, world);
        TransformVector(c, face.c, world);
        float d = 0;
        PlaneFromPoints(n, d, a, b, c);
        _D3DMATRIX reflect, view;
        MatrixReflect(reflect, n, d);
        savedView = p.camera.viewMatrix;
        MultiplyMatrix(view, reflect, savedView);
        p.SetViewMatrix(view);
        // In the part's own coordinates under the reflected view, the plane keeps what lies in front of the
        // mirror in the real scene.
        _D3DVECTOR ln{0, 0, 0};
        float ld = 0;
        PlaneFromPoints(ln, ld, face.a, face.b, face.c);
        const GLdouble equation[4] = {ln.x, ln.y, ln.z, ld};
        glClipPlane(GL_CLIP_PLANE0, equation);
    }

    CQenPlyr& p;
    kubAttribute& part;
    const _D3DMATRIX& world;
    const MirrorFace& face;
    _D3DMATRIX savedView{};
};

} // namespace

// ---- Stencil reflection -------------------------------------------------------------------------------------------

namespace
{

void StencilReflection(CQenPlyr& p, kubAttribute& part, const _D3DMATRIX& world, const MirrorFace& face,
                       const SavedBlend& saved)
{
    ThreeDLib& r = *p.renderer;
    // The mirror's visible pixels get stencil 1 ...
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawShape(r, part);
    // ... and the far depth, so the reflection can be drawn into them.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDepthRange(1, 1);
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    DrawShape(r, part);

    ReflectedScene scene(p, part, world, face);
    scene.Draw(saved);
    scene.ViewBack();

    r.setWorld(&world._11);
    glCullFace(GL_BACK);
    glDisable(GL_CLIP_PLANE0);
    glDepthFunc(GL_ALWAYS);
    // Over the reflection (stencil 2 and above) the surface lets the reflection through ...
    glStencilFunc(GL_LEQUAL, 2, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawSurface(r, part, 1.0f - part.reflection);
    // ... and where nothing was reflected it is the plain surface.
    glStencilFunc(GL_EQUAL, 1, 0xff);
    saved.RestoreBlend();
    DrawSurface(r, part, 1.0f);
    r.bindTexture(0);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
}

} // namespace

// ---- Distance-faded reflection ------------------------------------------------------------------------------------

namespace
{

// Distance from the eye of a depth-buffer value, in scene units.
float EyeDistance(float depth, float nearZ, float farZ, bool parallel)
{
    const float z = 2.0f * depth - 1.0f;
    if (parallel) return (farZ - nearZ) * z * 0.5f + (farZ + nearZ) * 0.5f;
    return 2.0f * farZ * nearZ / ((farZ + nearZ) - z * (farZ - nearZ));
}

void FadedReflection(CQenPlyr& p, kubAttribute& part, const _D3DMATRIX& world, const MirrorFace& face,
                     const SavedBlend& saved, const ScreenRect& rect, const ScreenRect& viewport)
{
    ThreeDLib& r = *p.renderer;
    // The work buffers are sized for the view (a tile of an off-screen render or the window); only the mirror's
    // rectangle is read and redrawn.
    if (!p.ReserveWorkBuffers(viewport.width, viewport.height)) {
        DrawSurface(r, part, 1.0f); // no room for the reflection this frame: the plain surface
        r.bindTexture(0);
        return;
    }
    const size_t pixels = size_t(rect.width) * size_t(rect.height);
    KUB_ASSERT(pixels <= p.draw.workBufferPixels);
    uint8_t* surface = p.draw.shadowBuffer;
    float* depth = p.draw.mirrorBuffer;

    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawSurface(r, part, 1.0f);
    r.bindTexture(0);
    const bool haveSurface = ReadBackPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, surface);

    // The mirror area becomes black at the far depth.
    glDepthFunc(GL_ALWAYS);
    glDepthRange(1, 1);
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_LIGHTING);
    glColor4f(0, 0, 0, 0);
    DrawShape(r, part);

    glEnable(GL_LIGHTING);
    ReflectedScene scene(p, part, world, face);
    scene.Draw(saved);
    const bool haveDepth =
        ReadBackPixels(rect.x, rect.y, rect.width, rect.height, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    if (haveSurface && haveDepth) {
        float angle = 0, aspect = 0, nearZ = 0, farZ = 0;
        r.getPers(angle, aspect, nearZ, farZ);
        const bool parallel = p.camera.topView != 0;
        for (size_t i = 0; i < pixels; ++i) {
            const float e = EyeDistance(depth[i], nearZ, farZ, parallel);
            const float k = std::max(0.0f, 1.0f - (e / p.scene.unitScale) / p.display.mirrorrange);
            surface[i * 4 + 3] = AlphaByte((1.0f - k * part.reflection) * 255.0f);
        }
    }

    scene.ViewBack();
    glCullFace(GL_BACK);
    glDisable(GL_CLIP_PLANE0);
    if (haveSurface && haveDepth) {
        // Outside the mirror the image equals the screen, so only the mirror area changes.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        r.bindTexture(0);
        DrawRectImage(rect, viewport, GL_RGBA, surface, r.getCaps(ThreeDLib::tdlCapsNonPowerOfTwo) != 0);
    }
    r.setWorld(&world._11);

    // The mirror's own depth back, for what is drawn after it.
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    DrawShape(r, part);
    saved.RestoreColourMask();
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    saved.RestoreBlend();
}

} // namespace

// ---- Entry --------------------------------------------------------------------------------------------------------

void CQenPlyr::DrawMirror(kubAttribute& part, _D3DMATRIX world)
{
    MirrorFace face;
    if (!renderer || !part.displayList || !FirstFace(*part.displayList, face)) return;

    // Nothing of the mirror is drawn while the camera is behind it.
    _D3DMATRIX mv, inverse;
    MultiplyMatrix(mv, world, camera.viewMatrix);
    if (!InvertMatrix(inverse, mv)) return;
    const _D3DVECTOR eye{inverse._41 - face.a.x, inverse._42 - face.a.y, inverse._43 - face.a.z};
    if (DotProduct(eye, face.normal) < 0) return;

    draw.currentMirror = &part;
    renderer->setWorld(&world._11);
    const ScreenRect viewport = ViewportRect();
    const ScreenRect rect = MirrorRect(*part.displayList, viewport);
    if (rect.Empty()) return; // wholly off the view
    SavedBlend saved;
    saved.Save();
    {
        MirrorScissor scissor(rect);
        if (display.mirrormode == 0)
            StencilReflection(*this, part, world, face, saved);
        else
            FadedReflection(*this, part, world, face, saved, rect, viewport);
    }
    glClear(GL_STENCIL_BUFFER_BIT);
}
