// The mini-map: a 128 x 128 snapshot of the scene from straight above, with black edges and without scenery, and
// its overlay in the corner of the view.
#include "QenPlyr.h"

#include "KubMath.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kLayoutSide = 128;

// A camera 100 units up, looking straight down.
_D3DMATRIX TopDownView()
{
    _D3DMATRIX lift = IDENTITYMATRIX;
    lift._42 = -100.0f;
    _D3DMATRIX turn;
    D3DUtil_SetRotateXMatrix(turn, 3.14159265f / 2.0f);
    _D3DMATRIX view;
    MultiplyMatrix(view, lift, turn);
    return view;
}

// The drawing settings the snapshot changes, put back as they were by the destructor.
struct LayoutSettings {
    explicit LayoutSettings(CQenPlyr& player)
        : p(player), renderinghint(player.display.renderinghint), drawPass(player.draw.drawPass),
          edgedraw(player.display.edgedraw), edgecolor(player.display.edgecolor)
    {
        p.display.renderinghint |= 0x04;
        p.draw.drawPass = 0;
        p.draw.layoutPass = 1;
        p.display.edgedraw = 1;
        p.display.edgecolor = 0;
    }
    ~LayoutSettings()
    {
        p.display.renderinghint = renderinghint;
        p.draw.drawPass = drawPass;
        p.display.edgedraw = edgedraw;
        p.display.edgecolor = edgecolor;
        p.draw.layoutPass = 0;
    }
    LayoutSettings(const LayoutSettings&) = delete;
    LayoutSettings& operator=(const LayoutSettings&) = delete;

    CQenPlyr& p;
    uint32_t renderinghint;
    int32_t drawPass;
    int32_t edgedraw;
    uint32_t edgecolor;
};

} // namespace

void CQenPlyr::MakeLayout()
{
    if (!host.initialized || !renderer || !renderer->setCurrent(0)) return;
    _D3DVECTOR min, max;
    GetSubstanceBox(min, max);
    const _D3DVECTOR c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    const float e = 0.5f * std::max(max.x - min.x, max.z - min.z);
    // An empty or flat scene has nothing to map.
    if (!(e > 0.0f) || !std::isfinite(e) || !std::isfinite(c.x) || !std::isfinite(c.z)) return;

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, kLayoutSide, kLayoutSide);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(c.x - e, c.x + e, c.z - e, c.z + e, 6000, -6000);
    const _D3DMATRIX savedView = camera.viewMatrix;
    SetViewMatrix(TopDownView());

    GLfloat clearColour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(1, 1, 1, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        LayoutSettings settings(*this);
        Draw();
    }

    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    SetViewMatrix(savedView);
    renderer->makeLayout(c.x, c.y, c.z, e);
}

void CQenPlyr::ShowLayout(int swap)
{
    if (!(display.renderinghint & 0x80) || !host.initialized || !renderer) return;
    renderer->showLayout();
    if (swap) renderer->swap();
}
