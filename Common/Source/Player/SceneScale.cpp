// Scene scale and skin preparation for the objects of a newly appended scene file (the slots from first on): the
// scene scale, the skins' inverse bind matrices and the clean-up of skin data.
#include "QenPlyr.h"

#include "KubMath.h"

#include <cmath>

namespace
{

// Deepest scene, along z, that a first file is left at; a deeper one is scaled down to it.
constexpr float kSceneDepth = 1000.0f;

void Scale(_D3DVECTOR& v, float s)
{
    ScaleVector(v, s);
}

void ScaleModel(kubModel& model, float s)
{
    // Geometry shared with another model is that model's to scale.
    if (!model.sharedVertices && model.vertices)
        for (uint32_t i = 0; i < model.vertexCount; ++i)
            Scale(model.vertices[i], s);
    for (uint32_t a = 0; a < model.attributeCount; ++a) {
        Scale(model.attributes[a].boxMin, s);
        Scale(model.attributes[a].boxMax, s);
    }
}

void ScaleBone(kubBone& bone, float s)
{
    bone.size.z *= s;
    for (uint32_t i = 0; i < bone.influenceCount; ++i) {
        if (bone.influencePositions) Scale(bone.influencePositions[i], s);
        if (bone.influenceOriginal) Scale(bone.influenceOriginal[i], s);
    }
}

void ScaleLight(kubLight& light, float s)
{
    if (light.lightType == kubLight::LightDirectional) return;
    light.linearAttenuation /= s;
    light.quadraticAttenuation /= s * s;
}

void ScaleObject(kubObject& o, float s)
{
    o.localMatrix._41 *= s;
    o.localMatrix._42 *= s;
    o.localMatrix._43 *= s;
    Scale(o.centre, s);
    Scale(o.boxMin, s);
    Scale(o.boxMax, s);
    Scale(o.position, s);
    Scale(o.zeroPosition, s);
    Scale(o.animPosition, s);
    for (KEYFRAME& key : o.positionTrack.keys)
        for (float& v : key.value)
            v *= s;
    switch (o.kind) {
    case KUB_LIGHT:
        ScaleLight(static_cast<kubLight&>(o), s);
        break;
    case KUB_BONE:
        ScaleBone(static_cast<kubBone&>(o), s);
        break;
    case KUB_MODEL:
        ScaleModel(static_cast<kubModel&>(o), s);
        break;
    default:
        break;
    }
}

} // namespace

void CQenPlyr::ScaleTheScene(uint32_t first)
{
    if (first == 0) {
        _D3DVECTOR min, max;
        GetSceneBox(min, max);
        // An empty, flat or broken box gives no usable depth: such a scene keeps its size.
        const float depth = max.z - min.z;
        const float s = kSceneDepth / depth;
        scene.unitScale = std::isfinite(depth) && depth > 0 && std::isfinite(s) && s < 1.0f ? s : 1.0f;
    }
    if (scene.unitScale == 1.0f) return;
    for (uint32_t slot = first; slot < objects.Size(); ++slot)
        if (kubObject* o = objects.objects[slot].get()) ScaleObject(*o, scene.unitScale);
}

void CQenPlyr::ComputeSkinInverseTransforms(uint32_t first)
{
    for (uint32_t slot = first; slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (!o || o->kind != KUB_SKIN) continue;
        kubSkin& skin = *static_cast<kubSkin*>(o);
        _D3DMATRIX pose;
        skin.ComputeTransform(0, pose);
        // Up the parents; the walk stops after as many steps as the table has slots, so a cycle ends.
        int32_t parent = skin.parentIndex;
        for (uint32_t steps = 0; steps < objects.Size(); ++steps) {
            const kubObject* ancestor = objects.FindByIndex(parent);
            if (!ancestor) break;
            _D3DMATRIX m;
            ancestor->ComputeTransform(0, m);
            MultiplyMatrix(pose, m);
            parent = ancestor->parentIndex;
        }
        _D3DMATRIX bind;
        D3DXMatrixTranslation(&bind, -skin.centre.x, -skin.centre.y, -skin.centre.z);
        MultiplyMatrix(bind, pose);
        InvertMatrix(skin.inverseBindMatrix, bind);
    }
}

void CQenPlyr::PreprocessBoneData(uint32_t first)
{
    for (uint32_t slot = first; slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (o && o->kind == KUB_MODEL) static_cast<kubModel*>(o)->preprocessBoneData();
    }
}
