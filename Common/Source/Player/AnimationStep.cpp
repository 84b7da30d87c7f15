// Animation playback: one frame per tick. The tick steps the animated textures and every playing group; a group
// step poses its objects at their current frames, re-aims lights and cameras with a target, moves each element one
// frame on and finishes, loops or chains it at its end frame.
//
// Sections: helpers - group step - per-tick step - object pose - bones - aiming - stopping.
#include "QenPlyr.h"

#include "KubMath.h"
#include "MeshTopology.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

constexpr uint32_t kPlayOnce = 0;
constexpr uint32_t kPlayLoop = 1;
constexpr uint32_t kPlayChain = 2;

bool InRange(const ANIMGROUPELEM& e)
{
    const uint32_t low = std::min(e.startFrame, e.endFrame), high = std::max(e.startFrame, e.endFrame);
    return e.currentFrame >= low && e.currentFrame <= high;
}

_D3DVECTOR TrackValue(const CKeyframes& track, uint16_t frame)
{
    return _D3DVECTOR{track.Value(frame, 0), track.Value(frame, 1), track.Value(frame, 2)};
}

// The pose the tracks give: position and rotation are the user offset plus the track values, scale the user
// offset times them; a track with keys writes its value into the anim vector, an empty one leaves it.
void PoseFromTracks(kubObject& o, uint16_t f, _D3DVECTOR& position, _D3DVECTOR& rotation, _D3DVECTOR& scale)
{
    position = o.offsetPosition;
    if (!o.positionTrack.Empty()) {
        o.animPosition = TrackValue(o.positionTrack, f);
        AddVector(position, o.animPosition);
    }
    rotation = o.offsetRotation;
    if (!o.rotationTrack.Empty()) {
        o.animRotation = TrackValue(o.rotationTrack, f);
        AddVector(rotation, o.animRotation);
    }
    scale = o.offsetScale;
    if (!o.scaleTrack.Empty()) {
        o.animScale = TrackValue(o.scaleTrack, f);
        MultVector(scale, o.animScale);
    }
}

// The gloss track value v as a specular exponent: 100 - floor(v) with v below 0 taken as 0, never below 0.
uint32_t GlossToPower(float v)
{
    const double power = 100.05 - std::floor(std::max(static_cast<double>(v), 0.0));
    if (!(power > 0)) return 0; // also a NaN gloss
    return static_cast<uint32_t>(power);
}

void PlayMaterialTracks(kubModel& model, uint16_t f)
{
    for (uint32_t a = 0; a < model.attributeCount; ++a) {
        kubAttribute& part = model.attributes[a];
        if (!part.diffuseTrack.Empty())
            for (int c = 0; c < 3; ++c)
                part.colour[c] = part.diffuseTrack.Value(f, c) / 255.0f;
        if (!part.transparencyTrack.Empty()) part.colour[3] = 1.0f - part.transparencyTrack.Value(f, 0) / 100.0f;
        if (!part.ambientTrack.Empty())
            for (int c = 0; c < 3; ++c)
                part.ambient[c] = part.ambientTrack.Value(f, c) / 255.0f;
        if (!part.specularTrack.Empty())
            for (int c = 0; c < 3; ++c)
                part.specular[c] = part.specularTrack.Value(f, c) / 255.0f;
        if (!part.glossTrack.Empty()) part.power = GlossToPower(part.glossTrack.Value(f, 0));
        if (!part.qualityTrack.Empty()) part.quality = part.qualityTrack.Value(f, 0);
    }
}

// The face normal a face's three corners hold, one component each.
_D3DVECTOR FaceNormalOf(const DISPLAYLIST& list, int32_t corner)
{
    if (corner < 0) return {0, 0, 0};
    const uint32_t first = static_cast<uint32_t>(corner) / 3 * 3;
    if (first + 2 >= list.cornerCount) return {0, 0, 0};
    const INDEX* c = &list.corners[first];
    return {c[0].faceNormalComponent, c[1].faceNormalComponent, c[2].faceNormalComponent};
}

