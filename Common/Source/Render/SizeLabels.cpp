// Dimension lines and size labels of the plan view: the length of every wall, the distances that place the
// selected fixture on its wall, and the segments measured with the measure tool. Every label is painted into the
// one label bitmap, uploaded and drawn before the next.
//
// Sections: the label | dimension geometry | the overlay's drawing state | wall lengths | fixture placement |
// measures
#include "QenPlyr.h"

#include "CocoaBridge.h"
#include "DrawRules.h"
#include "KubMath.h"
#include "StatusBanners.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{

constexpr int32_t kLabelWidth = 256;
constexpr int32_t kLabelHeight = 32;
constexpr uint32_t kDimensionColour = 0xff000000;
constexpr uint32_t kMeasureColour = 0xffff0000;
constexpr float kPi = 3.14159265f;

} // namespace

// ---- The label ----------------------------------------------------------------------------------------------------

void CQenPlyr::PrepareImposeSize()
{
    if (!overlay.sizePixels) overlay.sizePixels = new (std::nothrow) uint8_t[kLabelWidth * kLabelHeight * 4]();
    if (!overlay.sizePixels) return;
    if (renderer) renderer->initsize(overlay.sizePixels);
    if (!overlay.sizeBitmap)
        overlay.sizeBitmap = CocCreateBitmapWithBitmapDataPlanes(&overlay.sizePixels, kLabelWidth, kLabelHeight);
}

void CQenPlyr::DrawSize(const char* text)
{
    if (!overlay.sizeBitmap) return;
    CocBeginDrawToBitmap(overlay.sizeBitmap);
    CocSetColor(0, 0, 0, 0);
    CocFillRect(0, 0, kLabelWidth, kLabelHeight);
    CocDrawText(0, 0, kLabelWidth, kLabelHeight, text, 0, 0, 0, 1, 16, 1, 1, 0, 1);
    CocEndDrawToBitmap();
}

void CQenPlyr::ShowSize(float x, float y, float angle, int swap)
{
    if (!renderer || !overlay.sizePixels) return;
    banner::FlipRows(overlay.sizePixels, kLabelWidth, kLabelHeight);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glRotatef(angle, 0, 0, 1);
    renderer->startsize(overlay.sizePixels);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    const float w = kLabelWidth / 2, h = kLabelHeight / 2;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-w, h);
    glTexCoord2f(0, 1);
    glVertex2f(-w, -h);
    glTexCoord2f(1, 1);
    glVertex2f(w, -h);
    glTexCoord2f(1, 0);
    glVertex2f(w, h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
    renderer->endsize();
    if (swap) renderer->swap();
}

// ---- Dimension geometry -------------------------------------------------------------------------------------------

