// Stencil shadows: per model, part and shadow-casting light a volume of quads extruded from the part's silhouette
// edges away from the light as far as the face of the scene box it points to, kept as a display list or buffer
// object until the light turns relative to the model, the model's vertices change or that face moves (a move of
// the model or a change of the box). Each frame the volumes are counted in the stencil buffer (depth-pass) and the
// pixels inside a volume are darkened, hard or with a 5 x 5 soft edge, within the rectangle the volumes cover.
//
// Sections: which lights and when | scene box and volume ends | volumes | counting and darkening
#include "QenPlyr.h"

#include "KubMath.h"
#include "SceneObject.h"
#include "ScreenRect.h"
#include "ShadowReadBack.h"
#include "ThreeDLib.h"
#include "ThreeDLibGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr float kExtrusion = 1000000.0f;

bool CastsShadow(const kubObject* o)
{
    if (o->kind != KUB_LIGHT) return false;
    const auto* light = static_cast<const kubLight*>(o);
    return light->castShadow != 0 && light->lightType == kubLight::LightDirectional;
}

// Calls f(light, k) for every shadow-casting light in table order, k counting them from 0; the walk ends once
// every light of the table was seen.
template <class F> void ForEachShadowLight(kubObjectManager& objects, F f)
{
    const uint32_t lights = objects.Count(KUB_LIGHT);
    uint32_t seen = 0;
    unsigned long k = 0;
    for (auto& slot : objects.objects) {
        if (seen >= lights) break;
        if (!slot || slot->kind != KUB_LIGHT) continue;
        ++seen;
        if (CastsShadow(slot.get())) f(static_cast<kubLight*>(slot.get()), k++);
    }
}

// Calls f(model) for every model (kind exactly model) that is not deleted.
template <class F> void ForEachModel(kubObjectManager& objects, F f)
{
    for (auto& slot : objects.objects)
        if (slot && slot->kind == KUB_MODEL && !slot->deleted) f(static_cast<kubModel*>(slot.get()));
}

} // namespace

// ---- Which lights and when ----------------------------------------------------------------------------------------

void CQenPlyr::DrawShadows()
{
    if (display.shadowmode > 1 || camera.topView || (display.renderinghint & 0x04)) return;
    if ((display.renderinghint & 0x02) && !playlist.IsEmpty() && !anim.paused) return;
    if (draw.layoutPass) return;
    const bool viewMoves =
        input.leftDown || input.rightDown || input.mouseNavMoving || input.keyNavMoving || pad.padMoved;
    if ((display.renderinghint & 0x01) && viewMoves) return;
    GenerateShadow();
    ForEachShadowLight(objects, [this](kubLight* light, unsigned long k) { DrawShadow(light, k); });
}

void CQenPlyr::CalcLightDir(kubLight* light, _D3DVECTOR& out)
{
    _D3DMATRIX w;
    GetWorldTransform(w, light);
    _D3DVECTOR ahead, origin;
    TransformVector(ahead, _D3DVECTOR{0, 0, -1}, w);
    TransformVector(origin, _D3DVECTOR{0, 0, 0}, w);
    SubtractVector(out, ahead, origin);
    VectorNormalize(out);
}

// ---- Scene box and volume ends ------------------------------------------------------------------------------------

namespace
{

// The box every volume ends at: all models' vertices in world space and the eye, with room to spare so that no
// surface and not the eye lies on one of its faces. A volume that ends there holds every point of the endless
// volume that lies in the box, so depth-pass counting from the eye to any surface gives the same answer.
struct SceneBox {
    _D3DVECTOR low{INFINITY, INFINITY, INFINITY};
    _D3DVECTOR high{-INFINITY, -INFINITY, -INFINITY};

