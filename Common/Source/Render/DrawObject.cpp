// Drawing objects and their material parts. DrawAttribute is the one place that decides whether a part belongs to
// the pass being drawn, with which colour, alpha and textures, whether a mirror takes its place, and whether bump
// and specular passes or a linked part follow.
//
// Sections: rules the walks share | objects | the pass filter | environment-map set-up | textures and colour |
// material passes | parts
#include "QenPlyr.h"

#include "Color.h"
#include "DrawRules.h"
#include "KubMath.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

// ---- Rules the walks share ----------------------------------------------------------------------------------------

namespace draw
{

// Top view needs both a non-zero cameraMode and a non-zero topView. It affects hidden objects,
// plan alpha, mirror drawing, edge modes and the cube's depth bias.
bool InTopView(const CQenPlyr& p)
{
    return p.camera.cameraMode != 0 && p.camera.topView != 0;
}

// A model uses its own geometry and a clone uses its source's geometry. Any other kind gives null,
// and DrawObject then draws nothing.
kubModel* GeometryOf(kubObject& object)
{
    if (object.kind == KUB_MODEL) return static_cast<kubModel*>(&object);
    if (object.kind == KUB_CLONE) return static_cast<kubClone&>(object).source;
    return nullptr;
}

// Sets draw.objectAlpha for the object, and returns false when the object must not be drawn at
// all.
bool SetObjectAlpha(CQenPlyr& p, kubObject& object, const kubModel& geometry)
{
    p.draw.objectAlpha = 1.0f;
    // A hidden object outside top view is skipped in hidewallmode. Otherwise it fades to 0.2 in
    // view mode 2, and stays at 1 in other view modes.
    if (!InTopView(p) && p.objects.IsHidden(&object)) {
        if (p.display.hidewallmode) return false;
        if (p.view.viewMode == 2) p.draw.objectAlpha = 0.2f;
    }
    // Walls, ceilings and objects parented to a wall are scaled by wallalpha when it is below
    // full. For example, a hidden wall in view mode 2 with wallalpha 0.5 ends at 0.2 * 0.5 = 0.1.
    if (FloatToBYTE(p.display.wallalpha) < 255 &&
        ((geometry.roomKind & (RoomKindWall | RoomKindCeiling)) || p.objects.GetParentToWall(&object) != -1))
        p.draw.objectAlpha *= p.display.wallalpha;
    return true;
}

_D3DMATRIX WorldOf(CQenPlyr& p, kubObject& object, const kubModel& geometry)
{
    // Skinned geometry gets the identity matrix instead of the object's transform.
    if (geometry.skinned) return IDENTITYMATRIX;
    _D3DMATRIX world;
    p.GetWorldTransform(world, &object);
    return world;
}

float PartAlpha(const CQenPlyr& p, const kubAttribute& part, bool& seeThroughFloor)
{
    float a = part.colour[3];
    // A backdropToggle of -1 defers to showbackdrop, 0 forces the backdrop to show, and any other
    // value counts as not showing.
    const bool backdropShows =
        (p.display.backdropToggle == -1 && p.display.showbackdrop) || p.display.backdropToggle == 0;
    // seeThroughFloor is also an output: DrawAttribute uses it to skip environment mapping and to
    // draw mirrors plain. For example, a room shell of alpha 0.8 with flooralpha 0.5 gets 0.4, and
    // plan halving is not applied on top.
    seeThroughFloor = part.roomShell && p.sceneDraw.backdropTexture && backdropShows;
    if (seeThroughFloor)
        a *= p.display.flooralpha;
    else if (InTopView(p) && part.halfAlphaInPlan)
        a *= 0.5f;
    return a;
}

} // namespace draw

// ---- Objects ------------------------------------------------------------------------------------------------------

void CQenPlyr::DrawObject(kubObject* object)
{
    if (!object || object->deleted || !object->visible) return;
    // Skins draw nothing; only their world transform is computed.
    if (object->kind == KUB_SKIN) {
        _D3DMATRIX refreshed;
        GetWorldTransform(refreshed, object);
        return;
    }
    kubModel* geometry = draw::GeometryOf(*object);
    if (!geometry) return;
    // If SetObjectAlpha refuses, no part is drawn. Either way objectAlpha returns to 1, so draws
    // that follow start opaque.
    if (draw::SetObjectAlpha(*this, *object, *geometry)) {
        const _D3DMATRIX world = draw::WorldOf(*this, *object, *geometry);
        // Every part gets the same world matrix, and DrawAttribute alone decides whether the part
        // belongs to this pass.
        for (uint32_t i = 0; i < geometry->attributeCount; ++i)
            DrawAttribute(geometry->attributes[i], world);
    }
    draw.objectAlpha = 1.0f;
}