namespace
{

struct Window {
    float x = 0, y = 0; // pixels from the viewport's top-left corner
};

Window operator+(Window p, Window q)
{
    return {p.x + q.x, p.y + q.y};
}

Window operator*(Window p, float f)
{
    return {p.x * f, p.y * f};
}

Window Project(const _D3DMATRIX& projection, const _D3DVECTOR& point)
{
    _D3DVECTOR out;
    TransformCoord(out, point, projection);
    return {out.x, out.y};
}

// How a segment's dimension sits on the screen.
struct Dimension {
    Window mid;             // the segment's midpoint
    Window e;               // unit direction of the segment's normal
    float k = 0;            // pixels per unit along the normal
    float rotation = 0;     // of its labels, degrees; never upside down
    bool lowerBase = false; // the rotation was taken from 3 pi / 2
};

// The dimension of the segment a..b (floor points) under the projection of its frame; false when the segment or
// its normal has no length on the screen, so that nothing sensible can be drawn.
bool DimensionOf(const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DMATRIX& projection, Dimension& out)
{
    const _D3DVECTOR d{b.x - a.x, b.y - a.y, b.z - a.z};
    _D3DVECTOR n;
    CrossProduct(n, d, {0, 1, 0});
    const float length = Magnitude(n);
    if (!(length > 0) || !std::isfinite(length)) return false;
    n = {n.x / length, n.y / length, n.z / length};
    const _D3DVECTOR m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
    const Window mid = Project(projection, m);
    const Window tip = Project(projection, {m.x + n.x, m.y + n.y, m.z + n.z});
    Window e{tip.x - mid.x, tip.y - mid.y};
    const float k = std::sqrt(e.x * e.x + e.y * e.y);
    if (!(k > 0) || !std::isfinite(k)) return false;
    e = e * (1 / k);

    float angle = std::atan2(e.y, e.x) + kPi;
    if (angle >= 2 * kPi - 0.001f) angle = 0;
    const bool lower = angle > kPi + 0.001f;
    out.mid = mid;
    out.e = e;
    out.k = k;
    out.rotation = (angle - (lower ? 1.5f * kPi : 0.5f * kPi)) * (180 / kPi);
    out.lowerBase = lower;
    return true;
}

// A floor-plan point as a world point on the floor.
_D3DVECTOR FloorPoint(const kubPoint& p, float scale)
{
    return {p.x * scale, 0, p.y * scale};
}

// The number a label shows: tenths of a unit, rounded; lengths beyond what "%d" can show are held at its ends.
int32_t Tenths(float tenthsPlusHalf)
{
    if (std::isnan(tenthsPlusHalf)) return 0;
    if (tenthsPlusHalf >= 2147483647.0f) return INT32_MAX;
    if (tenthsPlusHalf <= -2147483648.0f) return INT32_MIN;
    return int32_t(tenthsPlusHalf);
}

// How one side of a dimension is drawn: labels this far out from their place on the segment, the line and its
// ticks this far out, in this colour, ticks this wide.
struct Style {
    float labelGap;
    float markGap;
    uint32_t colour;
    float tickWidth;
};
constexpr Style kWallStyle{13, 5, kDimensionColour, 1};
constexpr Style kMeasureStyle{8, 0, kMeasureColour, 3};

struct Label {
    Window at; // on the segment, before it is moved out
    int32_t value;
};

// ---- The overlay's drawing state ----------------------------------------------------------------------------------

// The pixel projection and the state of the plan's annotations for the life of one drawing operation, with the
// window projection of the world taken before the pixel projection replaces the scene's.
class PlanOverlay
{
public:
    explicit PlanOverlay(CQenPlyr& player) : p(player), r(*player.renderer)
    {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetFloatv(GL_PROJECTION_MATRIX, &sceneProjection._11);
        world = ProjectionOf(IDENTITYMATRIX);

        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        r.blendEnable(1);
        r.blendFunc(ThreeDLib::tdlBlendSrcAlpha, ThreeDLib::tdlBlendInvSrcAlpha);
        r.lightEnable(0);
        r.depthMask(0);
        r.depthTestEnable(0);
    }
    ~PlanOverlay()
    {
        r.depthTestEnable(1);
        r.depthMask(1);
        r.lightEnable(1);
        r.blendEnable(0);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    PlanOverlay(const PlanOverlay&) = delete;
    PlanOverlay& operator=(const PlanOverlay&) = delete;

    // Window projection of points in a frame whose world matrix is given.
    _D3DMATRIX ProjectionOf(const _D3DMATRIX& worldMatrix) const
    {
        _D3DMATRIX out;
        D3DUtil_SetProjectionMatrix(out, worldMatrix, p.camera.viewMatrix, sceneProjection, viewport);
        return out;
    }
    const _D3DMATRIX& World() const { return world; }

    // Labels moved out by sign * e * (offset + gap), then the marks moved out likewise, joined by lines, with a
    // tick at every mark.
    void Side(const Dimension& d, float sign, float offset, const Style& style, const Label* labels, size_t labelCount,
              const Window* marks, size_t markCount)
    {
        for (size_t i = 0; i < labelCount; ++i) {
            const Window at = labels[i].at + d.e * (sign * (offset + style.labelGap));
            char text[16];
            std::snprintf(text, sizeof text, "%d", labels[i].value);
            p.DrawSize(text);
            p.ShowSize(at.x, at.y, d.rotation, 0);
        }
        Window moved[4];
        markCount = markCount < 4 ? markCount : 4;
        for (size_t i = 0; i < markCount; ++i)
            moved[i] = marks[i] + d.e * (sign * (offset + style.markGap));
        for (size_t i = 1; i < markCount; ++i)
            r.line(moved[i - 1].x, moved[i - 1].y, moved[i].x, moved[i].y, style.colour, 1);
        for (size_t i = 0; i < markCount; ++i) {
            const Window a = moved[i] + d.e * -5.0f, b = moved[i] + d.e * 5.0f;
            r.line(a.x, a.y, b.x, b.y, style.colour, style.tickWidth);
        }
    }

private:
    CQenPlyr& p;
    ThreeDLib& r;
    int viewport[4] = {0, 0, 0, 0};
    _D3DMATRIX sceneProjection{};
    _D3DMATRIX world{};
};

// The plan view is showing and this image is the one its annotations go on.
bool PlanAnnotated(const CQenPlyr& p)
{
    return p.renderer && p.host.initialized && p.scene.sceneLoaded && draw::InTopView(p) && p.draw.drawPass != 1 &&
           p.draw.mirrorPass == 0;
}

// Walls and fixtures are dimensioned only while the grid or the measure tool is on.
bool WallsAnnotated(const CQenPlyr& p)
{
    return PlanAnnotated(p) && (p.display.gridShown || p.edit.measuring);
}

// The face positions P0..P3 of a wall segment on the screen, through the wall's own projection.
void FaceMarks(const kubSegment& segment, float scale, const _D3DMATRIX& own, Window (&marks)[4])
{
    for (int i = 0; i < 4; ++i)
        marks[i] = Project(own, {(segment.facePositions[i] - segment.length * 0.5f) * scale, 0, 0});
}

// One segment of a room, wall or wall panel: a room's length on the normal side, a wall's two face lengths on
// either side. frame projects the segment's points, own the entry's own frame.
void DrawSegment(PlanOverlay& o, const kubSegment& segment, const kubPoint* points, size_t pointCount,
                 const _D3DMATRIX& frame, const _D3DMATRIX& own, bool room, float scale)
{
    if (segment.start < 0 || segment.end < 0 || size_t(segment.start) >= pointCount ||
        size_t(segment.end) >= pointCount)
        return;
    const _D3DVECTOR a = FloorPoint(points[segment.start], scale), b = FloorPoint(points[segment.end], scale);
    Dimension d;
    if (!DimensionOf(a, b, frame, d)) return;
    if (room) {
        const Label label{d.mid, Tenths(segment.length * scale * 10 + 0.5f)};
        const Window ends[2] = {Project(frame, a), Project(frame, b)};
        o.Side(d, 1, 0, kWallStyle, &label, 1, ends, 2);
        return;
    }
    Window P[4];
    FaceMarks(segment, scale, own, P);
    const float offset = segment.thickness * scale * 0.5f * d.k;
    const float* f = segment.facePositions;
    const Label normal{d.mid, Tenths((f[2] - f[1]) * scale * 10 + 0.5f)};
    const Window normalMarks[2] = {P[1], P[2]};
    o.Side(d, 1, offset, kWallStyle, &normal, 1, normalMarks, 2);
    const Label opposite{d.mid, Tenths((f[3] - f[0]) * scale * 10 + 0.5f)};
    const Window oppositeMarks[2] = {P[0], P[3]};
    o.Side(d, -1, offset, kWallStyle, &opposite, 1, oppositeMarks, 2);
}

// The wall model an object hangs on, with its slot; null unless that slot holds a model with the wall bit.
kubModel* WallOf(const CQenPlyr& p, const kubObject* fixture, int32_t& slot)
{
    slot = fixture ? fixture->wallParentIndex : -1;
    if (slot < 0) return nullptr;
    kubObject* wall = p.objects.FindByIndex(slot);
    if (!wall || wall->kind != KUB_MODEL) return nullptr;
    auto* model = static_cast<kubModel*>(wall);
    return (model->roomKind & RoomKindWall) ? model : nullptr;
}

} // namespace

// ---- Wall lengths -------------------------------------------------------------------------------------------------

void CQenPlyr::DrawWallLength()
{
    if (!WallsAnnotated(*this)) return;
    PlanOverlay o(*this);
    const int32_t fixtureWall = edit.selected ? edit.selected->wallParentIndex : -1;
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* entry = objects.objects[slot].get();
        if (!entry || entry->deleted || int32_t(slot) == fixtureWall) continue;
        const kubModel* model = draw::GeometryOf(*entry);
        if (!model || !(model->roomKind & (RoomKindMadori | RoomKindWallPanel | RoomKindWall))) continue;
        _D3DMATRIX world;
        GetWorldTransform(world, entry);
        const _D3DMATRIX own = o.ProjectionOf(world);
        if (model->roomKind & (RoomKindMadori | RoomKindWallPanel)) {
            if (!model->segments || !model->points) continue;
            const bool madori = (model->roomKind & RoomKindMadori) != 0;
            for (uint32_t i = 0; i < model->segmentCount; ++i)
                DrawSegment(o, model->segments[i], model->points.get(), model->pointCount, own, own, madori,
                            scene.unitScale);
        } else if (slot < plan.planSegments.size()) {
            DrawSegment(o, plan.planSegments[slot], plan.planPoints2.data(), plan.planPoints2.size(), o.World(), own,
                        false, scene.unitScale);
        }
    }
}

