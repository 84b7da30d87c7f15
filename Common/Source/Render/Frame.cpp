// The redraw entry: fog, and either a full frame or one jittered pass of progressive antialiasing. Every image of
// the scene starts here.
//
// Sections: frame time and the shadowed image | jitter tables | the redraw entry
#include "QenPlyr.h"

#include "Color.h"
#include "FrameSteps.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

// ---- Frame time and the shadowed image ----------------------------------------------------------------------------

namespace frame
{

void StartFrameTime(CQenPlyr& player)
{
    player.draw.frameStartTime = player.GetTicks();
}

void StoreFrameTime(CQenPlyr& player)
{
    const uint32_t elapsed = player.GetTicks() - player.draw.frameStartTime;
    player.draw.frameTime = elapsed > 1 ? player.GetTicks() - player.draw.frameStartTime : 1;
}

void DrawShadowedImage(CQenPlyr& player)
{
    player.draw.drawPass = 1;
    player.Draw();
    player.DrawShadows();
    player.draw.drawPass = 2;
    player.Draw();
    StoreFrameTime(player);
}

} // namespace frame

// ---- Jitter tables ------------------------------------------------------------------------------------------------

namespace
{

// Sub-pixel offsets of the antialiasing passes, pass 1 first.
const float j2[2][2] = {{0.246490f, 0.249999f}, {-0.246490f, -0.249999f}};
const float j3[3][2] = {{-0.373411f, -0.250550f}, {0.256263f, 0.368119f}, {0.117148f, -0.117570f}};
const float j4[4][2] = {
    {-0.208147f, 0.353730f}, {0.203849f, -0.353780f}, {-0.292626f, -0.149945f}, {0.296924f, 0.149994f}};
const float j8[8][2] = {{-0.334818f, 0.435331f},  {0.286438f, -0.393495f}, {0.459462f, 0.141540f},
                        {-0.414498f, -0.192829f}, {-0.183790f, 0.082102f}, {-0.079263f, -0.317383f},
                        {0.102254f, 0.299133f},   {0.164216f, -0.054399f}};

// The offsets of pass (1-based) of a table of passes entries; null when there is no such table or pass.
const float* JitterOf(int32_t passes, int32_t pass)
{
    if (pass < 1 || pass > passes) return nullptr;
    switch (passes) {
    case 2:
        return j2[pass - 1];
    case 3:
        return j3[pass - 1];
    case 4:
        return j4[pass - 1];
    case 8:
        return j8[pass - 1];
    default:
        return nullptr;
    }
}

// ---- The redraw entry ---------------------------------------------------------------------------------------------

void ApplyFog(const CQenPlyr& p)
{
    if (!p.display.fogmode) {
        glDisable(GL_FOG);
        return;
    }
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const GLfloat colour[4] = {GetRed(p.display.fogcolor), GetGreen(p.display.fogcolor), GetBlue(p.display.fogcolor),
                               GetAlpha(p.display.fogcolor)};
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, p.display.fogrange * p.scene.unitScale);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
}

// Without a scene the view shows the empty scene (the waiting picture when one is set) and the status box. A scene
// that was emptied leaves nothing of its picture: the last image must not stay as a ghost of a room that is gone.
void DrawWithoutScene(CQenPlyr& p, int present)
{
    ThreeDLib& r = *p.renderer;
    if (!r.setCurrent(0)) return;
    r.clear(1);
    p.ShowStatus(0);
    r.resolve();
    if (present) r.swap();
}

bool FullFrameDue(CQenPlyr& p, unsigned long changed, int present, int resetJitter)
{
    ThreeDLib& r = *p.renderer;
    return p.display.stereomode != 0 || r.isSSAA() || r.isMSAA() || p.display.antiAliasing == 0 || changed ||
           p.display.antiAliasing < p.draw.aaPass || p.input.leftDown || p.input.rightDown || !present ||
           !resetJitter || !JitterOf(p.display.antiAliasing, p.draw.aaPass);
}

void DrawFullFrame(CQenPlyr& p, int present, int resetJitter)
{
    ThreeDLib& r = *p.renderer;
    if (resetJitter) r.jitter(0, 0);
    r.clear(1);
    frame::StartFrameTime(p);
    if (p.display.optimize & 4) p.SetLights();
    p.DrawAll(present);
    r.resolve();
    if (present) r.swap();
    p.draw.aaPass = 1;
}

// One jittered pass into the accumulation buffer per call; the last one shows the average with the overlays.
void DrawRefinementPass(CQenPlyr& p)
{
    ThreeDLib& r = *p.renderer;
    if (p.draw.aaPass == 1) r.clear(4);
    const float* offset = JitterOf(p.display.antiAliasing, p.draw.aaPass);
    r.jitter(offset[0], offset[1]);
    r.clear(1);
    frame::StartFrameTime(p);
    if (p.display.optimize & 4) p.SetLights();
    frame::DrawShadowedImage(p);
    r.accum(GL_ACCUM, 1.0f / float(p.display.antiAliasing));
    if (++p.draw.aaPass <= p.display.antiAliasing) return;
    r.accum(GL_RETURN, 1.0f);
    p.DrawMisc();
    r.swap();
}

} // namespace

void CQenPlyr::DrawHwnd(unsigned long changed, int present, int resetJitter)
{
    if (edit.batchUpdate) return;
    draw.redrawRequest = 0;
    if (!host.initialized || !renderer) return;
    if (!scene.sceneLoaded) {
        DrawWithoutScene(*this, present);
        return;
    }
    if (!changed && (renderer->isSSAA() || renderer->isMSAA() || draw.aaPass > display.antiAliasing)) return;
    renderer->holdFramebuffers(0);
    if (!renderer->setCurrent(0)) return;
    const auto held = HoldWorldMatrices(); // nothing in a frame moves an object
    ApplyFog(*this);
    if (FullFrameDue(*this, changed, present, resetJitter))
        DrawFullFrame(*this, present, resetJitter);
    else
        DrawRefinementPass(*this);
}
