// The selected object's handle icons at the top corners of its box (with the window positions the mouse handlers
// test), the drop marker while a dragged object is held over another, and the camera icon of the plan view.
//
// Sections: handle set | spreading | drawing the handles | camera icon
#include "QenPlyr.h"

#include "DrawRules.h"
#include "KubMath.h"
#include "MarkersProjection.h"
#include "PathUtil.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr int kHandles = 4;
constexpr float kOffScreen = -100.0f; // where a handle that is not shown sits, out of reach of any click
constexpr float kHandleGap = 36.0f;   // pixels kept between the centres of two handles
constexpr int kSpreadPasses = 4;

// Icons in controllerTextures: the drop marker first, then the panel pictures in their load order.
enum HandleIcon { kDropMarker = 0, kRotateIcon = 1, kCopyIcon = 3, kDeleteIcon = 4, kVerticalIcon = 6, kSwapIcon = 7 };

struct HandleSet {
    bool shown[kHandles] = {false, false, false, false};
    _D3DVECTOR at[kHandles] = {};

    void KeepOnly(int a, int b)
    {
        for (int i = 0; i < kHandles; ++i)
            shown[i] = shown[i] && (i == a || i == b);
    }
};

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// ---- Handle set ---------------------------------------------------------------------------------------------------

// The name of the scene file the object came from; "" when its file index names no loaded file.
std::string SceneFileName(const CQenPlyr& p, const kubObject& object)
{
    if (object.fileIndex < 0 || size_t(object.fileIndex) >= p.scene.files.size()) return std::string();
    return GetFileNameString(p.scene.files[size_t(object.fileIndex)].fileName);
}

// The handles the settings allow before the object's own kind and the page's read-only bits have their say.
void ChooseByAxes(const CQenPlyr& p, const std::string& name, HandleSet& set)
{
    set.shown[2] = set.shown[3] = true;
    set.shown[0] = (p.editing.rotationAxis & 2) != 0;
    set.shown[1] = !draw::InTopView(p) && (p.overlay.extraui & 4) && (p.editing.moveAxis & 2);
    if (p.overlay.hidecopyicon && !(p.overlay.showexchangeicon && StartsWith(name, "furn_"))) set.shown[2] = false;
}

void ChooseByFile(const CQenPlyr& p, const kubObject& object, const std::string& name, HandleSet& set)
{
    if (StartsWith(name, "furn_")) {
        if (!p.objects.IsFirstPickable(&object)) set.KeepOnly(0, 1);
    } else if (!StartsWith(name, "pillar") && !StartsWith(name, "beam") && !StartsWith(name, "dwall")) {
        set.KeepOnly(1, 3);
    }
}

void ChooseByReadOnly(const CQenPlyr& p, HandleSet& set)
{
    if (!(p.editing.readonlymode & 2)) set.KeepOnly(2, 3);
    if (!(p.editing.readonlymode & 4)) set.shown[3] = false;
    if (!(p.editing.readonlymode & 8)) set.shown[2] = false;
}

// The top corners of the selection box in window pixels; one behind the eye or past the far plane is dropped.
void ProjectCorners(const CQenPlyr& p, const _D3DMATRIX& world, HandleSet& set)
{
    const float* b = p.overlay.selectionBox;
    const _D3DVECTOR corners[kHandles] = {
        {b[3], b[4], b[5]}, {b[3], b[4], b[2]}, {b[0], b[4], b[2]}, {b[0], b[4], b[5]}};
    for (int i = 0; i < kHandles; ++i) {
        _D3DVECTOR w = overlay::WindowPoint(p, world, corners[i]);
        if (!(w.z >= 0.0f && w.z <= 1.0f)) {
            set.shown[i] = false;
            w = {kOffScreen, kOffScreen, 0.0f};
        }
        w.z = 0.0f;
        set.at[i] = w;
    }
}

// ---- Spreading ----------------------------------------------------------------------------------------------------