void BoneNormals(kubModel& model)
{
    for (uint32_t a = 0; a < model.attributeCount; ++a) {
        kubAttribute& part = model.attributes[a];
        if (!part.displayList || !part.displayList->corners) continue;
        DISPLAYLIST& list = *part.displayList;
        SetNormal(model.vertices.get(), model.vertexCount, list.corners.get(), list.cornerCount, part.smoothingCos,
                  nullptr);
        if (!part.outlineEdges || !part.edges || !part.edgeFaceNormals) continue;
        for (uint32_t e = 0; e < part.edgeCount; ++e) {
            part.edgeFaceNormals[e].faceA = FaceNormalOf(list, part.edges[e].cornerA);
            part.edgeFaceNormals[e].faceB = FaceNormalOf(list, part.edges[e].cornerB);
        }
    }
}

// The position and normal buffers of every part are stale once the vertices moved.
void ReleaseMeshBuffers(ThreeDLib* renderer, kubModel& model)
{
    if (!renderer) return;
    for (uint32_t a = 0; a < model.attributeCount; ++a)
        if (model.attributes[a].displayList) renderer->deleteVBO(model.attributes[a].displayList.get(), 3);
}

// Rewrites w's rotation rows so that its third row points from its position at target: the first row from the
// current second row, the second completing the frame. False (w unchanged) when no frame can be built: the target
// sits at the position, or lies straight along the second row.
bool AimAt(_D3DMATRIX& w, const _D3DVECTOR& target)
{
    const _D3DVECTOR from{w._41, w._42, w._43};
    _D3DVECTOR d;
    SubtractVector(d, target, from);
    if (Magnitude(d) == 0.0f) return false;
    VectorNormalize(d);
    const _D3DVECTOR up{w._21, w._22, w._23};
    _D3DVECTOR x;
    CrossProduct(x, up, d);
    if (Magnitude(x) == 0.0f) return false;
    VectorNormalize(x);
    _D3DVECTOR y;
    CrossProduct(y, d, x);
    VectorNormalize(y);
    w._11 = x.x, w._12 = x.y, w._13 = x.z;
    w._21 = y.x, w._22 = y.y, w._23 = y.z;
    w._31 = d.x, w._32 = d.y, w._33 = d.z;
    return true;
}

} // namespace

// ---- Group step ---------------------------------------------------------------------------------------------------

namespace
{

// A group step but for the box refresh: answers the file whose objects the step posed (-1 none), whose boxes the
// caller refreshes.
int32_t StepGroup(CQenPlyr& p, int32_t groupIndex, int allowChain)
{
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= p.scene.animGroups.size()) return -1;
    ANIMGROUP& group = p.scene.animGroups[static_cast<size_t>(groupIndex)];

    int32_t fileIndex = -1;
    bool posed = false;
    for (const ANIMGROUPELEM& e : group.elements) {
        if (e.done || !InRange(e)) continue;
        kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
        if (!object) continue;
        p.PlayObjectFrame(object, e.currentFrame);
        if (!posed) fileIndex = object->fileIndex, posed = true;
    }

    // By index: a chain may restart this very group, which resets its elements in place.
    size_t doneCount = 0;
    for (size_t i = 0; i < group.elements.size(); ++i) {
        ANIMGROUPELEM& e = group.elements[i];
        kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
        if (!e.done) {
            if (object && InRange(e)) p.AdjustTarget(object);
            if (e.currentFrame == e.endFrame) {
                switch (e.playMode) {
                case kPlayLoop:
                    e.currentFrame = e.startFrame;
                    e.done = 0;
                    break;
                case kPlayOnce:
                    e.done = 1;
                    break;
                case kPlayChain:
                    if (allowChain && e.nextGroup < p.scene.animGroups.size())
                        p.AddAnimationGroup(static_cast<int32_t>(e.nextGroup), 0, 0);
                    e.done = 1; // also when the chain restarted this group
                    break;
                default:
                    break; // stays at its end frame, never done
                }
            } else if (e.currentFrame < e.endFrame) {
                ++e.currentFrame;
            } else {
                --e.currentFrame;
            }
        }
        if (e.done) {
            ++doneCount;
            if (object && object->kind == KUB_PARTICLE) {
                kubParticle* particle = static_cast<kubParticle*>(object);
                particle->particle.playedRoutes = 0;
                particle->particle.frameCounter = 0;
            }
        }
    }

