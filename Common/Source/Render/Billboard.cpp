// Billboards and route particles: scene objects drawn as textured squares facing the camera. Billboards turn about
// the vertical axis only and cut out their transparent pixels; a playing route particle leaves a trail of sprites
// along each route, blended over the scene without writing depth.
//
// Sections: helpers | billboards | route particles
#include "QenPlyr.h"

#include "KubMath.h"
#include "SceneObject.h"
#include "SortRecords.h"
#include "ThreeDLib.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

uint32_t TextureName(const Texture* texture)
{
    return texture ? texture->CurrentName() : 0;
}

// Length of row r of the matrix's upper 3 x 3.
float RowLength(const _D3DMATRIX& m, int r)
{
    return std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
}

} // namespace

// ---- Billboards ---------------------------------------------------------------------------------------------------

void CQenPlyr::DrawBillboards()
{
    if (!renderer || draw.drawPass == 1 || draw.layoutPass) return;
    const uint32_t count = objects.Count(KUB_BILLBOARD);
    if (count == 0) return;

    std::vector<DepthRecord> depths;
    try {
        depths.reserve(count);
    } catch (const std::bad_alloc&) {
        return; // no room to sort this frame
    }
    for (auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_BILLBOARD || depths.size() >= count) continue;
        auto* billboard = static_cast<kubBillboard*>(slot.get());
        _D3DMATRIX world;
        GetWorldTransform(world, billboard);
        _D3DVECTOR atView;
        TransformVector(atView, _D3DVECTOR{world._41, world._42, world._43}, camera.viewMatrix);
        depths.push_back({billboard, nullptr, billboard->fileIndex, atView.z});
    }
    StableSortRecords(depths.data(), depths.size(), Zcompare); // far to near

    _D3DMATRIX cameraWorld;
    InvertMatrix(cameraWorld, camera.viewMatrix);
    const float g = renderer->getGamma();
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glColor3f(g, g, g);

    for (const DepthRecord& record : depths) {
        auto* billboard = static_cast<kubBillboard*>(record.object);
        if (billboard->deleted) continue;
        const _D3DMATRIX& w = billboard->worldMatrix;
        const float angle = std::atan2(w._41 - cameraWorld._41, w._43 - cameraWorld._43);
        _D3DMATRIX turn, size, m;
        D3DUtil_SetRotateYMatrix(turn, -angle);
        D3DXMatrixScaling(&size, RowLength(w, 0) * scene.unitScale, RowLength(w, 1) * scene.unitScale,
                          RowLength(w, 2) * scene.unitScale);
        MultiplyMatrix(m, turn, size);
        m._41 = w._41;
        m._42 = w._42;
        m._43 = w._43;
        renderer->setWorld(&m._11);
        renderer->bindTexture(TextureName(billboard->texture));
        glBegin(GL_QUADS);
        glTexCoord2f(1, 1);
        glVertex3f(50, 50, 0);
        glTexCoord2f(1, 0);
        glVertex3f(50, -50, 0);
        glTexCoord2f(0, 0);
        glVertex3f(-50, -50, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-50, 50, 0);
        glEnd();
    }

    renderer->bindTexture(0);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glAlphaFunc(GL_ALWAYS, 0);
    glDisable(GL_ALPHA_TEST);
}

// ---- Route particles ----------------------------------------------------------------------------------------------

namespace
{

// Where sprite i of a route sits: on even counts half-way to the next point (the last one half-way back from its
// predecessor), on odd counts on the point itself. A route of one point has no direction and stays on it.
_D3DVECTOR SpritePosition(const _D3DVECTOR* points, uint32_t i, uint32_t pointCount, float phase)
{
    _D3DVECTOR p = points[i];
    if (pointCount < 2 || phase == 0.0f) return p;
    _D3DVECTOR d;
    if (i == pointCount - 1) {
        SubtractVector(d, points[i - 1], p);
        ScaleVector(d, -phase);
    } else {
        SubtractVector(d, points[i + 1], p);
        ScaleVector(d, phase);
    }
    AddVector(p, d);
    return p;
}

void Sprite(const _D3DVECTOR& p, const _D3DVECTOR& right, const _D3DVECTOR& up, float h)
{
    auto corner = [&](float u, float v, float sr, float su) {
        glTexCoord2f(u, v);
        glVertex3f(p.x + sr * h * right.x + su * h * up.x, p.y + sr * h * right.y + su * h * up.y,
                   p.z + sr * h * right.z + su * h * up.z);
    };
    glBegin(GL_QUADS);
    corner(0, 0, -1, 1);
    corner(1, 0, 1, 1);
    corner(1, 1, 1, -1);
    corner(0, 1, -1, -1);
    glEnd();
}

} // namespace

void CQenPlyr::DrawParticle()
{
    if (!renderer || objects.Count(KUB_PARTICLE) == 0) return;

    _D3DMATRIX cameraWorld;
    InvertMatrix(cameraWorld, camera.viewMatrix);
    _D3DVECTOR origin, right, up;
    TransformVector(origin, _D3DVECTOR{0, 0, 0}, cameraWorld);
    TransformVector(right, _D3DVECTOR{1, 0, 0}, cameraWorld);
    TransformVector(up, _D3DVECTOR{0, 1, 0}, cameraWorld);
    SubtractVector(right, origin);
    SubtractVector(up, origin);

    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    const float g = renderer->getGamma();
    renderer->bindTexture(TextureName(sceneDraw.particleTexture));

    // By slot: the table's one cursor is left to the walks the world matrices may make.
    for (auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_PARTICLE) continue;
        kubObject* o = slot.get();
        PARTICLE_DATA& particle = static_cast<kubParticle*>(o)->particle;
        if (!particle.playedRoutes || !particle.routes || particle.routePointCount == 0) continue;
        _D3DMATRIX world;
        GetWorldTransform(world, o);
        renderer->setWorld(&world._11);
        if (particle.frameCounter > particle.routePointCount) particle.frameCounter = 0;
        const float phase = (particle.frameCounter % 2 == 0) ? 0.5f : 0.0f;
        const float h = particle.spriteSize * 0.5f * scene.unitScale;
        const float step = 1.0f / float(particle.routePointCount);
        for (uint32_t r = 0; r < particle.routeCount; ++r) {
            const _D3DVECTOR* points = particle.routes[r].points.get();
            if (!points) continue; // a route file that never arrived
            float colour[4] = {g * 93.0f / 255.0f, g * 234.0f / 255.0f, g, g};
            for (uint32_t i = 0; i < particle.frameCounter; ++i) {
                _D3DVECTOR p = SpritePosition(points, i, particle.routePointCount, phase);
                ScaleVector(p, scene.unitScale);
                glColor4fv(colour);
                Sprite(p, right, up, h);
                for (float& c : colour)
                    c = std::min(c + step, 1.0f);
            }
        }
    }

    renderer->bindTexture(0);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
}
