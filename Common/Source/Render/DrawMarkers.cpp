// Markers over and in the view: discs and rings on the ground, the rubber band, the navigation cross, the wire
// box around the selection and its group, and the control panel's turn in the overlay step.
//
// Sections: discs and rings | screen marks | selection box | control panel
#include "QenPlyr.h"

#include "Color.h"
#include "DrawRules.h"
#include "KubMath.h"
#include "MarkersProjection.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

#include <cmath>

namespace
{

// Colours here are 32-bit ARGB words, passed to Colour and MarkState as they are.
constexpr uint32_t kYellow = 0xffffff00u;
constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kGreen = 0xff00ff00u;
constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kGroupingGreen = 0xffa3d24au;
constexpr float kPi = 3.14159265f;
// kRimSteps segments make a full circle: step k lies at angle k * kPi / 32, so 64 steps reach 2
// pi.
constexpr int kRimSteps = 64;

// Sets the current GL colour from an ARGB word, reading each channel through the Color.h getters.
void Colour(uint32_t argb)
{
    glColor4f(GetRed(argb), GetGreen(argb), GetBlue(argb), GetAlpha(argb));
}

// The state of a mark drawn into the scene: unlit, over everything, blended when the colour is see-through. The
// destructor turns lighting and depth testing on and blending off again when it turned it on.
class MarkState
{
public:
    // Blending is turned on only when alpha is below 0.9. A colour with alpha 0.5 turns blending
    // on, and the destructor turns it off again. An opaque colour leaves blending as it was found.
    MarkState(ThreeDLib& r, uint32_t argb) : renderer(r), blended(GetAlpha(argb) < 0.9f)
    {
        renderer.lightEnable(0);
        renderer.depthTestEnable(0);
        if (blended) renderer.blendEnable(1);
        Colour(argb);
    }
    // Lighting and depth testing come back on, whatever their state was before the constructor
    // ran.
    ~MarkState()
    {
        renderer.lightEnable(1);
        renderer.depthTestEnable(1);
        if (blended) renderer.blendEnable(0);
    }
    MarkState(const MarkState&) = delete;
    MarkState& operator=(const MarkState&) = delete;

private:
    ThreeDLib& renderer;
    bool blended;
};

// The world matrix back to the identity for marks placed in world coordinates.
void WorldIdentity(ThreeDLib& r)
{
    r.setWorld(&IDENTITYMATRIX._11);
}

} // namespace

// ---- Discs and rings ----------------------------------------------------------------------------------------------

void CQenPlyr::DrawCircle(float x, float y, float z, float radius, unsigned long colour, Texture* texture)
{
    if (!renderer) return;
    // The radius is scaled by unitScale: a radius of 30 with a unitScale of 2 draws a disc of
    // radius 60.
    const float r = radius * scene.unitScale;
    MarkState state(*renderer, uint32_t(colour));
    if (texture) renderer->bindTexture(texture->CurrentName());
    // A fan from the centre through 65 rim vertices. Vertex k = 64 repeats the angle of k = 0 (2
    // pi) and closes the disc. The disc lies flat at height y, with the texture centred at (0.5,
    // 0.5).
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.5f, 0.5f);
    glVertex3f(x, y, z);
    for (int k = 0; k <= kRimSteps; ++k) {
        const float a = float(k) * kPi / 32.0f;
        glTexCoord2f(0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a));
        glVertex3f(x + r * std::cos(a), y, z - r * std::sin(a));
    }
    glEnd();
    // Unbinding keeps later marks and parts from drawing with this texture.
    if (texture) renderer->bindTexture(0);
}

void CQenPlyr::DrawCircleAndAxis(float x, float y, float z, float radius, unsigned long colour)
{
    if (!renderer) return;
    const float r = radius * scene.unitScale;
    MarkState state(*renderer, uint32_t(colour));
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    // The ring sits at height 0 whatever y is, drawn as 64 separate segments; (k + 1) % kRimSteps
    // wraps the last one back to angle 0.
    for (int k = 0; k < kRimSteps; ++k) {
        const float a = float(k) * kPi / 32.0f, b = float((k + 1) % kRimSteps) * kPi / 32.0f;
        glVertex3f(x + r * std::cos(a), 0.0f, z - r * std::sin(a));
        glVertex3f(x + r * std::cos(b), 0.0f, z - r * std::sin(b));
    }
    // The axis runs from the ground up to (x, y, z).
    glVertex3f(x, 0.0f, z);
    glVertex3f(x, y, z);
    glEnd();
    glLineWidth(1.0f);
}

void CQenPlyr::DrawClickedPos()
{
    // Nothing is drawn when walkStep is -1. The disc is given in world coordinates, so the world
    // matrix is reset first.
    if (!renderer || camera.walkStep == -1) return;
    WorldIdentity(*renderer);
    DrawCircle(camera.walkTarget.x, camera.walkTarget.y, camera.walkTarget.z, 30.0f, kYellow, nullptr);
}

void CQenPlyr::DrawOverviewAxis()
{
    // Drawn only in view mode 2, and only with the axis switched on.
    if (!renderer || view.viewMode != 2 || !overlay.showOverviewAxis) return;
    WorldIdentity(*renderer);
    DrawCircleAndAxis(view.orbitCenter.x, view.orbitCenter.y, view.orbitCenter.z, 30.0f, kYellow);
}

void CQenPlyr::ShowOverviewAxis(int32_t on)
{
    // Ignored outside view mode 2; otherwise it stores the flag and asks for a redraw.
    if (view.viewMode != 2) return;
    overlay.showOverviewAxis = on;
    draw.redrawRequest = 1;
}