    if (doneCount == group.elements.size()) {
        group.ended = 1;
        p.Fire_OnAnimationGroupEnd(group.groupIndex);
        if (!group.triggered) {
            for (const ANIMGROUPELEM& e : group.elements) {
                const kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
                if (!object) continue;
                const int32_t wall = p.objects.GetParentToWall(object);
                if (wall == -1) continue;
                if (kubObject* wallObject = p.objects.FindByIndex(wall)) p.RebuildWall(wallObject);
                break;
            }
        }
        if (p.edit.selected) {
            _D3DMATRIX world;
            p.GetWorldTransform(world, p.edit.selected);
            if (IsScaleToZero(world)) {
                p.edit.selected = nullptr;
                p.Fire_OnDeselect();
                if (p.edit.groupingmode) {
                    p.edit.groupingmode = 0;
                    p.Fire_OnGroupingModeEnd();
                }
            }
        }
    }
    ++group.framesPlayed;
    return fileIndex;
}

} // namespace

void CQenPlyr::PlayAnimation(int32_t groupIndex, int allowChain)
{
    RecalcBoundingBox(StepGroup(*this, groupIndex, allowChain));
}

// ---- Per-tick step ------------------------------------------------------------------------------------------------

bool CQenPlyr::CheckAnimation()
{
    bool changed = false;
    for (Texture* t = textures.textures; t; t = t->next)
        if (t->Play(textures.ticks)) changed = true;
    ++textures.ticks;

    if (playlist.IsEmpty() || anim.paused) return changed;
    // A chain started during the walk joins the end of the list and is stepped in the same walk. The boxes of a
    // file are refreshed once after the walk rather than after each of its groups: nothing in a step reads them.
    std::vector<int32_t> moved;
    for (CPlaylist::Node* n = playlist.First(); n; n = n->next.get()) {
        const int32_t fileIndex = StepGroup(*this, n->groupIndex, 1);
        if (fileIndex != -1 && std::find(moved.begin(), moved.end(), fileIndex) == moved.end())
            moved.push_back(fileIndex);
    }
    for (int32_t fileIndex : moved)
        RecalcBoundingBox(fileIndex);
    // The nodes' group pointers are only a cache of their indexes.
    playlist.Repoint(scene.animGroups);
    playlist.RemoveEnded();
    return true;
}

void CQenPlyr::RecursePlayAnimation(int32_t groupIndex)
{
    // Depth first in element order, with an explicit stack: a chain tree from a file may be deep.
    std::vector<int32_t> stack{groupIndex};
    while (!stack.empty()) {
        const int32_t g = stack.back();
        stack.pop_back();
        if (g < 0 || static_cast<size_t>(g) >= scene.animGroups.size()) continue;
        ANIMGROUP& group = scene.animGroups[static_cast<size_t>(g)];
        // The mark is cleared before stepping, so a group reached again in this walk is not walked again.
        if (!group.visited) continue;
        group.visited = 0;
        PlayAnimation(g, 0);
        const std::vector<ANIMGROUPELEM>& elements = scene.animGroups[static_cast<size_t>(g)].elements;
        for (size_t i = elements.size(); i-- > 0;)
            if (elements[i].playMode == kPlayChain) stack.push_back(static_cast<int32_t>(elements[i].nextGroup));
    }
}

// ---- Object pose --------------------------------------------------------------------------------------------------

