// Stencil shadows: per model, part and shadow-casting light a volume of quads extruded from the part's silhouette
// edges away from the light, kept as a display list or buffer object until the light turns relative to the model
// or the model's vertices change. Each frame the volumes are counted in the stencil buffer (depth-pass) and the
// pixels inside a volume are darkened, hard or with a 5 x 5 soft edge.
//
// Sections: which lights and when | volumes | counting and darkening
#include "QenPlyr.h"

#include "KubMath.h"
#include "SceneObject.h"
#include "ShadowReadBack.h"
#include "ThreeDLib.h"
#include "ThreeDLibGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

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

void CQenPlyr::GenerateShadow()
{
    if (objects.Count(KUB_LIGHT) == 0) return;
    std::vector<_D3DVECTOR> directions;
    ForEachShadowLight(objects, [&](kubLight* light, unsigned long) {
        _D3DVECTOR d;
        CalcLightDir(light, d);
        directions.push_back(d);
    });
    for (unsigned long k = 0; k < directions.size(); ++k)
        ForEachModel(objects, [&](kubModel* model) {
            _D3DMATRIX w, wt;
            GetWorldTransform(w, model);
            TransposeMatrix(wt, w);
            _D3DVECTOR local;
            TransformVector(local, directions[k], wt);
            VectorNormalize(local);
            BuildFromModel(model, &local, k);
        });
}

// ---- Volumes ------------------------------------------------------------------------------------------------------

