// Furniture built in code for the picking, collision and drag tests: pieces made of boxes (a table top on four
// legs, a chair seat on four legs, a plain block), each the only model of its own loaded file "furn_<name>.kub",
// meshed as closed boxes whose parts are named as the test says; and a room floor. A player with or without an
// offscreen renderer holds them.
#pragma once

#include "CameraScene.h"
#include "FrameScene.h"
#include "MeshScene.h"
#include "TestPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace piece_scene
{

using mesh_scene::MeshPart;
using mesh_scene::Tri;

struct Block {
    _D3DVECTOR lo, hi;
};

// The twelve outward-facing triangles of a box.
inline std::vector<Tri> BoxTriangles(const Block& b)
{
    const _D3DVECTOR c[8] = {{b.lo.x, b.lo.y, b.lo.z}, {b.hi.x, b.lo.y, b.lo.z}, {b.lo.x, b.lo.y, b.hi.z},
                             {b.hi.x, b.lo.y, b.hi.z}, {b.lo.x, b.hi.y, b.lo.z}, {b.hi.x, b.hi.y, b.lo.z},
                             {b.lo.x, b.hi.y, b.hi.z}, {b.hi.x, b.hi.y, b.hi.z}};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<Tri> tris;
    for (const auto& f : faces) {
        tris.push_back({c[f[0]], c[f[1]], c[f[2]]});
        tris.push_back({c[f[0]], c[f[2]], c[f[3]]});
    }
    return tris;
}

inline MeshPart Part(const std::vector<Block>& blocks)
{
    MeshPart part;
    for (const Block& b : blocks) {
        const std::vector<Tri> t = BoxTriangles(b);
        part.triangles.insert(part.triangles.end(), t.begin(), t.end());
    }
    return part;
}

// A table: a top from (x0, h - 4, z0) to (x1, h, z1) on four 6 x 6 legs at its corners.
inline std::vector<Block> Table(float x0, float z0, float x1, float z1, float h)
{
    return {{{x0, h - 4, z0}, {x1, h, z1}},
            {{x0, 0, z0}, {x0 + 6, h - 4, z0 + 6}},
            {{x1 - 6, 0, z0}, {x1, h - 4, z0 + 6}},
            {{x0, 0, z1 - 6}, {x0 + 6, h - 4, z1}},
            {{x1 - 6, 0, z1 - 6}, {x1, h - 4, z1}}};
}

struct Pieces {
    // A model named name of one part per block list, the only object of a new loaded file named file (a model
    // file, with the behaviour bits given), with its part names.
    kubModel* Add(const std::string& name, const std::vector<std::vector<Block>>& parts,
                  const std::vector<std::string>& partNames = {}, int32_t behavior = 0,
                  uint32_t roomKind = RoomKindModel, std::string file = "")
    {
        std::vector<MeshPart> meshParts;
        for (const auto& blocks : parts)
            meshParts.push_back(Part(blocks));
        kubModel* m = mesh_scene::AddMeshModel(p, int32_t(p.scene.files.size()), meshParts, roomKind);
        std::snprintf(m->name, sizeof m->name, "%s", name.c_str());
        for (size_t i = 0; i < partNames.size() && i < parts.size(); ++i)
            std::snprintf(m->attributes[i].name, sizeof m->attributes[i].name, "%s", partNames[i].c_str());
        m->UpdateOffset({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        KUBDATA f;
        f.fileName = file.empty() ? "http://kub.test/" + name + ".kub" : file;
        f.kind = 1;
        f.behavior = behavior;
        f.rootObject = f.firstObject = int32_t(m->objectIndex);
        f.objectCount = 1;
        p.scene.files.push_back(f);
        return m;
    }

    // A room floor: a level slab from (x0, -2, z0) to (x1, 0, z1) in a model of room kind 8.
    kubModel* Floor(float x0, float z0, float x1, float z1)
    {
        return Add("floor", {{{{x0, -2, z0}, {x1, 0, z1}}}}, {"floor"}, 0, RoomKindFloor, "room");
    }

    void Select(kubObject* o)
    {
        p.edit.selected = o;
        p.editing.translationmode = p.editing.prevTranslationMode = 1;
    }

    // The selection's position after moving it to (x, y, z) user offset.
    void Place(kubObject* o, const _D3DVECTOR& at)
    {
        o->UpdateOffset(at, o->offsetRotation, o->offsetScale);
    }

    explicit Pieces(CQenPlyr& player) : p(player) {}
    CQenPlyr& p;
};

// A player without a renderer, for the plain geometry.
struct PlainScene {
    PlainScene() { p.objects.ReAllocate(16); }
    TestPlayer p;
    Pieces pieces{p};
};

// A player drawing into an offscreen renderer of 160 x 120 pixels, with a camera looking down into the scene.
struct ViewScene {
    explicit ViewScene(bool framebuffers = false) : rig(framebuffers, kWidth, kHeight)
    {
        rig.player.overlay.extraui = 4 | 16;
        rig.player.operations.enabled = true;
        camera_scene::PlaceCamera(rig.player, {-40, 0, 0}, {0, 250, -200});
    }

    // The plan view from straight above: a plan camera mode with the orthographic projection.
    void PlanFromAbove()
    {
        camera_scene::PlaceCamera(rig.player, {-90, 0, 0}, {0, 500, 0});
        rig.player.camera.cameraMode = 2;
        rig.player.camera.topView = 1;
        rig.gl->setPrjMode(1);
    }

    // Where a world point shows: pixel x, pixel y from the top, depth.
    _D3DVECTOR WindowOf(const _D3DVECTOR& point)
    {
        _D3DMATRIX projection, toWindow;
        glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
        int viewport[4];
        rig.gl->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
        D3DUtil_SetProjectionMatrix(toWindow, IDENTITYMATRIX, rig.player.camera.viewMatrix, projection, viewport);
        _D3DVECTOR out;
        TransformCoord(out, point, toWindow);
        return out;
    }

    static constexpr int32_t kWidth = 160, kHeight = 120;
    FrameRig rig;
    TestPlayer& p = rig.player;
    Pieces pieces{rig.player};
};

} // namespace piece_scene