void CQenPlyr::PlayObjectFrame(kubObject* object, uint32_t frame)
{
    if (!object) return;
    const uint16_t f = static_cast<uint16_t>(frame);
    _D3DVECTOR position, rotation, scale;
    PoseFromTracks(*object, f, position, rotation, scale);
    object->ComputeTransform(position, rotation, scale);

    switch (object->kind) {
    case KUB_LIGHT: {
        kubLight& light = *static_cast<kubLight*>(object);
        if (light.colourTrack.Empty() && light.intensityTrack.Empty()) break;
        float colour[3] = {light.baseColour[0], light.baseColour[1], light.baseColour[2]};
        if (!light.colourTrack.Empty())
            for (int c = 0; c < 3; ++c)
                colour[c] = light.colourTrack.Value(f, c) / 255.0f;
        const float multiplier = light.intensityTrack.Empty() ? 1.0f : light.intensityTrack.Value(f, 0);
        for (int c = 0; c < 3; ++c)
            light.colour[c] = colour[c] * multiplier;
        light.colour[3] = light.baseColour[3];
        break;
    }
    case KUB_MODEL: {
        kubModel& model = *static_cast<kubModel*>(object);
        if (model.boneCount) {
            // A nested table walk would reset the table's one cursor, so walk the slots directly.
            for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
                kubObject* o = objects.objects[slot].get();
                if (o && o->kind == KUB_BONE && static_cast<kubBone*>(o)->model == &model)
                    MoveVertices(static_cast<kubBone*>(o));
            }
        }
        if (model.skinned) {
            _D3DMATRIX world;
            GetWorldTransform(world, &model);
            model.transformBoneVertices(objects, world);
        }
        if (model.boneCount) BoneNormals(model);
        if (model.boneCount || model.skinned) {
            model.verticesChanged = 1;
            ReleaseMeshBuffers(renderer, model);
        }
        PlayMaterialTracks(model, f);
        break;
    }
    case KUB_CAMERA: {
        const kubCamera& sceneCamera = *static_cast<kubCamera*>(object);
        if (sceneCamera.lensTrack.Empty() || !renderer) break;
        const float lens = sceneCamera.lensTrack.Value(f, 0);
        if (!(lens > 0)) break;
        const float degrees = std::atan(2.0f / lens) * 180.0f;
        renderer->setViewAngle(static_cast<float>(degrees / 3.141592653589793));
        break;
    }
    case KUB_PARTICLE: {
        PARTICLE_DATA& particle = static_cast<kubParticle*>(object)->particle;
        if (!particle.routes) break;
        ++particle.frameCounter;
        particle.playedRoutes = particle.routeCount;
        break;
    }
    default:
        break;
    }
}

void CQenPlyr::CalcZeroFrame(kubObject* object)
{
    if (!object) return;
    _D3DVECTOR position, rotation, scale;
    PoseFromTracks(*object, 0, position, rotation, scale);
    object->position = object->zeroPosition = position;
    object->rotation = object->zeroRotation = rotation;
    object->scale = object->zeroScale = scale;
    object->ComputeTransform();
    if (object->kind == KUB_MODEL) PlayMaterialTracks(*static_cast<kubModel*>(object), 0);
}

// ---- Bones --------------------------------------------------------------------------------------------------------