    bool Empty() const { return !(low.x <= high.x && low.y <= high.y && low.z <= high.z); }
    void Grow(const _D3DVECTOR& p)
    {
        low.x = std::min(low.x, p.x), low.y = std::min(low.y, p.y), low.z = std::min(low.z, p.z);
        high.x = std::max(high.x, p.x), high.y = std::max(high.y, p.y), high.z = std::max(high.z, p.z);
    }
};

// One per cent of the box's diagonal on every side.
constexpr float kBoxMargin = 0.01f;

SceneBox MakeSceneBox(CQenPlyr& p)
{
    SceneBox box;
    ForEachModel(p.objects, [&](kubModel* model) {
        if (!model->vertices) return;
        _D3DMATRIX w;
        p.GetWorldTransform(w, model);
        const _D3DVECTOR* v = model->vertices.get();
        for (uint32_t i = 0; i < model->vertexCount; ++i) {
            _D3DVECTOR q;
            TransformVector(q, v[i], w);
            box.Grow(q);
        }
    });
    _D3DMATRIX camera;
    if (InvertMatrix(camera, p.camera.viewMatrix)) box.Grow({camera._41, camera._42, camera._43});
    if (box.Empty()) return box;
    _D3DVECTOR size;
    SubtractVector(size, box.high, box.low);
    const float margin = std::max(Magnitude(size) * kBoxMargin, 1e-3f);
    box.low = {box.low.x - margin, box.low.y - margin, box.low.z - margin};
    box.high = {box.high.x + margin, box.high.y + margin, box.high.z + margin};
    // A vertex at infinity (or not a number) leaves no face to end at: such a scene keeps the long extrusion.
    if (!std::isfinite(box.low.x + box.low.y + box.low.z + box.high.x + box.high.y + box.high.z)) return {};
    return box;
}

// The plane, in the model's own space, that its volumes for the light at dir (model space) end at: the face of
// the box the extrusion points to, across the world axis it runs along most, so the volumes stay short. All zero
// without a box or a usable direction.
struct EndPlane {
    float value[4] = {0, 0, 0, 0}; // normal x, y, z and offset

    bool SameAs(const float other[4]) const
    {
        return value[0] == other[0] && value[1] == other[1] && value[2] == other[2] && value[3] == other[3];
    }
};

EndPlane MakeEndPlane(const SceneBox& box, const _D3DMATRIX& world, const _D3DVECTOR& dir)
{
    EndPlane plane;
    if (box.Empty()) return plane;
    const _D3DVECTOR away{-dir.x, -dir.y, -dir.z};
    _D3DVECTOR u;
    TransformNormal(u, away, world);
    const float along[3] = {u.x, u.y, u.z};
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(along[i]) > std::fabs(along[axis])) axis = i;
    if (!(std::fabs(along[axis]) > 0) || !std::isfinite(along[axis])) return plane;
    const float lows[3] = {box.low.x, box.low.y, box.low.z}, highs[3] = {box.high.x, box.high.y, box.high.z};
    const float bound = along[axis] > 0 ? highs[axis] : lows[axis];
    // World coordinate `axis` of a model point p is dot(column `axis` of the upper 3 x 3, p) + translation.
    plane.value[0] = world.m[0][axis];
    plane.value[1] = world.m[1][axis];
    plane.value[2] = world.m[2][axis];
    plane.value[3] = bound - world.m[3][axis];
    return plane;
}

} // namespace

// ---- Volumes ------------------------------------------------------------------------------------------------------

namespace
{

// Where the extrusion of a silhouette vertex ends: on the end plane, or a million units away without one.
class Extruder
{
public:
    Extruder(const _D3DVECTOR& dir, const float plane[4]) : dir(dir)
    {
        for (int i = 0; i < 4; ++i)
            this->plane[i] = plane[i];
        towards = -(plane[0] * dir.x + plane[1] * dir.y + plane[2] * dir.z);
        ScaleVector(far, dir, -kExtrusion);
    }

    _D3DVECTOR operator()(const _D3DVECTOR& p) const
    {
        _D3DVECTOR out;
        if (towards == 0.0f) {
            AddVector(out, p, far);
            return out;
        }
        const float s = std::max(0.0f, (plane[3] - (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z)) / towards);
        return {p.x - dir.x * s, p.y - dir.y * s, p.z - dir.z * s};
    }

private:
    _D3DVECTOR dir;
    float plane[4];
    float towards; // how fast the extrusion approaches the plane; 0: no plane
    _D3DVECTOR far;
};

// Writes the quad of every silhouette edge of the part: front and back of each edge decided by which of its two
// faces sees the light. The quads are wound so that their front faces point out of the volume.
template <class Emit>
void EmitSilhouette(const kubAttribute& part, const _D3DVECTOR* vertices, uint32_t vertexCount, const _D3DVECTOR& dir,
                    const Extruder& extrude, Emit emit)
{
    for (uint32_t i = 0; i < part.edgeCount; ++i) {
        const bool a = DotProduct(dir, part.edgeFaceNormals[i].faceA) > 0;
        const bool b = DotProduct(dir, part.edgeFaceNormals[i].faceB) > 0;
        if (a == b) continue;
        const EdgeRecord& edge = part.edges[i];
        if (uint32_t(edge.vertex1) >= vertexCount || uint32_t(edge.vertex2) >= vertexCount) continue;
        const _D3DVECTOR& p0 = a ? vertices[edge.vertex2] : vertices[edge.vertex1];
        const _D3DVECTOR& p1 = a ? vertices[edge.vertex1] : vertices[edge.vertex2];
        emit(p0);
        emit(p1);
        emit(extrude(p1));
        emit(extrude(p0));
    }
}

// The volume's quads with its box kept in the entry.
struct Silhouette {
    const kubAttribute& part;
    const _D3DVECTOR* vertices;
    uint32_t vertexCount;
    const _D3DVECTOR& dir;
    Extruder extrude;