namespace
{

// Writes the quad of every silhouette edge of the part: front and back of each edge decided by which of its two
// faces sees the light. The quads are wound so that their front faces point out of the volume.
template <class Emit>
void EmitSilhouette(const kubAttribute& part, const _D3DVECTOR* vertices, uint32_t vertexCount, const _D3DVECTOR& dir,
                    Emit emit)
{
    _D3DVECTOR e;
    ScaleVector(e, dir, -kExtrusion);
    for (uint32_t i = 0; i < part.edgeCount; ++i) {
        const bool a = DotProduct(dir, part.edgeFaceNormals[i].faceA) > 0;
        const bool b = DotProduct(dir, part.edgeFaceNormals[i].faceB) > 0;
        if (a == b) continue;
        const EdgeRecord& edge = part.edges[i];
        if (uint32_t(edge.vertex1) >= vertexCount || uint32_t(edge.vertex2) >= vertexCount) continue;
        const _D3DVECTOR& p0 = a ? vertices[edge.vertex2] : vertices[edge.vertex1];
        const _D3DVECTOR& p1 = a ? vertices[edge.vertex1] : vertices[edge.vertex2];
        _D3DVECTOR p0e, p1e;
        AddVector(p0e, p0, e);
        AddVector(p1e, p1, e);
        emit(p0);
        emit(p1);
        emit(p1e);
        emit(p0e);
    }
}

uint32_t CountSilhouette(const kubAttribute& part, const _D3DVECTOR* vertices, uint32_t vertexCount,
                         const _D3DVECTOR& dir)
{
    uint32_t quads = 0;
    EmitSilhouette(part, vertices, vertexCount, dir, [&quads](const _D3DVECTOR&) { ++quads; });
    return quads / 4;
}

void BuildList(LightListEntry& entry, const kubAttribute& part, const _D3DVECTOR* vertices, uint32_t vertexCount,
               const _D3DVECTOR& dir, uint32_t quads)
{
    if (entry.id) glDeleteLists(entry.id, 1);
    entry.id = glGenLists(1);
    entry.vertexCount = 4 * quads;
    if (!entry.id) return;
    glNewList(entry.id, GL_COMPILE);
    if (quads > 0) {
        glBegin(GL_QUADS);
        EmitSilhouette(part, vertices, vertexCount, dir, [](const _D3DVECTOR& p) { glVertex3f(p.x, p.y, p.z); });
        glEnd();
    }
    glEndList();
}

void BuildBuffer(LightListEntry& entry, const kubAttribute& part, const _D3DVECTOR* vertices, uint32_t vertexCount,
                 const _D3DVECTOR& dir, uint32_t quads)
{
    if (!entry.id) glGenBuffers(1, &entry.id);
    entry.vertexCount = 0;
    if (!entry.id || quads == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, entry.id);
    const GLsizeiptr bytes = GLsizeiptr(uint64_t(quads) * 4 * sizeof(_D3DVECTOR));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    auto* out = static_cast<_D3DVECTOR*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
    if (out) {
        EmitSilhouette(part, vertices, vertexCount, dir, [&out](const _D3DVECTOR& p) { *out++ = p; });
        if (glUnmapBuffer(GL_ARRAY_BUFFER)) entry.vertexCount = 4 * quads;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace

void CQenPlyr::BuildFromModel(kubModel* model, _D3DVECTOR* dir, unsigned long k)
{
    if (!model || !dir || !model->lightEntries || k >= model->lightCount || !model->vertices) return;
    if (IsEqual(model->lightEntries[k], *dir) && !model->verticesChanged) return;
    const bool buffers = renderer && renderer->isVBO();
    const std::shared_ptr<GpuNameDeleter> deleter = renderer ? renderer->gpuNameDeleter() : nullptr;
    model->lightEntries[k] = *dir;
    model->verticesChanged = 0;
    const _D3DVECTOR* vertices = model->vertices.get();
    for (uint32_t i = 0; i < model->attributeCount; ++i) {
        kubAttribute& part = model->attributes[i];
        if (!part.outlineEdges || !part.lightLists || k >= part.lightListCount || !part.edges || !part.edgeFaceNormals)
            continue;
        LightListEntry& entry = part.lightLists[k];
        if (part.lightListDeleter != deleter) part.lightListDeleter = deleter;
        const uint32_t quads = CountSilhouette(part, vertices, model->vertexCount, *dir);
        if (buffers) {
            part.lightListsAreBuffers = 1;
            BuildBuffer(entry, part, vertices, model->vertexCount, *dir, quads);
        } else {
            BuildList(entry, part, vertices, model->vertexCount, *dir, quads);
        }
    }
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

// The full-view quad darkening every pixel whose stencil count is not zero.
void DarkenHard(float density)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_NOTEQUAL, 0, 0xff);
    glColor4f(0, 0, 0, density);
    glBegin(GL_QUADS);
    glVertex2f(1, 1);
    glVertex2f(1, -1);
    glVertex2f(-1, -1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_STENCIL_TEST);
}

void SoftShadowImage(const uint8_t* stencil, int32_t width, int32_t height, float density, uint8_t* rgba)
{
    // Separable 5 x 5 count with edge pixels repeated: first along rows into the red bytes, then down the columns
    // into the alpha bytes, so no third buffer is needed.
    const size_t w = size_t(width);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = stencil + size_t(y) * w;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t c = 0;
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const int32_t sx = x + dx < 0 ? 0 : (x + dx >= width ? width - 1 : x + dx);
                c += row[sx] != 0;
            }
            rgba[(size_t(y) * w + size_t(x)) * 4] = c;
        }
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int32_t c = 0;
            for (int32_t dy = -2; dy <= 2; ++dy) {
                const int32_t sy = y + dy < 0 ? 0 : (y + dy >= height ? height - 1 : y + dy);
                c += rgba[(size_t(sy) * w + size_t(x)) * 4];
            }
            rgba[(size_t(y) * w + size_t(x)) * 4 + 3] = AlphaByte(float(c) / 25.0f * 255.0f * density);
        }
    for (size_t i = 0; i < w * size_t(height); ++i)
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;
}

void DarkenSoft(CQenPlyr& player, float density)
{
    int32_t vp[4];
    CurrentViewport(vp);
    // Sized from the rectangle read now, which is a tile of an off-screen render or the view.
    if (!player.ReserveWorkBuffers(vp[2], vp[3]) ||
        !ReadBackPixels(vp[0], vp[1], vp[2], vp[3], GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, player.draw.shadowBuffer2)) {
        glDisable(GL_STENCIL_TEST);
        return; // no room this frame: the frame goes without this shadow
    }
    SoftShadowImage(player.draw.shadowBuffer2, vp[2], vp[3], density, player.draw.shadowBuffer);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    DrawViewImage(vp[2], vp[3], player.draw.shadowBuffer);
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
    bool drawn = false;
    ForEachModel(objects, [&](kubModel* model) {
        _D3DMATRIX w;
        GetWorldTransform(w, model);
        renderer->setWorld(&w._11);
        for (uint32_t i = 0; i < model->attributeCount; ++i) {
            const kubAttribute& part = model->attributes[i];
            if (!part.outlineEdges || !part.lightLists || k >= part.lightListCount) continue;
            const LightListEntry& entry = part.lightLists[k];
            if (!entry.id || entry.vertexCount == 0) continue;
            drawn = true;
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
    if (display.shadowmode == 0)
        DarkenHard(light->shadowDensity);
    else
        DarkenSoft(*this, light->shadowDensity);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
