// A walk-through scene built in code for the navigation step, the camera's collision and the mouse handlers: wall
// models made of upright quads, a camera placed by angles, the pointer where a test puts it, and a player clock the
// test moves.
#pragma once

#include "CameraScene.h"
#include "Cursor.h"
#include "FakeClock.h"
#include "MeshScene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace navigation_scene
{

using camera_scene::PlaceCamera;
using mesh_scene::MeshPart;
using mesh_scene::Tri;

// A model of the parts in its own loaded file.
inline kubModel* AddModel(CQenPlyr& p, const std::vector<MeshPart>& parts)
{
    kubModel* model = mesh_scene::AddMeshModel(p, int32_t(p.scene.files.size()), parts);
    KUBDATA file;
    file.rootObject = file.firstObject = int32_t(model->objectIndex);
    file.objectCount = 1;
    p.scene.files.push_back(file);
    return model;
}

// An upright wall across x -300..300 at depth z, 0..250 high, its face turned towards -z (where the camera is).
inline std::vector<Tri> WallFacingCamera(float z)
{
    return mesh_scene::UprightQuad(300, z, -300, z, 0, 250);
}

// The recorder holds exactly this call.
inline bool Called(const CallRecorder& r, const std::string& call)
{
    return std::find(r.calls.begin(), r.calls.end(), call) != r.calls.end();
}

// The pointer at view pixel (x, y): the view's origin is the screen's in these tests.
inline void PointAt(int x, int y)
{
    SetPointerPosition(double(x), double(y));
}

struct Scene {
    TestPlayer p;
    FakeClock clock{1000000};
    kubModel* wall = nullptr;
    explicit Scene(float wallZ = 400)
    {
        p.SetClock(&clock);
        p.host.initialized = 1;
        p.scene.sceneLoaded = 1;
        p.nav.walkthroughmode = 1;
        wall = AddModel(p, {{WallFacingCamera(wallZ), 0, 0}});
        // A floor makes the scene box a room of 600 x 250 x 800.
        AddModel(p, {{mesh_scene::LevelQuad(-300, -400, 300, 400, 0, true), 0, 0}});
        PlaceCamera(p, {0, 0, 0}, {0, 150, 0});
        PointAt(100, 100);
        SetModifierFlags(0);
    }
    ~Scene() { p.SetClock(nullptr); }
};

} // namespace navigation_scene
