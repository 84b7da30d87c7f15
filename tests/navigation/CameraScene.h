// A player with a small scene built in code for the camera tests: a room-sized box model in loaded file 0 and a
// camera placed by angles and position, as the scene load leaves it (kept and home camera the same).
#pragma once

#include "KubMath.h"
#include "MeshScene.h"
#include "TestPlayer.h"

#include <cstring>
#include <limits>

namespace camera_scene
{

constexpr float kDegrees = 0.017453292f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A model file whose one model is a floor at min.y and a ceiling at max.y spanning the box.
inline kubModel* AddBox(CQenPlyr& p, const _D3DVECTOR& min, const _D3DVECTOR& max)
{
    using namespace mesh_scene;
    kubModel* model = AddMeshModel(p, int32_t(p.scene.files.size()),
                                   {{LevelQuad(min.x, min.z, max.x, max.z, min.y, true), 1, 0},
                                    {LevelQuad(min.x, min.z, max.x, max.z, max.y, false), 1, 0}});
    KUBDATA file;
    file.kind = 1;
    file.rootObject = int32_t(model->objectIndex);
    file.firstObject = int32_t(model->objectIndex);
    file.objectCount = 1;
    p.scene.files.push_back(file);
    return model;
}

inline _D3DMATRIX CameraAt(const _D3DVECTOR& degrees, const _D3DVECTOR& position)
{
    _D3DMATRIX m;
    D3DUtil_SetRotateXYZMatrix(m, degrees, kDegrees);
    m._41 = position.x, m._42 = position.y, m._43 = position.z;
    return m;
}

// The camera as a scene load leaves it: current, kept and home.
inline void PlaceCamera(CQenPlyr& p, const _D3DVECTOR& degrees, const _D3DVECTOR& position)
{
    p.camera.cameraMatrix = CameraAt(degrees, position);
    p.camera.cameraPosition = position;
    _D3DMATRIX view;
    InvertMatrix(view, p.camera.cameraMatrix);
    p.SetViewMatrix(view);
    p.camera.savedCameraMatrix = p.camera.cameraMatrix;
    p.view.homeCameraPosition = position;
    p.view.homeCameraRotation = p.camera.cameraRotation;
}

inline _D3DVECTOR Forward(const CQenPlyr& p)
{
    return {p.camera.cameraMatrix._31, p.camera.cameraMatrix._32, p.camera.cameraMatrix._33};
}

inline bool SameMatrix(const _D3DMATRIX& a, const _D3DMATRIX& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything a camera operation may change, compared bit for bit.
struct CameraSnapshot {
    _D3DMATRIX camera, saved, view;
    _D3DVECTOR position, rotation, orbit;
    float orbitDistance, height;
    explicit CameraSnapshot(const CQenPlyr& p)
        : camera(p.camera.cameraMatrix), saved(p.camera.savedCameraMatrix), view(p.camera.viewMatrix),
          position(p.camera.cameraPosition), rotation(p.camera.cameraRotation), orbit(p.view.orbitCenter),
          orbitDistance(p.view.orbitDistance), height(p.camera.cameraHeight)
    {
    }
    bool operator==(const CameraSnapshot& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A box model -300..500 x 0..250 x -200..600 and the camera at (20, 150, -400) turned (10, 30, 0).
struct Scene {
    TestPlayer p;
    kubModel* box = nullptr;
    Scene()
    {
        box = AddBox(p, {-300, 0, -200}, {500, 250, 600});
        PlaceCamera(p, {10, 30, 0}, {20, 150, -400});
    }
};

} // namespace camera_scene