// ---- Screen marks -------------------------------------------------------------------------------------------------

void CQenPlyr::DrawSelection()
{
    // The rubber band is four green lines from the press point to the last mouse position, drawn
    // while pixels is alive.
    if (!renderer || !drag.rubberBand) return;
    overlay::PixelProjection pixels(*this);
    const float x0 = float(input.pressX), y0 = float(input.pressY), x1 = float(input.lastX), y1 = float(input.lastY);
    renderer->line(x0, y0, x0, y1, kGreen, 1.0f);
    renderer->line(x0, y1, x1, y1, kGreen, 1.0f);
    renderer->line(x1, y1, x1, y0, kGreen, 1.0f);
    renderer->line(x1, y0, x0, y0, kGreen, 1.0f);
}

void CQenPlyr::ShowCross()
{
    // Skipped in inspection mode, in walkthrough modes 4 and 5, while the left button is up, or
    // while a translation mode is active.
    if (!renderer || nav.inspectionmode != 0 || nav.walkthroughmode == 4 || nav.walkthroughmode == 5 ||
        !input.leftDown || editing.translationmode != 0)
        return;
    int mx = 0, my = 0;
    GetMouseCoords(mx, my);
    overlay::PixelProjection pixels(*this);
    const float x = float(input.pressX), y = float(input.pressY);
    // Draws a small cross at the press point, 7 pixels across (from -3 to +4), then a line from it
    // to the current mouse position.
    renderer->line(x - 3, y, x + 4, y, kBlack, 1.0f);
    renderer->line(x, y - 3, x, y + 4, kBlack, 1.0f);
    renderer->line(x, y, float(mx), float(my), kBlack, 1.0f);
}

// ---- Selection box ------------------------------------------------------------------------------------------------

void CQenPlyr::DrawCube(const _D3DVECTOR& lo, const _D3DVECTOR& hi, const _D3DMATRIX& world, int colour, long filled)
{
    if (!renderer) return;
    renderer->setWorld(&world._11);
    _D3DMATRIX kept;
    // When filled is 0 the box is a wireframe: culling and lighting are off so that every edge
    // shows.
    if (filled == 0) {
        glDisable(GL_CULL_FACE);
        renderer->lightEnable(0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // Pull the lines towards the eye so that they win against the faces they lie on.
        glGetFloatv(GL_PROJECTION_MATRIX, &kept._11);
        _D3DMATRIX biased = kept;
        // Element _33 is lowered by 0.000001 in top view and by 0.0001 otherwise. The projection
        // is kept unbiased in kept, so it can be restored.
        biased._33 -= draw::InTopView(*this) ? 0.000001f : 0.0001f;
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&biased._11);
    }
    Colour(uint32_t(colour));
    glLineWidth(4.0f);
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    // Six quads of four corners each. In line mode each quad becomes its four edges, so every box
    // edge is drawn twice.
    const float faces[6][4][3] = {
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, // bottom
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, // z = min
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, // z = max
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, // x = max
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, // x = min
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, // top
    };
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (const auto& corner : face)
            glVertex3fv(corner);
    glEnd();
    glLineWidth(1.0f);
    // With a non-zero filled, none of this state was changed, and the quads were drawn in whatever
    // state the caller left.
    if (filled == 0) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        renderer->lightEnable(1);
        glEnable(GL_CULL_FACE);
        // GL_PROJECTION is still the current matrix here, so this puts the saved projection back.
        glLoadMatrixf(&kept._11);
        // Leave the modelview selected, as every other drawing step expects.
        glMatrixMode(GL_MODELVIEW);
    }
}

void CQenPlyr::DrawBoundingBox(kubObject* object)
{
    // No box in drawPass 1 or in a mirror pass, for a missing or deleted object, with bounding
    // boxes off, or when translationmode is 0.
    if (!renderer || draw.drawPass == 1 || draw.mirrorPass != 0 || !object || object->deleted || !overlay.boundingbox ||
        editing.translationmode == 0)
        return;
    // Grouping mode takes precedence over locked: a locked object in grouping mode gets
    // kGroupingGreen.
    const uint32_t colour = edit.groupingmode ? kGroupingGreen : object->locked ? kRed : kYellow;
    const auto drawBox = [&](kubObject* o) {
        _D3DMATRIX world;
        GetWorldTransform(world, o);
        DrawCube(o->worldBoxMin, o->worldBoxMax, world, int(colour), 0);
    };
    drawBox(object);
    // Stores the selected object's world box as min x, y, z then max x, y, z. Group members' boxes
    // are never stored.
    overlay.selectionBox[0] = object->worldBoxMin.x;
    overlay.selectionBox[1] = object->worldBoxMin.y;
    overlay.selectionBox[2] = object->worldBoxMin.z;
    overlay.selectionBox[3] = object->worldBoxMax.x;
    overlay.selectionBox[4] = object->worldBoxMax.y;
    overlay.selectionBox[5] = object->worldBoxMax.z;
    // Group members are boxed only with extraui bit 8 and a groupId other than -1. Each other live
    // object with the same groupId gets a box in the same colour.
    if (!(overlay.extraui & 8) || object->groupId == -1) return;
    for (auto& slot : objects.objects) {
        kubObject* other = slot.get();
        if (other && other != object && !other->deleted && other->groupId == object->groupId) drawBox(other);
    }
}

// ---- Control panel ------------------------------------------------------------------------------------------------

void CQenPlyr::DrawControlPanel()
{
    // Drawn only with extraui bit 4 and at least four slots in the object table.
    if ((overlay.extraui & 4) && objects.Size() >= 4) controlPanel.Draw();
}