float Length(const _D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Handles closer than the gap push each other apart, in passes until none pushes or the passes run out.
void Spread(HandleSet& set)
{
    for (int pass = 0; pass < kSpreadPasses; ++pass) {
        _D3DVECTOR push[kHandles] = {};
        bool pushed = false;
        for (int i = 0; i < kHandles; ++i) {
            if (!set.shown[i]) continue;
            for (int step = 1; step < kHandles; ++step) {
                const int j = (i + step) % kHandles;
                if (!set.shown[j]) continue;
                _D3DVECTOR d{set.at[i].x - set.at[j].x, set.at[i].y - set.at[j].y, set.at[i].z - set.at[j].z};
                float length = Length(d);
                if (length < 0.001f) {
                    set.at[i].x += 1.0f;
                    d = {1.0f, 0.0f, 0.0f};
                    length = 1.0f;
                }
                if (length >= kHandleGap) continue;
                const float f = (kHandleGap / length - 1.0f) * 0.5f;
                push[i].x += d.x * f;
                push[i].y += d.y * f;
                push[i].z += d.z * f;
                pushed = true;
            }
        }
        if (!pushed) return;
        for (int i = 0; i < kHandles; ++i) {
            set.at[i].x += push[i].x;
            set.at[i].y += push[i].y;
            set.at[i].z += push[i].z;
        }
    }
}

// A window coordinate as the whole pixel the mouse handlers compare with; far off-screen values are held at a
// distance no view reaches, and one that is not a number counts as off screen.
int32_t Pixel(float v)
{
    if (std::isnan(v)) return int32_t(kOffScreen);
    return int32_t(std::lround(std::fmax(-1.0e6f, std::fmin(1.0e6f, v))));
}

// What the mouse handlers test: every handle not shown sits off screen, so it can never be hit.
void StoreHitPositions(CQenPlyr& p, const HandleSet& set)
{
    for (int i = 0; i < kHandles; ++i) {
        const _D3DVECTOR at = set.shown[i] ? set.at[i] : _D3DVECTOR{kOffScreen, kOffScreen, 0.0f};
        p.overlay.controllerRects[i * 3] = Pixel(at.x);
        p.overlay.controllerRects[i * 3 + 1] = Pixel(at.y);
        p.overlay.controllerRects[i * 3 + 2] = 0;
    }
}

void ClearHitPositions(CQenPlyr& p)
{
    StoreHitPositions(p, HandleSet{});
}

// ---- Drawing the handles ------------------------------------------------------------------------------------------

// A textured quad from (x0, y0) to (x1, y1) in pixels, y down; the texture's bottom row at y1.
void IconQuad(ThreeDLib& r, const Texture* icon, float x0, float y0, float x1, float y1)
{
    r.bindTexture(icon ? icon->CurrentName() : 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y1);
    glEnd();
    r.bindTexture(0);
}

bool HandlesShown(const CQenPlyr& p)
{
    const kubObject* s = p.edit.selected;
    if (!s || !(p.overlay.extraui & 2) || !p.overlay.boundingbox || p.editing.translationmode == 0 ||
        !(p.editing.readonlymode & 1) || s->locked)
        return false;
    return !(s->kind == KUB_MODEL && static_cast<const kubModel*>(s)->roomKind == RoomKindWall);
}

} // namespace

void CQenPlyr::DrawController()
{
    if (!renderer) return;
    if (!HandlesShown(*this)) {
        ClearHitPositions(*this);
        return;
    }
    kubObject& object = *edit.selected;
    const std::string name = SceneFileName(*this, object);
    HandleSet set;
    ChooseByAxes(*this, name, set);
    _D3DMATRIX world;
    GetWorldTransform(world, &object);
    ProjectCorners(*this, world, set);
    ChooseByFile(*this, object, name, set);
    ChooseByReadOnly(*this, set);
    Spread(set);
    StoreHitPositions(*this, set);

    const float* b = overlay.selectionBox;
    const _D3DVECTOR top = overlay::WindowPoint(*this, world, {(b[0] + b[3]) / 2, b[4], (b[2] + b[5]) / 2});
    Texture* marker = sceneDraw.controllerTextures[kDropMarker];
    overlay::PixelProjection pixels(*this, true);
    renderer->blendEnable(1);
    if (!drag.dragDetached) {
        if (marker) marker->stopped = true;
        if (edit.groupingmode)
            glColor4ub(0xa3, 0xd2, 0x4a, 0xff);
        else
            glColor4ub(0xff, 0xff, 0x00, 0xff);
        const int icons[kHandles] = {kRotateIcon, kVerticalIcon, overlay.showexchangeicon ? kSwapIcon : kCopyIcon,
                                     kDeleteIcon};
        for (int i = 0; i < kHandles; ++i) {
            if (!set.shown[i]) continue;
            const _D3DVECTOR& c = set.at[i];
            IconQuad(*renderer, sceneDraw.controllerTextures[icons[i]], c.x - 12, c.y - 12, c.x + 12, c.y + 12);
        }
    } else {
        if (marker) marker->stopped = false;
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        IconQuad(*renderer, marker, top.x - 12, top.y - 24, top.x + 12, top.y);
    }
    renderer->blendEnable(0);
}

// ---- Camera icon --------------------------------------------------------------------------------------------------

void CQenPlyr::DrawCamIcon()
{
    if (!renderer || !(overlay.extraui & 1) || objects.Size() < 4 || !draw::InTopView(*this)) return;
    _D3DVECTOR p, d;
    GetCameraPosDir(camera.savedCameraMatrix, p, d);
    const _D3DVECTOR from = overlay::WindowPoint(*this, IDENTITYMATRIX, p);
    const _D3DVECTOR to = overlay::WindowPoint(*this, IDENTITYMATRIX, {p.x + d.x, p.y + d.y, p.z + d.z});
    float ex = to.x - from.x, ey = to.y - from.y;
    const float length = std::sqrt(ex * ex + ey * ey);
    if (length > 0.0f) ex /= length, ey /= length;
    const float degrees = std::atan2(ex, -ey) * 180.0f / 3.14159265f;

    overlay::PixelProjection pixels(*this);
    glTranslatef(from.x, from.y, 0.0f);
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
    renderer->blendEnable(1);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    IconQuad(*renderer, sceneDraw.camIconTexture, -22, -85, 22, 11);
    float ox = 0, oy = 0, oz = 0, tx = 0, ty = -79, tz = 0;
    renderer->project(&ox, &oy, &oz);
    renderer->project(&tx, &ty, &tz);
    const int32_t rects[6] = {Pixel(ox), Pixel(oy), Pixel(oz), Pixel(tx), Pixel(ty), Pixel(tz)};
    std::memcpy(overlay.camIconRects, rects, sizeof rects);
    renderer->blendEnable(0);
}
