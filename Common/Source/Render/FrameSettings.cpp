// The small entry points of the frame: redraw and paint, the control-panel layout check, and the scripting setters
// of the display modes (stereo, shadows, mirrors, fog, edges, mini-map, gamma).
//
// Sections: redraw and paint | control-panel layout | display setters | gamma
#include "QenPlyr.h"

#include "ThreeDLib.h"

#include <algorithm>
#include <cstring>

// ---- Redraw and paint ---------------------------------------------------------------------------------------------

void CQenPlyr::Redraw()
{
    if (host.initialized) DrawHwnd(1, 1, 1);
}

int CQenPlyr::OnPaint(unsigned int, unsigned int, long)
{
    if (host.initialized) DrawHwnd(1, 1, 1);
    return 0;
}

// ---- Control-panel layout -----------------------------------------------------------------------------------------

void CQenPlyr::ParseCPXML(const char* xml)
{
    if (!xml) return;
    // The page's layout is only read through, into a panel of its own without a texture cache: the panel on
    // screen keeps the bundle's layout, and no picture named by the page is loaded.
    ControlPanel scratch;
    scratch.ReadLayout(xml, std::strlen(xml));
}

// ---- Display setters ----------------------------------------------------------------------------------------------

void CQenPlyr::StereoMode(int mode)
{
    if (mode == display.stereomode) return;
    // Quad buffers need a pixel format with stereo buffers, not only the preference.
    const bool quad = display.quadBuffer && renderer && renderer->hasStereoPixelFormat(renderer->getDC());
    if (mode > (quad ? 3 : 2)) mode = quad ? 3 : 1;
    display.stereomode = mode;
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::StereoParameter(float separation, float convergence)
{
    display.stereoseparation = separation;
    display.stereoconvergence = convergence;
    if (display.stereomode) DrawHwnd(1, 1, 1);
}

namespace
{

// Stores value and redraws, only when it differs.
void SetAndRedraw(CQenPlyr& p, int32_t& field, int value)
{
    if (field == value) return;
    field = value;
    p.DrawHwnd(1, 1, 1);
}

} // namespace

void CQenPlyr::ShadowMode(int mode)
{
    SetAndRedraw(*this, display.shadowmode, mode);
}

void CQenPlyr::MirrorMode(int mode)
{
    SetAndRedraw(*this, display.mirrormode, mode);
}

void CQenPlyr::FogMode(int mode)
{
    SetAndRedraw(*this, display.fogmode, mode);
}

void CQenPlyr::MirrorParameter(float range)
{
    display.mirrorrange = range;
    if (display.mirrormode) DrawHwnd(1, 1, 1);
}

void CQenPlyr::FogParameter(float range, int colour)
{
    display.fogrange = range;
    display.fogcolor = static_cast<uint32_t>(colour);
    if (display.fogmode) DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetEdgeDraw(int on)
{
    display.edgedraw = on;
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetEdgeColor(int colour)
{
    display.edgecolor = static_cast<uint32_t>(colour);
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::ScriptShowLayout(int on)
{
    if (on)
        display.renderinghint |= 0x80u;
    else
        display.renderinghint &= ~0x80u;
    DrawHwnd(1, 1, 1);
}

// ---- Gamma --------------------------------------------------------------------------------------------------------

float CQenPlyr::GetGamma()
{
    return renderer ? renderer->getGamma() : 1.0f;
}

void CQenPlyr::SetGamma(float gamma)
{
    if (!renderer) return;
    renderer->setGamma(gamma);
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::IncGamma()
{
    if (!renderer) return;
    renderer->setGamma(std::min(renderer->getGamma() + 0.05f, 1.0f));
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::DecGamma()
{
    if (!renderer) return;
    renderer->setGamma(std::max(renderer->getGamma() - 0.05f, 0.0f));
    DrawHwnd(1, 1, 1);
}
