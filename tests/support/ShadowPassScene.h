// A small scene built in code for the tests of the mirror, shadow, billboard and particle passes: a player drawing
// into the offscreen GL fixture, flat-coloured quads and boxes as models, lights, a camera, and the pixel a world
// point lands on.
#pragma once

#include "KubMath.h"
#include "MeshTopology.h"
#include "OffscreenGL.h"
#include "TestPlayer.h"

#include <cmath>
#include <memory>
#include <vector>

// A player that draws with the fixture's renderer and leaves it to the fixture.
class PassPlayer : public TestPlayer
{
public:
    explicit PassPlayer(ThreeDLib& gl)
    {
        renderer = &gl;
        host.initialized = 1;
        scene.sceneLoaded = 1;
        objects.Allocate(64);
    }
    ~PassPlayer() override { renderer = nullptr; }
};

// Colour of a part as 0..255 channels.
struct PartRgb {
    float r, g, b;
};

// The four corners p, p + u, p + u + v, p + v as two triangles; u x v is the side that faces out.
inline void AddQuadFaces(std::vector<uint32_t>& faces, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    faces.insert(faces.end(), {a, b, c, a, c, d});
}

// A model of one material part made of the given vertices and triangles (three vertex indexes each), lit by no
// light but the scene ambient, in a flat colour; face normals, corner normals and the edge list are derived.
inline kubModel* AddMesh(CQenPlyr& p, const std::vector<_D3DVECTOR>& points, const std::vector<uint32_t>& faces,
                         PartRgb colour, uint32_t lights = 1)
{
    kubModel* model = p.objects.AddModel(0, int32_t(p.objects.nextSlot));
    model->Create(1, uint32_t(points.size()), nullptr);
    for (size_t i = 0; i < points.size(); ++i)
        model->vertices[i] = points[i];
    auto corners = std::make_unique<INDEX[]>(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        corners[i].vertex = faces[i];
    SetNormal(model->vertices.get(), model->vertexCount, corners.get(), uint32_t(faces.size()), 0.9f, nullptr);
    kubAttribute& part = model->attributes[0];
    SetEdge(corners.get(), uint32_t(faces.size()), part);
    part.displayList = std::make_shared<DISPLAYLIST>(model->vertexCount, model->vertices.get(), uint32_t(faces.size()),
                                                     std::move(corners));
    part.colour[0] = colour.r / 255.0f;
    part.colour[1] = colour.g / 255.0f;
    part.colour[2] = colour.b / 255.0f;
    part.ambient[0] = part.colour[0];
    part.ambient[1] = part.colour[1];
    part.ambient[2] = part.colour[2];
    part.specular[0] = part.specular[1] = part.specular[2] = 0;
    model->SetLightCount(lights);
    return model;
}

// A floor at height y over [x0, x1] x [z0, z1], facing up.
inline kubModel* AddFloor(CQenPlyr& p, float y, float x0, float x1, float z0, float z1, PartRgb colour)
{
    std::vector<uint32_t> faces;
    AddQuadFaces(faces, 0, 1, 2, 3);
    return AddMesh(p, {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, faces, colour);
}

// A closed box from lo to hi with its faces outwards (eight shared corners, so every edge joins two faces).
inline kubModel* AddBox(CQenPlyr& p, _D3DVECTOR lo, _D3DVECTOR hi, PartRgb colour)
{
    std::vector<_D3DVECTOR> v;
    for (uint32_t i = 0; i < 8; ++i)
        v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    std::vector<uint32_t> faces;
    AddQuadFaces(faces, 0, 1, 5, 4); // bottom
    AddQuadFaces(faces, 2, 6, 7, 3); // top
    AddQuadFaces(faces, 0, 4, 6, 2); // -x
    AddQuadFaces(faces, 1, 3, 7, 5); // +x
    AddQuadFaces(faces, 0, 2, 3, 1); // -z
    AddQuadFaces(faces, 4, 5, 7, 6); // +z
    return AddMesh(p, v, faces, colour);
}

// A directional light shining along dir, casting shadows when asked. The lights shine from their local -z side
// along +z, so +z is turned onto dir.
inline kubLight* AddLight(CQenPlyr& p, _D3DVECTOR dir, bool castShadow, float density = 0.4f)
{
    kubLight* light = p.objects.AddLight(0, int32_t(p.objects.nextSlot));
    _D3DVECTOR z = Normalize(dir);
    _D3DVECTOR helper = std::fabs(z.y) > 0.9f ? _D3DVECTOR{1, 0, 0} : _D3DVECTOR{0, 1, 0};
    _D3DVECTOR x, y;
    CrossProduct(x, helper, z);
    VectorNormalize(x);
    CrossProduct(y, z, x);
    light->localMatrix = IDENTITYMATRIX;
    light->localMatrix._11 = x.x, light->localMatrix._12 = x.y, light->localMatrix._13 = x.z;
    light->localMatrix._21 = y.x, light->localMatrix._22 = y.y, light->localMatrix._23 = y.z;
    light->localMatrix._31 = z.x, light->localMatrix._32 = z.y, light->localMatrix._33 = z.z;
    light->castShadow = castShadow ? 1 : 0;
    light->lightType = kubLight::LightDirectional;
    light->shadowDensity = density;
    return light;
}

// A camera at eye turned by yaw about the vertical axis and pitched down by pitch (degrees), as the view matrix.
inline void LookFrom(CQenPlyr& p, _D3DVECTOR eye, float pitchDown, float yaw = 0)
{
    const float a = pitchDown * 3.14159265f / 180.0f, b = yaw * 3.14159265f / 180.0f;
    _D3DMATRIX pitch = IDENTITYMATRIX, turn = IDENTITYMATRIX, camera, view;
    // Forward (0, 0, 1) turns down towards -y, then about y.
    pitch._22 = std::cos(a), pitch._23 = std::sin(a);
    pitch._32 = -std::sin(a), pitch._33 = std::cos(a);
    turn._11 = std::cos(b), turn._13 = -std::sin(b);
    turn._31 = std::sin(b), turn._33 = std::cos(b);
    MultiplyMatrix(camera, pitch, turn);
    camera._41 = eye.x, camera._42 = eye.y, camera._43 = eye.z;
    InvertMatrix(view, camera);
    p.SetViewMatrix(view);
}

// The pixel (x from the left, y from the bottom of the drawable) a world point is drawn at.
struct Pixel {
    int32_t x, y;
};
inline Pixel PixelOf(ThreeDLib& gl, _D3DVECTOR point)
{
    gl.setWorld(&IDENTITYMATRIX._11);
    float x = point.x, y = point.y, z = point.z;
    gl.project(&x, &y, &z); // y from the top of the viewport
    int32_t vx = 0, vy = 0, vw = 0, vh = 0;
    gl.getViewport(&vx, &vy, &vw, &vh);
    return {int32_t(std::floor(x)), int32_t(std::floor(float(vy + vh) - y))};
}

inline int32_t Brightness(Rgba c)
{
    return int32_t(c.r) + c.g + c.b;
}
