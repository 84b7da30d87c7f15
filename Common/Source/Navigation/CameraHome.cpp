// The axis views of the scene box and the full view reset behind Home: the camera back at its home place, and
// every object, bone, skin, material track, particle, animation and animated texture back at its start.
//
// Sections: axis views | full view reset | SetView and Home

#include "QenPlyr.h"

#include "CameraSteps.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cmath>

using namespace camera_steps;

namespace
{

constexpr float kPi = 3.14159265f;

// ---- Axis views ---------------------------------------------------------------------------------------------------

// The camera looking at the box along one axis from outside, the extent of the two other axes away. The camera
// keeps 0 on the axes it does not look along, not the box centre.
_D3DMATRIX AxisView(long which, const _D3DVECTOR& min, const _D3DVECTOR& max)
{
    const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    _D3DMATRIX m = IDENTITYMATRIX;
    _D3DVECTOR at{0, 0, 0};
    switch (which) {
    case 0:
        at.z = min.z - 1 - std::max(dx, dy) / 2;
        break;
    case 1:
        D3DUtil_SetRotateYMatrix(m, kPi);
        at.z = max.z + 1 + std::max(dx, dy) / 2;
        break;
    case 2:
        D3DUtil_SetRotateYMatrix(m, -kPi / 2);
        at.x = min.x - 1 - std::max(dz, dy) / 2;
        break;
    case 3:
        D3DUtil_SetRotateYMatrix(m, kPi / 2);
        at.x = max.x + 1 + std::max(dz, dy) / 2;
        break;
    case 4:
        D3DUtil_SetRotateXMatrix(m, -kPi / 2);
        at.y = max.y + 1 + std::max(dz, dx) / 2;
        break;
    default:
        D3DUtil_SetRotateXMatrix(m, kPi / 2);
        at.y = min.y - 1 - std::max(dz, dx) / 2;
        break;
    }
    SetRow(m, 3, at);
    return m;
}

// ---- Full view reset ----------------------------------------------------------------------------------------------

// Every object in its frame-0 pose; the top-level models and clones box themselves again.
void ObjectsToStart(CQenPlyr& p)
{
    for (const auto& slot : p.objects.objects)
        if (kubObject* o = slot.get()) o->ComputeTransform(o->zeroPosition, o->zeroRotation, o->zeroScale);
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->deleted || o->parentIndex != -1 || !(o->kind & (KUB_MODEL | KUB_CLONE))) continue;
        // The combined box stays in the object's own frame, where the selection drawing reads it.
        p.GetObjectBox(o, o->worldBoxMin, o->worldBoxMax, 0);
    }
}

// Skinned models take the skinning of the start pose; their position and normal buffers are stale.
void SkinsToStart(CQenPlyr& p)
{
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->kind != KUB_MODEL || !static_cast<kubModel*>(o)->skinData) continue;
        kubModel& model = *static_cast<kubModel*>(o);
        _D3DMATRIX world;
        p.GetWorldTransform(world, &model);
        model.transformBoneVertices(p.objects, world);
        model.verticesChanged = 1;
        if (!p.renderer) continue;
        for (uint32_t a = 0; a < model.attributeCount; ++a)
            if (model.attributes[a].displayList) p.renderer->deleteVBO(model.attributes[a].displayList.get(), 3);
    }
}

// Material tracks at frame 0: colours from 0..255, alpha from the transparency percent, the exponent from gloss.
void MaterialsToStart(CQenPlyr& p)
{
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->kind != KUB_MODEL) continue;
        kubModel& model = *static_cast<kubModel*>(o);
        for (uint32_t a = 0; a < model.attributeCount; ++a) {
            kubAttribute& part = model.attributes[a];
            for (int c = 0; c < 3; ++c) {
                if (!part.diffuseTrack.Empty()) part.colour[c] = part.diffuseTrack.Value(0, c) / 255.0f;
                if (!part.ambientTrack.Empty()) part.ambient[c] = part.ambientTrack.Value(0, c) / 255.0f;
                if (!part.specularTrack.Empty()) part.specular[c] = part.specularTrack.Value(0, c) / 255.0f;
            }
            if (!part.transparencyTrack.Empty()) part.colour[3] = 1.0f - part.transparencyTrack.Value(0, 0) / 100.0f;
            if (!part.glossTrack.Empty()) {
                const double power = 100.05 - double(part.glossTrack.Value(0, 0));
                part.power = power > 0 ? uint32_t(power) : 0; // a NaN gloss gives 0 too
            }
            if (!part.qualityTrack.Empty()) part.quality = part.qualityTrack.Value(0, 0);
        }
    }
}

void ResetEverything(CQenPlyr& p)
{
    if (p.nav.inspectionmode) {
        p.view.cameraQuaternion = {0, 0, 0, 1};
        p.camera.cameraObject.localMatrix = IDENTITYMATRIX;
    }
    ObjectsToStart(p);

    CameraToHome(p);
    if (p.nav.walkthroughmode == 5) {
        p.view.orbitCenter = p.view.homeOrbitCenter;
        p.view.orbitDistance = p.view.homeOrbitDistance;
    }

    // Stop gives the bones' vertices back (with normals for the restored shape), rewinds the particles and
    // empties the playlist.
    p.Stop();
    SkinsToStart(p);
    MaterialsToStart(p);
    if (p.load.autoPlayGroup != -1) p.AddAnimationGroup(p.load.autoPlayGroup, 0, 0);
    for (Texture* t = p.textures.textures; t; t = t->next)
        t->Play(0);
    p.anim.paused = 0;
}

} // namespace

// ---- SetView and Home ---------------------------------------------------------------------------------------------

long CQenPlyr::SetView(long which)
{
    if (which >= 0 && which <= 5) {
        _D3DVECTOR min, max;
        GetSceneBox(min, max);
        camera.cameraMatrix = AxisView(which, min, max);
    } else {
        ResetEverything(*this);
    }
    ShowCameraMatrix(*this);
    camera.cameraMode = 0;
    camera.topView = 0;
    if (renderer) renderer->setPrjMode(0);
    DrawHwnd(1, 1, 1);
    return 0;
}

void CQenPlyr::Home()
{
    if (edit.urmode) {
        Fire_OnOPInURMode();
        return;
    }
    SetView(6);
    FireCameraMove(*this);
}
