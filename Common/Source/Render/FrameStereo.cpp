// One frame of the scene: a mono image, or two eyes as anaglyph, side by side or in quad buffers. The eyes are
// camera positions half the eye separation to either side, with frustums shifted to meet at the convergence
// distance; view matrix and projection are put back before the frame ends.
//
// Sections: eyes and their projection | the frame
#include "QenPlyr.h"

#include "FrameSteps.h"
#include "KubMath.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{

// ---- Eyes and their projection ------------------------------------------------------------------------------------

enum StereoKind { Anaglyph = 1, SideBySide = 2, QuadBuffer = 3 };

struct Stereo {
    float top = 0, right = 0, nearZ = 0, farZ = 0;
    float halfSeparation = 0; // world units
    float shift = 0;          // frustum shift at the near plane
    GLint viewport[4] = {0, 0, 0, 0};
    float syncY = 0; // the centre of the bottom pixel row, normalised
    _D3DMATRIX savedView{};
    _D3DVECTOR rightAxis{};
    _D3DVECTOR position{};
};

Stereo SetUpStereo(CQenPlyr& p)
{
    Stereo s;
    float angle = 0, aspect = 0;
    p.renderer->getPers(angle, aspect, s.nearZ, s.farZ);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    s.top = s.nearZ * std::tan(angle * 3.14159265f / 180.0f * 0.5f);
    s.right = s.top * aspect;
    s.syncY = 2.0f * (0.5f / float(std::max(s.viewport[3], 1))) - 1.0f;
    s.savedView = p.camera.viewMatrix;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    s.halfSeparation = 0.5f * p.display.stereoseparation * p.scene.unitScale;
    // A convergence of 0 would put the eyes' meeting point at the eye: the frustums stay parallel instead.
    const float convergence = p.scene.unitScale * p.display.stereoconvergence;
    s.shift = convergence != 0.0f && std::isfinite(convergence) ? s.halfSeparation * s.nearZ / convergence : 0.0f;
    _D3DMATRIX camera;
    InvertMatrix(camera, p.camera.viewMatrix);
    s.rightAxis = Normalize(_D3DVECTOR{camera._11, camera._12, camera._13});
    s.position = {camera._41, camera._42, camera._43};
    return s;
}

// The view from the camera moved by side x the half separation along its right axis, and the frustum
// [left, right] with the zoom and the mirrored z column.
void PlaceEye(CQenPlyr& p, const Stereo& s, float side, float left, float right)
{
    _D3DMATRIX camera;
    InvertMatrix(camera, s.savedView);
    camera._41 = s.position.x + side * s.halfSeparation * s.rightAxis.x;
    camera._42 = s.position.y + side * s.halfSeparation * s.rightAxis.y;
    camera._43 = s.position.z + side * s.halfSeparation * s.rightAxis.z;
    _D3DMATRIX view;
    InvertMatrix(view, camera);
    p.SetViewMatrix(view);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left, right, -s.top, s.top, s.nearZ, s.farZ);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    m[0] *= p.view.zoom;
    m[5] *= p.view.zoom;
    for (int i = 8; i < 12; ++i)
        m[i] = -m[i];
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
}

// The line the shutter glasses of a full-screen quad-buffer view sync on: black across, blue up to endX.
void DrawSyncLine(float y, float endX)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_LINES);
    glColor3f(0, 0, 0);
    glVertex2f(-1, y);
    glVertex2f(1, y);
    glColor3f(0, 0, 1);
    glVertex2f(-1, y);
    glVertex2f(endX, y);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    glEnable(GL_LIGHTING);
}

void DrawEyeImage(CQenPlyr& p, int overlays)
{
    frame::DrawShadowedImage(p);
    if (overlays) p.DrawMisc();
}

void DrawRightEye(CQenPlyr& p, const Stereo& s, int kind, int overlays)
{
    PlaceEye(p, s, 1.0f, -s.right - s.shift, s.right - s.shift);
    const GLint* vp = s.viewport;
    switch (kind) {
    case Anaglyph:
        glColorMask(0, 1, 1, 1);
        DrawEyeImage(p, overlays);
        break;
    case SideBySide:
        glViewport(vp[0] + vp[2] / 2, vp[1], vp[2] / 2, vp[3]);
        DrawEyeImage(p, overlays);
        break;
    case QuadBuffer:
        glDrawBuffer(GL_BACK_RIGHT);
        DrawEyeImage(p, overlays);
        if (p.host.fullScreen == 1) DrawSyncLine(s.syncY, 0.5f);
        break;
    default:
        break;
    }
}

void DrawLeftEye(CQenPlyr& p, const Stereo& s, int kind, int overlays)
{
    PlaceEye(p, s, -1.0f, s.shift - s.right, s.right + s.shift);
    const GLint* vp = s.viewport;
    switch (kind) {
    case Anaglyph:
        glColorMask(1, 0, 0, 1);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawEyeImage(p, overlays);
        glColorMask(1, 1, 1, 1);
        break;
    case SideBySide:
        glViewport(vp[0], vp[1], vp[2] / 2, vp[3]);
        DrawEyeImage(p, overlays);
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        break;
    case QuadBuffer:
        glDrawBuffer(GL_BACK_LEFT);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawEyeImage(p, overlays);
        if (p.host.fullScreen == 1) DrawSyncLine(s.syncY, -0.5f);
        glDrawBuffer(GL_BACK);
        break;
    default:
        break;
    }
}

} // namespace

// ---- The frame ----------------------------------------------------------------------------------------------------

void CQenPlyr::DrawAll(int overlays)
{
    if (!renderer) return;
    const auto held = HoldWorldMatrices();
    if (display.stereomode == 0 || camera.topView) {
        DrawEyeImage(*this, overlays);
        return;
    }
    // Quad buffers need a stereo pixel format; without one the eyes are drawn as an anaglyph.
    int kind = display.stereomode;
    if (kind == QuadBuffer && !renderer->hasStereoPixelFormat(renderer->getDC())) kind = Anaglyph;
    const Stereo s = SetUpStereo(*this);
    DrawRightEye(*this, s, kind, overlays);
    DrawLeftEye(*this, s, kind, overlays);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    SetViewMatrix(s.savedView);
}