    uint32_t Quads() const
    {
        uint32_t corners = 0;
        EmitSilhouette(part, vertices, vertexCount, dir, extrude, [&corners](const _D3DVECTOR&) { ++corners; });
        return corners / 4;
    }

    template <class Out> void Emit(LightListEntry& entry, Out emit) const
    {
        SceneBox bounds;
        EmitSilhouette(part, vertices, vertexCount, dir, extrude, [&](const _D3DVECTOR& p) {
            bounds.Grow(p);
            emit(p);
        });
        entry.low = bounds.Empty() ? _D3DVECTOR{0, 0, 0} : bounds.low;
        entry.high = bounds.Empty() ? _D3DVECTOR{0, 0, 0} : bounds.high;
    }
};

void BuildList(LightListEntry& entry, const Silhouette& silhouette, uint32_t quads)
{
    if (entry.id) glDeleteLists(entry.id, 1);
    entry.id = glGenLists(1);
    entry.vertexCount = 4 * quads;
    if (!entry.id) return;
    glNewList(entry.id, GL_COMPILE);
    if (quads > 0) {
        glBegin(GL_QUADS);
        silhouette.Emit(entry, [](const _D3DVECTOR& p) { glVertex3f(p.x, p.y, p.z); });
        glEnd();
    }
    glEndList();
}

void BuildBuffer(LightListEntry& entry, const Silhouette& silhouette, uint32_t quads)
{
    if (!entry.id) glGenBuffers(1, &entry.id);
    entry.vertexCount = 0;
    if (!entry.id || quads == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, entry.id);
    const GLsizeiptr bytes = GLsizeiptr(uint64_t(quads) * 4 * sizeof(_D3DVECTOR));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    auto* out = static_cast<_D3DVECTOR*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
    if (out) {
        silhouette.Emit(entry, [&out](const _D3DVECTOR& p) { *out++ = p; });
        if (glUnmapBuffer(GL_ARRAY_BUFFER)) entry.vertexCount = 4 * quads;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Rebuilds the volumes of the model's caster parts for shadow index k that are stale: all of them when the light
// turned or the vertices changed, else those built for another end plane.
void BuildVolumes(CQenPlyr& p, kubModel* model, const _D3DVECTOR& dir, unsigned long k, const float endPlane[4])
{
    if (!model || !model->lightEntries || k >= model->lightCount || !model->vertices) return;
    const bool turned = !IsEqual(model->lightEntries[k], dir) || model->verticesChanged;
    const bool buffers = p.renderer && p.renderer->isVBO();
    const std::shared_ptr<GpuNameDeleter> deleter = p.renderer ? p.renderer->gpuNameDeleter() : nullptr;
    model->lightEntries[k] = dir;
    model->verticesChanged = 0;
    EndPlane end;
    std::copy(endPlane, endPlane + 4, end.value);
    for (uint32_t i = 0; i < model->attributeCount; ++i) {
        kubAttribute& part = model->attributes[i];
        if (!part.outlineEdges || !part.lightLists || k >= part.lightListCount || !part.edges || !part.edgeFaceNormals)
            continue;
        LightListEntry& entry = part.lightLists[k];
        if (!turned && end.SameAs(entry.endPlane)) continue;
        if (part.lightListDeleter != deleter) part.lightListDeleter = deleter;
        std::copy(end.value, end.value + 4, entry.endPlane);
        const Silhouette silhouette{part, model->vertices.get(), model->vertexCount, dir, Extruder(dir, end.value)};
        const uint32_t quads = silhouette.Quads();
        if (buffers) {
            part.lightListsAreBuffers = 1;
            BuildBuffer(entry, silhouette, quads);
        } else {
            BuildList(entry, silhouette, quads);
        }
    }
}

} // namespace

void CQenPlyr::GenerateShadow()
{
    if (objects.Count(KUB_LIGHT) == 0) return;
    std::vector<_D3DVECTOR> directions;
    ForEachShadowLight(objects, [&](kubLight* light, unsigned long) {
        _D3DVECTOR d;
        CalcLightDir(light, d);
        directions.push_back(d);
    });
    if (directions.empty()) return;
    const SceneBox box = MakeSceneBox(*this);
    ForEachModel(objects, [&](kubModel* model) {
        _D3DMATRIX w, wt;
        GetWorldTransform(w, model);
        TransposeMatrix(wt, w);
        // Changed vertices make every light's volumes stale, not only the first light's.
        const uint32_t changed = model->verticesChanged;
        for (unsigned long k = 0; k < directions.size(); ++k) {
            _D3DVECTOR local;
            TransformVector(local, directions[k], wt);
            VectorNormalize(local);
            model->verticesChanged = changed;
            BuildVolumes(*this, model, local, k, MakeEndPlane(box, w, local).value);
        }
    });
}

void CQenPlyr::BuildFromModel(kubModel* model, _D3DVECTOR* dir, unsigned long k)
{
    if (!model || !dir) return;
    _D3DMATRIX w;
    GetWorldTransform(w, model);
    BuildVolumes(*this, model, *dir, k, MakeEndPlane(MakeSceneBox(*this), w, *dir).value);
}

// ---- Counting and darkening ---------------------------------------------------------------------------------------

namespace
{

void DrawVolume(const kubAttribute& part, const LightListEntry& entry)
{
    if (!part.lightListsAreBuffers) {
        glCallList(entry.id);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, entry.id);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_QUADS, 0, GLsizei(entry.vertexCount));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A quad over the window rectangle, in device coordinates of the viewport (both matrices are the identity).
void WindowQuad(const ScreenRect& r, const ScreenRect& viewport)
{
    const float x0 = float(r.x - viewport.x) / float(viewport.width) * 2.0f - 1.0f;
    const float x1 = float(r.x + r.width - viewport.x) / float(viewport.width) * 2.0f - 1.0f;
    const float y0 = float(r.y - viewport.y) / float(viewport.height) * 2.0f - 1.0f;
    const float y1 = float(r.y + r.height - viewport.y) / float(viewport.height) * 2.0f - 1.0f;
    glBegin(GL_QUADS);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glEnd();
}

// Darkens every pixel of the marked rectangle whose stencil count is not zero.
void DarkenHard(float density, const ScreenRect& marks, const ScreenRect& viewport)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_NOTEQUAL, 0, 0xff);
    glColor4f(0, 0, 0, density);
    WindowQuad(marks, viewport);
    glDisable(GL_STENCIL_TEST);
}

} // namespace