// ---- Fixture placement --------------------------------------------------------------------------------------------

void CQenPlyr::DrawFixturePos()
{
    if (!WallsAnnotated(*this)) return;
    int32_t slot = -1;
    kubModel* wall = WallOf(*this, edit.selected, slot);
    if (!wall || size_t(slot) >= plan.planSegments.size()) return;
    const kubSegment& segment = plan.planSegments[slot];
    if (segment.start < 0 || segment.end < 0 || size_t(segment.start) >= plan.planPoints2.size() ||
        size_t(segment.end) >= plan.planPoints2.size())
        return;

    PlanOverlay o(*this);
    const float s = scene.unitScale, L = segment.length;
    Dimension d;
    if (!DimensionOf(FloorPoint(plan.planPoints2[segment.start], s), FloorPoint(plan.planPoints2[segment.end], s),
                     o.World(), d))
        return;
    _D3DMATRIX world;
    GetWorldTransform(world, wall);
    const _D3DMATRIX own = o.ProjectionOf(world);
    Window P[4];
    FaceMarks(segment, s, own, P);

    _D3DVECTOR boxMin, boxMax;
    GetObjectBox(edit.selected, boxMin, boxMax, 0);
    const float w = (boxMax.x - boxMin.x) * edit.selected->offsetScale.x;
    const float f1 = (w - L) * -0.5f + edit.selected->offsetPosition.x, f2 = f1 + w;
    const Window F1 = Project(own, {(f1 - L * 0.5f) * s, 0, 0}), F2 = Project(own, {(f2 - L * 0.5f) * s, 0, 0});
    const float offset = segment.thickness * s * 0.5f * d.k;
    const float* p = segment.facePositions;
    auto mid = [](Window a, Window b) { return (a + b) * 0.5f; };
    auto tenths = [s](float length) { return Tenths(length * s * 10 + 0.5f); };

    const Label normal[3] = {
        {mid(P[1], F1), tenths(f1 - p[1])}, {mid(F1, F2), tenths(f2 - f1)}, {mid(F2, P[2]), tenths(p[2] - f2)}};
    const Window normalMarks[4] = {P[1], F1, F2, P[2]};
    o.Side(d, 1, offset, kWallStyle, normal, 3, normalMarks, 4);
    const Label opposite[3] = {
        {mid(P[0], F1), tenths(f1 - p[0])}, {mid(F1, F2), tenths(f2 - f1)}, {mid(F2, P[3]), tenths(p[3] - f2)}};
    const Window oppositeMarks[4] = {P[0], F1, F2, P[3]};
    o.Side(d, -1, offset, kWallStyle, opposite, 3, oppositeMarks, 4);
}

// ---- Measures -----------------------------------------------------------------------------------------------------

void CQenPlyr::DrawMeasure()
{
    if (!PlanAnnotated(*this) || edit.measurePoints.empty()) return;
    PlanOverlay o(*this);
    const size_t count = std::min(edit.measurePoints.size(), edit.measureEnds.size());
    for (size_t i = 0; i < count; ++i) {
        const _D3DVECTOR& a = edit.measurePoints[i];
        const _D3DVECTOR& b = edit.measureEnds[i];
        Dimension d;
        if (!DimensionOf(a, b, o.World(), d)) continue;
        if (d.lowerBase) d.e = d.e * -1.0f;
        const _D3DVECTOR ab{b.x - a.x, b.y - a.y, b.z - a.z};
        const Label label{d.mid, Tenths(Magnitude(ab) / scene.unitScale * 10 + 0.5f)};
        const Window ends[2] = {Project(o.World(), a), Project(o.World(), b)};
        o.Side(d, 1, 0, kMeasureStyle, &label, 1, ends, 2);
    }
}