void CQenPlyr::MoveVertices(kubBone* bone)
{
    if (!bone || !bone->model || bone->influenceCount == 0) return;
    kubModel& model = *bone->model;
    if (!model.vertices || !bone->influencePositions || !bone->influenceVertices) return;

    _D3DMATRIX modelWorld, modelInverse;
    GetWorldTransform(modelWorld, &model);
    InvertMatrix(modelInverse, modelWorld);
    // Influence i from the bone's space into the model's, through the bone's current pose.
    auto place = [&](uint32_t i, const _D3DMATRIX& toModel) {
        const uint32_t vertex = bone->influenceVertices[i];
        if (vertex < model.vertexCount) TransformCoord(model.vertices[vertex], bone->influencePositions[i], toModel);
    };
    auto boneToModel = [&]() {
        _D3DMATRIX world, out;
        GetWorldTransform(world, bone);
        MultiplyMatrix(out, world, modelInverse);
        return out;
    };

    if (bone->falloff == 0.0f) {
        const _D3DMATRIX rigid = boneToModel();
        for (uint32_t i = 0; i < bone->influenceCount; ++i)
            place(i, rigid);
        return;
    }

    // Each vertex follows the bone's turn by a share that grows with its distance along the bone.
    const _D3DVECTOR turned = bone->rotation;
    const _D3DVECTOR position = bone->position, scale = bone->scale;
    const float e = std::pow(1.5f, -bone->falloff);
    for (uint32_t i = 0; i < bone->influenceCount; ++i) {
        float r = std::fabs(bone->influencePositions[i].z / bone->size.z);
        if (!(r <= 1.0f)) r = 1.0f; // also a zero-length bone
        float k = std::pow(r, 1.0f - e) * 1.2f;
        if (!(k < 1.0f)) k = 1.0f; // also a NaN falloff
        _D3DVECTOR rotation;
        SubtractVector(rotation, turned, bone->restRotation);
        ScaleVector(rotation, k);
        AddVector(rotation, bone->restRotation);
        bone->ComputeTransform(position, rotation, scale);
        place(i, boneToModel());
    }
    bone->ComputeTransform(position, turned, scale);
}

// ---- Aiming -------------------------------------------------------------------------------------------------------

void CQenPlyr::AdjustTarget(kubObject* object)
{
    if (!object) return;
    kubObject* target = object->targetIndex == -1 ? nullptr : objects.FindByIndex(object->targetIndex);
    _D3DMATRIX targetWorld = IDENTITYMATRIX;
    if (target) GetWorldTransform(targetWorld, target);
    const _D3DVECTOR targetPosition{targetWorld._41, targetWorld._42, targetWorld._43};

    if (object->kind == KUB_LIGHT) {
        if (!target) return;
        // Keep what lies above the light's own matrix: W = local x P.
        _D3DMATRIX world, localInverse, above, aboveInverse;
        GetWorldTransform(world, object);
        InvertMatrix(localInverse, object->localMatrix);
        MultiplyMatrix(above, localInverse, world);
        if (!AimAt(world, targetPosition)) return;
        InvertMatrix(aboveInverse, above);
        MultiplyMatrix(object->localMatrix, world, aboveInverse);
    } else if (object->kind == KUB_CAMERA) {
        GetWorldTransform(camera.cameraMatrix, object);
        camera.cameraPosition = {camera.cameraMatrix._41, camera.cameraMatrix._42, camera.cameraMatrix._43};
        if (target) AimAt(camera.cameraMatrix, targetPosition);
        InvertMatrix(camera.viewMatrix, camera.cameraMatrix);
        SetViewMatrix(camera.viewMatrix);
        Fire_OnCameraMove(camera.cameraPosition.x, camera.cameraPosition.y, camera.cameraPosition.z,
                          camera.cameraRotation.x, camera.cameraRotation.y, camera.cameraRotation.z);
    }
}

// ---- Stopping -----------------------------------------------------------------------------------------------------

void CQenPlyr::Stop()
{
    // Bones give their vertices back; their models get normals for the restored shape.
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (!o || o->kind != KUB_BONE) continue;
        kubBone& bone = *static_cast<kubBone*>(o);
        if (!bone.model || !bone.model->vertices || !bone.influenceOriginal || !bone.influenceVertices) continue;
        for (uint32_t i = 0; i < bone.influenceCount; ++i)
            if (bone.influenceVertices[i] < bone.model->vertexCount)
                bone.model->vertices[bone.influenceVertices[i]] = bone.influenceOriginal[i];
    }
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (!o) continue;
        if (o->kind == KUB_MODEL && static_cast<kubModel*>(o)->boneCount) {
            kubModel& model = *static_cast<kubModel*>(o);
            BoneNormals(model);
            model.verticesChanged = 1;
            ReleaseMeshBuffers(renderer, model);
        } else if (o->kind == KUB_PARTICLE) {
            static_cast<kubParticle*>(o)->particle.playedRoutes = 0;
            static_cast<kubParticle*>(o)->particle.frameCounter = 0;
        }
    }
    playlist.Clear();
}