void SoftShadowMask(const uint8_t* stencil, const ScreenRect& area, const ScreenRect& viewport, float density,
                    uint8_t* counts, uint8_t* alpha)
{
    // The alpha of each count of shadowed pixels in the 5 x 5 block, 0 to 25.
    uint8_t alphaOf[26];
    for (int32_t c = 0; c <= 25; ++c)
        alphaOf[c] = AlphaByte(float(c) / 25.0f * 255.0f * density);
    const size_t w = size_t(area.width);
    const int32_t vx1 = viewport.x + viewport.width - 1, vy1 = viewport.y + viewport.height - 1;
    // Rows: running sums over five columns; columns past the view's edge repeat its edge pixel, columns beside
    // the area hold no marks.
    std::vector<uint8_t> line(w + 4);
    for (int32_t row = 0; row < area.height; ++row) {
        const uint8_t* in = stencil + size_t(row) * w;
        for (size_t j = 0; j < w + 4; ++j) {
            const int32_t x = std::clamp(area.x - 2 + int32_t(j), viewport.x, vx1) - area.x;
            line[j] = x >= 0 && x < area.width && in[x] != 0;
        }
        uint8_t* out = counts + size_t(row) * w;
        int32_t sum = line[0] + line[1] + line[2] + line[3];
        for (size_t i = 0; i < w; ++i) {
            sum += line[i + 4];
            out[i] = uint8_t(sum);
            sum -= line[i];
        }
    }
    // Columns: running sums over five rows of those counts, the same way at the edges.
    std::vector<const uint8_t*> rows(size_t(area.height) + 4);
    for (size_t j = 0; j < rows.size(); ++j) {
        const int32_t y = std::clamp(area.y - 2 + int32_t(j), viewport.y, vy1) - area.y;
        rows[j] = y >= 0 && y < area.height ? counts + size_t(y) * w : nullptr;
    }
    std::vector<uint8_t> sum(w, 0);
    auto add = [&](const uint8_t* row, int sign) {
        if (!row) return;
        for (size_t i = 0; i < w; ++i)
            sum[i] = uint8_t(sum[i] + sign * row[i]);
    };
    for (size_t j = 0; j < 4; ++j)
        add(rows[j], 1);
    for (int32_t row = 0; row < area.height; ++row) {
        add(rows[size_t(row) + 4], 1);
        uint8_t* out = alpha + size_t(row) * w;
        for (size_t i = 0; i < w; ++i)
            out[i] = alphaOf[sum[i]];
        add(rows[size_t(row)], -1);
    }
}

