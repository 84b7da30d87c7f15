// The ground grid: a square net of lines on a horizontal plane, shown on request or under every furnished scene
// when the page asked for it, and the setters the page calls for it.
#include "QenPlyr.h"

#include "Color.h"
#include "KubMath.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

#include <cmath>

namespace
{

// Lines per direction at most. A spacing so small against the extent that more would be needed is not drawn:
// such lines would lie closer than the pixels of any view, and their number (up to the float range) must not
// decide how long a frame takes.
constexpr float kMaxGridLines = 10000.0f;

// The lines of one direction: count, and the first one's offset from the centre.
struct LineRun {
    int count = 0;
    float offset = 0.0f;
};

// Lines of spacing s over extent e. With an odd int(100 / s) the centre lies in the middle of a cell, with an even
// one a line passes through it and the run reaches up to two spacings past the extent. False when the spacing or
// extent cannot give a grid to draw.
bool PlanLines(float s, float e, bool evenK, LineRun& run)
{
    const float lines = evenK ? e / s + 2.0f : e / s;
    if (!std::isfinite(lines) || lines > kMaxGridLines) return false;
    run.count = lines > 0.0f ? int(lines) : 0;
    run.offset = evenK ? -e / 2.0f : (s - e) / 2.0f;
    return true;
}

// Whether the integer part of 100 / s is even, for any positive finite s.
bool EvenHundredths(float s)
{
    return std::fmod(std::trunc(100.0f / s), 2.0f) == 0.0f;
}

} // namespace

void CQenPlyr::DrawGrid()
{
    if (!renderer || !host.initialized || !scene.sceneLoaded || draw.drawPass == 1 || draw.mirrorPass != 0) return;
    float brightness, lift;
    if (display.gridShown) {
        brightness = 1.0f;
        lift = display.gridGeometry[1];
    } else if (display.groundgrid && objects.Size() >= 4) {
        brightness = 0.9f;
        lift = -2.0f;
    } else {
        return;
    }

    const float s = display.gridSpacing * scene.unitScale;
    const float width = display.gridGeometry[3] * scene.unitScale, depth = display.gridGeometry[4] * scene.unitScale;
    const float cx = display.gridGeometry[0] * scene.unitScale, cz = display.gridGeometry[2] * scene.unitScale;
    if (!(s > 0.0f) || !std::isfinite(s)) return;
    const bool evenK = EvenHundredths(s);
    LineRun across, along;
    if (!PlanLines(s, width, evenK, across) || !PlanLines(s, depth, evenK, along)) return;

    renderer->setCurrent(0);
    _D3DMATRIX world = IDENTITYMATRIX;
    world._42 = lift;
    renderer->setWorld(&world._11);
    renderer->lightEnable(0);
    glShadeModel(GL_FLAT);
    // OpenGL refuses a width that is not positive with an error and keeps its own; keep it without the error.
    if (display.gridLineWidth > 0.0f && std::isfinite(display.gridLineWidth)) glLineWidth(display.gridLineWidth);
    glColor4f(GetRed(display.gridColor) * brightness, GetGreen(display.gridColor) * brightness,
              GetBlue(display.gridColor) * brightness, GetAlpha(display.gridColor));
    glBegin(GL_LINES);
    for (int i = 0; i < across.count; ++i) {
        const float x = cx + across.offset + float(i) * s;
        glVertex3f(x, 0.0f, cz - depth / 2.0f);
        glVertex3f(x, 0.0f, cz + depth / 2.0f);
    }
    for (int j = 0; j < along.count; ++j) {
        const float z = cz + along.offset + float(j) * s;
        glVertex3f(cx - width / 2.0f, 0.0f, z);
        glVertex3f(cx + width / 2.0f, 0.0f, z);
    }
    glEnd();
    renderer->lightEnable(1);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.0f);
}

void CQenPlyr::ShowGrid(unsigned char mode)
{
    display.gridShown = mode != 0;
    display.gridSpacing = mode == 2 ? display.gridBaseSpacing * 0.5f : display.gridBaseSpacing;
    if (overlay.extraui & 4) controlPanel.SetState(5, mode);
    draw.redrawRequest = 1;
}

void CQenPlyr::SetGridGeometry(float cx, float cy, float cz, float width, float depth)
{
    display.gridGeometry[0] = cx;
    display.gridGeometry[1] = cy;
    display.gridGeometry[2] = cz;
    display.gridGeometry[3] = width;
    display.gridGeometry[4] = depth;
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetGridProperty(float spacing, float lineWidth, int32_t colour)
{
    display.gridSpacing = display.gridBaseSpacing = spacing;
    display.gridLineWidth = lineWidth;
    display.gridColor = static_cast<uint32_t>(colour);
    DrawHwnd(1, 1, 1);
}