namespace
{

constexpr GLenum kRender = GL_RENDER;
constexpr uint32_t kListPass = 4;

// ---- The pass filter ----------------------------------------------------------------------------------------------

bool InPass(CQenPlyr& p, const kubAttribute& part, uint8_t alphaByte)
{
    // Paired parts get through only while DrawLinkedPart has set drawingLinkedPart.
    if (part.pairedModel && !p.draw.drawingLinkedPart) return false;
    if (!part.visible) return false;
    if (p.draw.layoutPass && p.IsScenery(&part)) return false;
    // drawPass 1 keeps only semitransparent parts and drawPass 2 only the others; other values
    // keep both.
    if (p.draw.drawPass == 1 && !part.semitransparent) return false;
    if (p.draw.drawPass == 2 && part.semitransparent) return false;
    // translucencyPass 0 takes only parts whose alpha byte is 255. Passes 1, 2 and 3 take the
    // rest, split into room shells, near-floor transparent parts, and everything else.
    if (p.draw.translucencyPass == 0 && alphaByte != 255) return false;
    if (p.draw.translucencyPass != 0 && alphaByte == 255) return false;
    if (p.draw.translucencyPass == 1 && !part.roomShell) return false;
    if (p.draw.translucencyPass == 2 && !part.nearFloorTransparent) return false;
    if (p.draw.translucencyPass == 3 && (part.roomShell || part.nearFloorTransparent)) return false;
    // A part with an alpha byte of 0 or 1 is never drawn, in any pass.
    return alphaByte >= 2;
}

// ---- Environment-map set-up ---------------------------------------------------------------------------------------

// Texture coordinates for the part's reflection type; false for a type that has no reflection.
bool GenerateReflectionCoordinates(ThreeDLib& r, uint32_t reflectionType)
{
    // Type 0 uses normal-map coordinates and type 1 reflection-map coordinates when the renderer
    // has the reflection-map capability; without it, both fall back to a sphere map on S and T.
    // Types above 1 return false, and the part gets no environment layer.
    if (reflectionType > 1) return false;
    if (r.getCaps(ThreeDLib::tdlCapsReflectionMap)) {
        const GLint mode = reflectionType == 0 ? GL_NORMAL_MAP : GL_REFLECTION_MAP;
        const GLfloat planes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        const GLenum coordinates[3] = {GL_S, GL_T, GL_R};
        const GLenum switches[3] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
        for (int i = 0; i < 3; ++i) {
            r.texgen(coordinates[i], GL_TEXTURE_GEN_MODE, mode);
            glTexGenfv(coordinates[i], GL_EYE_PLANE, planes[i]);
            r.enable(switches[i]);
        }
        return true;
    }
    r.texgen(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    r.texgen(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    r.enable(GL_TEXTURE_GEN_S);
    r.enable(GL_TEXTURE_GEN_T);
    return true;
}

uint32_t NameOf(const Texture* texture)
{
    return texture ? texture->CurrentName() : 0;
}

// ---- Textures and colour ------------------------------------------------------------------------------------------

struct PartColour {
    float r, g, b, a;
};

// Binds the part's textures for the normal and mirror passes, or makes the colour of a blinking part.
void BindPartTextures(CQenPlyr& p, const kubAttribute& part, PartColour& colour)
{
    if (part.blink) {
        // The level flips every 7.5 counts of blinkCounter: counts 0 to 7 give 0, counts 8 to 14
        // give 1, and count 15 gives 0 again. Alpha is left as it was, and no texture is bound.
        const float level = std::fmod(std::floor(float(p.overlay.blinkCounter) / 7.5f), 2.0f) != 0.0f ? 1.0f : 0.0f;
        colour.r = colour.g = colour.b = level;
        return;
    }
    const uint32_t lightMap = NameOf(part.textures[kubAttribute::TextureLightMap]);
    // An opaque object binds its base texture with the light map, but in the layout pass only when
    // renderinghint bit 0x100 is set. A faded object binds no base texture, and keeps the light
    // map only while wallalpha's byte is non-zero.
    if (p.draw.objectAlpha == 1.0f) {
        if (!p.draw.layoutPass || (p.display.renderinghint & 0x100))
            p.renderer->bindTextureEx(NameOf(part.textures[kubAttribute::TextureBase]), lightMap, 0, 0);
    } else {
        p.renderer->bindTextureEx(0, FloatToBYTE(p.display.wallalpha) ? lightMap : 0, 0, 0);
    }
}

// A mirror part is drawn as a mirror unless speed or the view asks for a plain part.
bool MirrorDrawnPlain(const CQenPlyr& p, const kubAttribute& part, bool seeThroughFloor)
{
    const uint32_t hint = p.display.renderinghint;
    // True while either mouse button is down, or while the view moves by mouse or by keys.
    const bool viewMoves = p.input.leftDown || p.input.rightDown || p.input.mouseNavMoving || p.input.keyNavMoving;
    const auto outsideBox = [&]() {
        const _D3DVECTOR& c = p.camera.cameraPosition;
        // Only x and z are compared, so the camera counts as outside when it lies beyond the
        // part's box on the ground plane, whatever its height.
        return c.x < part.boxMin.x || c.x >= part.boxMax.x || c.z < part.boxMin.z || c.z >= part.boxMax.z;
    };
    // Plain when any of these holds: hint bit 0x04; bit 0x02 while a non-empty playlist is not
    // paused; bit 0x01 while the view moves; the layout pass; bit 0x2000 while dragging; bit
    // 0x4000 in top view or for a room shell seen from outside its box; a see-through floor; or a
    // blinking part.
    return (hint & 0x04) || ((hint & 0x02) && !p.playlist.IsEmpty() && !p.anim.paused) ||
           ((hint & 0x01) && viewMoves) || p.draw.layoutPass || ((hint & 0x2000) && p.drag.dragging) ||
           ((hint & 0x4000) && (draw::InTopView(p) || (part.roomShell && outsideBox()))) || seeThroughFloor ||
           part.blink;
}

// ---- Material passes ----------------------------------------------------------------------------------------------

void SetEdges(CQenPlyr& p)
{
    p.renderer->setEdgeDraw(uint32_t(p.display.edgedraw));
    p.renderer->setEdgeColor(GetRed(p.display.edgecolor), GetGreen(p.display.edgecolor), GetBlue(p.display.edgecolor));
}

// The texture matrix that turns the bump map's placement towards the first light, in the part's space.
_D3DMATRIX BumpTextureMatrix(CQenPlyr& p, const kubAttribute& part, const _D3DMATRIX& world)
{
    // The first light in table order supplies the light matrix; with no light, the identity is
    // used.
    _D3DMATRIX light = IDENTITYMATRIX;
    for (uint32_t slot = 0; slot < p.objects.Size(); ++slot) {
        kubObject* o = p.objects.objects[slot].get();
        if (o && o->kind == KUB_LIGHT) {
            p.GetWorldTransform(light, o);
            break;
        }
    }
    const kubMap& map = part.maps[kubAttribute::MapBump];
    const _D3DVECTOR angles{map.angles[0], map.angles[1], map.angles[2]};
    const _D3DVECTOR position{map.shiftU, map.shiftV, 0};
    // The pivot's z is negated when map.mapping is 0.
    const _D3DVECTOR pivot{map.centre[0], map.centre[1], map.mapping == 0 ? -map.centre[2] : map.centre[2]};
    _D3DMATRIX placement;
    ComputeMatrix(placement, angles, position, map.scale2, pivot);
    _D3DMATRIX inverseWorld;
    InvertMatrix(inverseWorld, world);
    _D3DMATRIX m;
    // m combines the light matrix, the inverse of the part's world and the bump placement, in the
    // order MultiplyMatrix applies them.
    MultiplyMatrix(m, light, inverseWorld);
    MultiplyMatrix(m, placement);
    // Only direction is kept. Each of the first three rows is normalised, its x and y are negated
    // and its z is kept, and the translation is cleared.
    for (int row = 0; row < 3; ++row) {
        _D3DVECTOR axis = Normalize(_D3DVECTOR{m.m[row][0], m.m[row][1], m.m[row][2]});
        m.m[row][0] = -axis.x;
        m.m[row][1] = -axis.y;
        m.m[row][2] = axis.z;
        m.m[row][3] = 0;
    }
    m._41 = m._42 = m._43 = 0;
    m._44 = 1;
    return m;
}

// Base colour, then the bump map darkening it and the specular map added, over the same depth.
void DrawMultiPass(CQenPlyr& p, kubAttribute& part, const _D3DMATRIX& world, const PartColour& c, float quality,
                   int32_t edgeMode)
{
    ThreeDLib& r = *p.renderer;
    void* list = part.displayList.get();
    // The base pass sets diffuse and ambient with specular zeroed, because the specular map adds
    // the highlights in its own pass.
    r.materialDiffuse(c.r, c.g, c.b, c.a);
    r.materialAmbient(part.ambient[0], part.ambient[1], part.ambient[2], 1);
    r.materialSpecular(0, 0, 0, 1);
    r.materialPower(0);
    r.materialQuality(quality);
    SetEdges(p);
    r.callList(list, kRender, kListPass, edgeMode);
    r.bindTexture(0);

    // The blend enable and blend function are saved for restoring at the end. Depth writes are
    // off, so the later passes leave the base pass's depth untouched.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    GLint source = GL_SRC_ALPHA, destination = GL_ONE_MINUS_SRC_ALPHA;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);

    if (const uint32_t bump = NameOf(part.textures[kubAttribute::TextureBump])) {
        // The bump pass multiplies the framebuffer by the texture colour, so it can only darken.
        // Lighting is off, so only the texture decides the result.
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        glDisable(GL_LIGHTING);
        const _D3DMATRIX m = BumpTextureMatrix(p, part, world);
        glMatrixMode(GL_TEXTURE);
        // The bump matrix is pushed onto the texture stack and popped after the draw, so later
        // texturing is unaffected.
        glPushMatrix();
        glLoadMatrixf(&m._11);
        glMatrixMode(GL_MODELVIEW);
        r.bindTextureEx(0, 0, bump, 0);
        r.materialDiffuse(1, 1, 1, 1);
        r.materialAmbient(0, 0, 0, 1);
        r.materialSpecular(0, 0, 0, 1);
        r.materialPower(0);
        r.callList(list, kRender, kListPass, 0);
        r.bindTexture(0);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LIGHTING);
    }
    if (const uint32_t specular = NameOf(part.textures[kubAttribute::TextureSpecular])) {
        // The specular pass adds its result to the framebuffer, with diffuse and ambient black so
        // that only the specular term counts. Colour control is single colour during this pass,
        // and set to separate specular afterwards.
        glBlendFunc(GL_ONE, GL_ONE);
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
        r.bindTextureEx(0, 0, 0, specular);
        r.materialDiffuse(0, 0, 0, 1);
        r.materialAmbient(0, 0, 0, 1);
        r.materialSpecular(part.specular[0], part.specular[1], part.specular[2], 1);
        r.materialPower(float(part.power));
        r.callList(list, kRender, kListPass, 0);
        r.bindTexture(0);
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    }

    // Depth writes come back on, the saved blend function is restored, and blending is disabled
    // again if it was off.
    glDepthMask(GL_TRUE);
    glBlendFunc(GLenum(source), GLenum(destination));
    if (!blending) glDisable(GL_BLEND);
}

void DrawSinglePass(CQenPlyr& p, kubAttribute& part, const PartColour& c, float quality, int32_t edgeMode)
{
    ThreeDLib& r = *p.renderer;
    r.materialBrightness(part.brightness);
    r.materialDiffuse(c.r, c.g, c.b, c.a);
    r.materialAmbient(part.ambient[0], part.ambient[1], part.ambient[2], 1);
    r.materialSpecular(part.specular[0], part.specular[1], part.specular[2], 1);
    r.materialPower(float(part.power));
    r.materialQuality(quality);
    SetEdges(p);
    r.callList(part.displayList.get(), kRender, kListPass, edgeMode);
    r.bindTexture(0);
}

// The part lies under its linked part: the linked part is drawn, then this one into depth only.
void DrawLinkedPart(CQenPlyr& p, kubAttribute& part, const _D3DMATRIX& world)
{
    ThreeDLib& r = *p.renderer;
    // Depth writes come back on, because DrawAttribute turned them off before drawing a part that
    // has a pairedObject.
    r.depthMask(1);
    kubModel* linked = part.pairedObject;
    _D3DMATRIX linkedWorld;
    p.GetWorldTransform(linkedWorld, linked);
    r.setWorld(&linkedWorld._11);
    // One level only: a linked part's own link is not followed.
    if (!p.draw.drawingLinkedPart && part.pairedPartIndex >= 0 &&
        uint32_t(part.pairedPartIndex) < linked->attributeCount) {
        p.draw.drawingLinkedPart = 1;
        p.DrawAttribute(linked->attributes[part.pairedPartIndex], linkedWorld);
        p.draw.drawingLinkedPart = 0;
    }
    r.setWorld(&world._11);
    // With colour writes masked, this part writes only depth, on top of the linked part already
    // drawn.
    glColorMask(0, 0, 0, 0);
    r.callList(part.displayList.get(), kRender, kListPass, 0);
    glColorMask(1, 1, 1, 1);
}

} // namespace

// ---- Parts --------------------------------------------------------------------------------------------------------

void CQenPlyr::DrawAttribute(kubAttribute& part, _D3DMATRIX world)
{
    if (!renderer) return;
    bool seeThroughFloor = false;
    // colour.a is PartAlpha times objectAlpha; for example, 0.8 * 0.2 = 0.16 for a part of a faded
    // hidden object. Its byte decides which pass takes the part.
    PartColour colour{part.colour[0], part.colour[1], part.colour[2], 0};
    colour.a = draw::PartAlpha(*this, part, seeThroughFloor) * draw.objectAlpha;
    if (!InPass(*this, part, FloatToBYTE(colour.a))) return;
    renderer->setWorld(&world._11);

    // The branches are the environment-map pass, the normal pass (no mirror pass), and the mirror
    // pass.
    if (draw.envMapPass) {
        // No environment layer without environment mapping, in the layout pass, for a part with
        // zero reflection, for a see-through floor, or for a faded object. Otherwise alpha is
        // scaled by reflection, so 1.0 with a reflection of 0.3 gives 0.3.
        if (!display.envMapping || draw.layoutPass || part.reflection == 0.0f || seeThroughFloor ||
            draw.objectAlpha != 1.0f)
            return;
        if (!GenerateReflectionCoordinates(*renderer, part.reflectionType)) return;
        colour.a *= part.reflection;
        const Texture* environment = part.textures[kubAttribute::TextureEnvironment];
        // The part's own environment texture is used first and the scene's as the fallback; with
        // no texture name, nothing is drawn.
        const uint32_t name = NameOf(environment ? environment : sceneDraw.envTexture);
        if (!name) return;
        renderer->bindTexture(name);
    } else if (!draw.mirrorPass) {
        // In the normal pass a mirror part goes to DrawMirror, unless MirrorDrawnPlain asks for a
        // plain part, which is then drawn like any other part.
        if (part.mirror && !MirrorDrawnPlain(*this, part, seeThroughFloor)) {
            DrawMirror(part, world);
            return;
        }
        BindPartTextures(*this, part, colour);
    } else {
        // The mirror pass skips the current mirror itself and faded objects, and scales alpha by
        // the mirror's own alpha.
        if (&part == draw.currentMirror || draw.objectAlpha != 1.0f) return;
        if (draw.currentMirror) colour.a *= static_cast<const kubAttribute*>(draw.currentMirror)->colour[3];
        BindPartTextures(*this, part, colour);
    }

    // Lights are chosen per part unless display.optimize bit 4 is set.
    if (!(display.optimize & 4)) SetAttributeLights(part);
    // Depth writes are off while a part with a pairedObject draws; DrawLinkedPart turns them back
    // on and writes this part's depth afterwards.
    if (part.pairedObject) renderer->depthMask(0);
    int32_t edgeMode = 0;
    // In top view, and only in the ordinary passes, the selected part gets edge mode 2 and a wall
    // part with a horizontal area below 0.001 gets edge mode 1. Every other case gets 0.
    if (draw::InTopView(*this) && !draw.envMapPass && !draw.mirrorPass) {
        if (&part == edit.selectedAttribute)
            edgeMode = 2;
        else if (part.wallPart && part.horizontalArea < 0.001f)
            edgeMode = 1;
    }
    // Quality drops to 0 while dragging with hint bit 0x2000, and a quality of 0 forces the single
    // pass.
    const float quality = (display.renderinghint & 0x2000) && drag.dragging ? 0.0f : part.quality;
    const bool extraMaps = part.textures[kubAttribute::TextureBump] || part.textures[kubAttribute::TextureSpecular];
    // The multi-pass path is taken only in the normal pass, for a part that is not a mirror, has a
    // bump or specular texture, and has non-zero quality.
    if (!draw.envMapPass && !draw.mirrorPass && !part.mirror && extraMaps && quality != 0.0f)
        DrawMultiPass(*this, part, world, colour, quality, edgeMode);
    else
        DrawSinglePass(*this, part, colour, quality, edgeMode);
    if (part.pairedObject) DrawLinkedPart(*this, part, world);
}