namespace
{

void DarkenSoft(CQenPlyr& player, float density, const ScreenRect& marks, const ScreenRect& viewport)
{
    glDisable(GL_STENCIL_TEST);
    // The blur reaches two pixels past the marks.
    const ScreenRect area = marks.Grown(2, viewport);
    // The work buffers are sized for the view (a tile of an off-screen render or the window), as the pass sees it.
    if (area.Empty() || !player.ReserveWorkBuffers(viewport.width, viewport.height) ||
        !ReadBackPixels(area.x, area.y, area.width, area.height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                        player.draw.shadowBuffer2))
        return; // no room this frame: the frame goes without this shadow
    const size_t pixels = size_t(area.width) * size_t(area.height);
    uint8_t* counts = player.draw.shadowBuffer;
    uint8_t* alpha = player.draw.shadowBuffer + pixels;
    SoftShadowMask(player.draw.shadowBuffer2, area, viewport, density, counts, alpha);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The alpha goes into the same texture every frame while the context lasts; a name from a context that is gone
    // went with it. Without a deleter to tell contexts apart, each frame makes its own.
    KeptTexture& kept = player.draw.shadowTexture;
    const std::shared_ptr<GpuNameDeleter> context = player.renderer->gpuNameDeleter();
    if (kept.context != context) kept = KeptTexture{0, 0, 0, context};
    DrawRectImage(area, viewport, GL_ALPHA, alpha, player.renderer->getCaps(ThreeDLib::tdlCapsNonPowerOfTwo) != 0,
                  context ? &kept : nullptr);
}

} // namespace

void CQenPlyr::DrawShadow(kubLight* light, unsigned long k)
{
    if (!light || !renderer) return;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glClear(GL_STENCIL_BUFFER_BIT);

    // With two-sided stencil each volume is drawn once: front faces count up and back faces down, wrapping, so
    // the order of the faces does not matter. Otherwise front faces first, then back faces.
    const bool oneDraw = GLVersionNumber(reinterpret_cast<const char*>(glGetString(GL_VERSION))) >= 2.0f;
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    if (oneDraw) {
        glDisable(GL_CULL_FACE);
        glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
        glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    }
    const ScreenRect viewport = ViewportRect();
    bool drawn = false;
    ScreenRect marks; // what the volumes cover on screen: nothing outside it is counted
    ForEachModel(objects, [&](kubModel* model) {
        _D3DMATRIX w, toClip;
        GetWorldTransform(w, model);
        renderer->setWorld(&w._11);
        bool placed = false;
        for (uint32_t i = 0; i < model->attributeCount; ++i) {
            const kubAttribute& part = model->attributes[i];
            if (!part.outlineEdges || !part.lightLists || k >= part.lightListCount) continue;
            const LightListEntry& entry = part.lightLists[k];
            if (!entry.id || entry.vertexCount == 0) continue;
            drawn = true;
            if (!placed) CurrentClipMatrix(toClip), placed = true;
            marks.Unite(ProjectedRect(entry.low, entry.high, toClip, viewport));
            if (oneDraw) {
                DrawVolume(part, entry);
                continue;
            }
            glCullFace(GL_BACK);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            DrawVolume(part, entry);
            glCullFace(GL_FRONT);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            DrawVolume(part, entry);
        }
    });
    if (culling) glEnable(GL_CULL_FACE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);

    if (!drawn) {
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_LIGHTING);
        return;
    }
    renderer->bindTexture(0); // the darkening is plain colour
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (marks.Empty())
        glDisable(GL_STENCIL_TEST); // every volume lies off the view
    else if (display.shadowmode == 0)
        DarkenHard(light->shadowDensity, marks, viewport);
    else
        DarkenSoft(*this, light->shadowDensity, marks, viewport);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
