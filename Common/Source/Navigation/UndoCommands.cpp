// The undo commands: how each merges, what it puts back, the manager's operations that record them, and the
// camera snapshot that a camera command restores.
//
// Sections: part references | merging | putting values back | recording | camera snapshots

#include "UndoCommands.h"

#include <cmath>
#include <memory>
#include <new>

#include "KubMath.h"
#include "MeshTopology.h"
#include "QenPlyr.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

// ---- Part references ----

kubAttribute* kubPartRef::Get() const
{
    if (!model || index < 0 || static_cast<uint32_t>(index) >= model->attributeCount || !model->attributes)
        return nullptr;
    return &model->attributes[static_cast<uint32_t>(index)];
}

namespace
{

kubPartRef PartIn(kubModel* model, const kubAttribute* part)
{
    if (!model || !model->attributes) return {};
    for (uint32_t i = 0; i < model->attributeCount; ++i)
        if (&model->attributes[i] == part) return {model, static_cast<int32_t>(i)};
    return {};
}

} // namespace

kubPartRef MakePartRef(const CQenPlyr& player, kubObject* object, kubAttribute* part)
{
    if (!part) return {};
    kubPartRef ref = PartIn(CQenPlyr::ModelOf(object), part);
    for (uint32_t slot = 0; !ref.model && slot < player.objects.Size(); ++slot) {
        kubObject* o = player.objects.objects[slot].get();
        if (o && o->kind == KUB_MODEL) ref = PartIn(static_cast<kubModel*>(o), part);
    }
    return ref;
}

kubCommandKey kubMaterialCommand::key() const
{
    // Part index and kind side by side; both are far below 2^31.
    return {type, object, (int64_t(attribute.index) << 32) | uint32_t(kind), {}};
}

kubCommandKey kubMapCommand::key() const
{
    return {type, object, int64_t(uint64_t(uint32_t(attribute.index)) << 32 | uint32_t(slot)), {}};
}

kubCommandKey kubMetadataCommand::key() const
{
    return {type, object, attribute.index, {}};
}

// ---- Merging: the same kind for the same thing takes over the newer after value ----

namespace
{

template <class T> T* Same(const ICommand& self, ICommand* newer)
{
    return newer && newer->type == self.type && newer->key() == self.key() ? static_cast<T*>(newer) : nullptr;
}

// The merge of every class but remapping: the newer command's after value replaces this one's.
template <class T> bool TakeAfter(T& self, ICommand* newer)
{
    T* n = Same<T>(self, newer);
    if (n) self.after = n->after;
    return n != nullptr;
}

} // namespace

bool kubAddRemoveCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubOffsetCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubSelObjCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubAnimationCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubAnimation2Command::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubMaterialCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubMapCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubMetadataCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubRemapCommand::overwrite(ICommand* newer)
{
    return Same<kubRemapCommand>(*this, newer) != nullptr; // the newer one only drops out
}

bool kubWallparamCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubGroupCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer);
}

bool kubCameraCommand::overwrite(ICommand* newer)
{
    return TakeAfter(*this, newer); // the wheel flag stays
}

// ---- Putting values back ----

namespace
{

void RebuildWallOf(CQenPlyr* p, const kubObject* object)
{
    if (object->wallParentIndex == -1) return;
    if (kubObject* wall = p->objects.FindByIndex(object->wallParentIndex)) p->RebuildWall(wall);
}

bool Differs(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return !IsEqualError(a, b);
}

float Byte(int32_t value, int shift)
{
    return static_cast<float>((static_cast<uint32_t>(value) >> shift) & 0xFF) / 255.0f;
}

void SetColour(float* rgb, int32_t value)
{
    rgb[0] = Byte(value, 16);
    rgb[1] = Byte(value, 8);
    rgb[2] = Byte(value, 0);
}

} // namespace

bool kubAddRemoveCommand::Apply(CQenPlyr* p, bool removed)
{
    object->deleted = removed ? 1 : 0;
    RebuildWallOf(p, object);
    return true;
}

bool kubOffsetCommand::updated() const
{
    return Differs(before, after);
}

bool kubOffsetCommand::ismoved() const
{
    return std::fabs(before.x - after.x) > 0.001f || std::fabs(before.y - after.y) > 0.001f ||
           std::fabs(before.z - after.z) > 0.001f;
}

bool kubOffsetCommand::Apply(CQenPlyr* p, const _D3DVECTOR& value)
{
    kubObject& o = *object;
    switch (part) {
    case 1:
        o.UpdateOffset(value, o.offsetRotation, o.offsetScale);
        break;
    case 2:
        o.UpdateOffset(o.offsetPosition, value, o.offsetScale);
        break;
    case 3:
        o.UpdateOffset(o.offsetPosition, o.offsetRotation, value);
        if (o.parentIndex != -1) p->RecalcBoundingBox(o.fileIndex);
        break;
    default:
        return false;
    }
    RebuildWallOf(p, object);
    return part == 3;
}

bool kubAnimationCommand::updated() const
{
    return Differs(before.position, after.position) || Differs(before.rotation, after.rotation) ||
           Differs(before.scale, after.scale);
}

bool kubAnimationCommand::Apply(const Pose& pose)
{
    object->ComputeTransform(pose.position, pose.rotation, pose.scale);
    return true;
}

bool kubAnimation2Command::Apply(CQenPlyr* p, const std::vector<int32_t>& played)
{
    if (file < 0 || static_cast<size_t>(file) >= p->scene.files.size()) return true;
    p->ResetPlayedAnimation(file);
    p->scene.files[static_cast<size_t>(file)].playedAnims = played;
    if (played.empty()) {
        p->RecalcBoundingBox(file);
        return true;
    }
    p->PlayPlayedAnimations(file);
    return true;
}

bool kubMaterialCommand::Apply(CQenPlyr* p, int32_t value)
{
    kubAttribute* part = attribute.Get();
    if (!part) return true;
    switch (kind) {
    case 0:
        SetColour(part->colour, value);
        break;
    case 1:
        SetColour(part->ambient, value);
        break;
    case 2:
        SetColour(part->specular, value);
        break;
    case 3:
        part->power = value >= 100 ? 0u : static_cast<uint32_t>(100 - int64_t(value));
        break;
    case 4:
        part->colour[3] = 1.0f - static_cast<float>(value) / 100.0f;
        break;
    case 5: {
        part->smoothingCos = std::cos(static_cast<float>(value) * 0.017453292f);
        DISPLAYLIST* list = part->displayList.get();
        if (list && list->corners && attribute.model->vertices) {
            SetNormal(attribute.model->vertices.get(), attribute.model->vertexCount, list->corners.get(),
                      list->cornerCount, part->smoothingCos, nullptr);
            if (p->renderer) p->renderer->deleteVBO(list, 2);
        }
        break;
    }
    case 6:
        part->reflectionType = static_cast<uint32_t>(value);
        part->mirror = value == 3 ? 1u : 0u;
        break;
    case 7:
        part->reflection = static_cast<float>(value) / 100.0f;
        break;
    case 8:
        part->passThrough = static_cast<uint16_t>(value);
        break;
    case 9:
        part->brightness = static_cast<float>(value) / 100.0f;
        break;
    default:
        break;
    }
    return true;
}

bool kubMapCommand::Apply(Texture* texture)
{
    if (attribute.index < 0) {
        // No part: the object's own image, which only a billboard has.
        if (slot == 0 && object->kind == KUB_BILLBOARD) static_cast<kubBillboard*>(object)->texture = texture;
        return true;
    }
    kubAttribute* part = attribute.Get();
    if (!part) return true;
    switch (slot) {
    case 0:
        part->textures[kubAttribute::TextureBase] = texture;
        break;
    case 1:
        part->textures[kubAttribute::TextureBump] = texture;
        break;
    case 3:
        part->textures[kubAttribute::TextureLightMap] = texture;
        break;
    case 5:
        part->textures[kubAttribute::TextureEnvironment] = texture;
        break;
    case 10:
        part->textures[kubAttribute::TextureSpecular] = texture;
        break;
    default:
        break;
    }
    return true;
}

bool kubMetadataCommand::Apply(CQenPlyr* p, const std::string& text)
{
    if (attribute.index >= 0) {
        if (kubAttribute* part = attribute.Get()) part->metadata = text;
    } else if (object->fileIndex >= 0 && static_cast<size_t>(object->fileIndex) < p->scene.files.size()) {
        p->scene.files[static_cast<size_t>(object->fileIndex)].metadata = text;
    }
    return true;
}

bool kubRemapCommand::Apply(CQenPlyr* p)
{
    p->RemapObject(object, name.c_str());
    return false;
}

bool kubWallparamCommand::Apply(CQenPlyr* p, const std::string& text)
{
    if (object->kind == KUB_MODEL) p->SetWallParameter(static_cast<kubModel*>(object), text.c_str());
    return true;
}

bool kubGroupCommand::Apply(int32_t group)
{
    object->groupId = group;
    return false;
}

bool kubCameraCommand::undo(CQenPlyr* p)
{
    p->UndoRedoCameraCommand(before);
    return false;
}

bool kubCameraCommand::redo(CQenPlyr* p)
{
    p->UndoRedoCameraCommand(after);
    return false;
}

// ---- Recording ----

bool kubOperationManager::Recording(bool needsExtraBit) const
{
    return enabled && (!needsExtraBit || (player && (player->overlay.extraui & 64)));
}

void kubOperationManager::addAddRemoveCommand(kubObject* object, bool removedBefore, bool removedAfter)
{
    if (Recording(false)) addcommand(new kubAddRemoveCommand(object, removedBefore, removedAfter));
}

void kubOperationManager::addOffsetCommand(kubObject* object, int32_t part, const _D3DVECTOR& before,
                                           const _D3DVECTOR& after)
{
    if (Recording(false)) addcommand(new kubOffsetCommand(object, part, before, after));
}

void kubOperationManager::addSelObjCommand(kubObject** slot, kubObject* before, kubObject* after)
{
    if (Recording(false)) addcommand(new kubSelObjCommand(slot, before, after));
}

void kubOperationManager::addAnimationCommand(kubObject* object, const _D3DVECTOR& positionBefore,
                                              const _D3DVECTOR& rotationBefore, const _D3DVECTOR& scaleBefore,
                                              const _D3DVECTOR& positionAfter, const _D3DVECTOR& rotationAfter,
                                              const _D3DVECTOR& scaleAfter)
{
    if (Recording(false))
        addcommand(new kubAnimationCommand(object, {positionBefore, rotationBefore, scaleBefore},
                                           {positionAfter, rotationAfter, scaleAfter}));
}

void kubOperationManager::addAnimation2Command(int32_t fileIndex, const std::vector<int32_t>& before,
                                               const std::vector<int32_t>& after)
{
    if (Recording(true)) addcommand(new kubAnimation2Command(fileIndex, before, after));
}

void kubOperationManager::addMaterialCommand(kubObject* object, kubAttribute* part, int32_t kind, int32_t before,
                                             int32_t after)
{
    if (Recording(true))
        addcommand(new kubMaterialCommand(object, MakePartRef(*player, object, part), kind, before, after));
}

void kubOperationManager::addMapCommand(kubObject* object, kubAttribute* part, int32_t slot, Texture* before,
                                        Texture* after)
{
    if (Recording(true)) addcommand(new kubMapCommand(object, MakePartRef(*player, object, part), slot, before, after));
}

void kubOperationManager::addMetadataCommand(kubObject* object, kubAttribute* part, const std::string& before,
                                             const std::string& after)
{
    if (Recording(true)) addcommand(new kubMetadataCommand(object, MakePartRef(*player, object, part), before, after));
}

void kubOperationManager::addRemapCommand(kubObject* object, const std::string& partName)
{
    if (Recording(false)) addcommand(new kubRemapCommand(object, partName));
}

void kubOperationManager::addWallparamCommand(kubObject* wall, const std::string& before, const std::string& after)
{
    if (Recording(false)) addcommand(new kubWallparamCommand(wall, before, after));
}

void kubOperationManager::addGroupCommand(kubObject* object, int32_t before, int32_t after)
{
    if (Recording(false)) addcommand(new kubGroupCommand(object, before, after));
}

void kubOperationManager::addCameraCommand(const CameraData& before, const CameraData& after)
{
    if (Recording(false) && player && player->view.viewMode != 2)
        addcommand(new kubCameraCommand(before, after, false));
}

void kubOperationManager::addAndPushWheelCommand(const CameraData& before, const CameraData& after)
{
    if (!Recording(false) || !player || player->view.viewMode == 2) return;
    std::unique_ptr<kubCameraCommand> command(new (std::nothrow) kubCameraCommand(before, after, true));
    if (!command) return;
    if (!undoStack.empty() && !undoStack.back()->commands.empty()) {
        ICommand* last = undoStack.back()->commands.back();
        if (last->type == CommandCamera && static_cast<kubCameraCommand*>(last)->wheel) {
            last->overwrite(command.get());
            return;
        }
    }
    try {
        addcommand(command.release());
    } catch (const std::bad_alloc&) {
        return;
    }
    pushoperation();
}

// ---- Camera snapshots ----

bool operator!=(const CameraData& a, const CameraData& b)
{
    return !IsEqualError(a.position, b.position) || !IsEqualError(a.rotation, b.rotation) || a.orbit != b.orbit ||
           std::fabs(a.orbitDistance - b.orbitDistance) > 0.001f;
}

void CQenPlyr::UndoRedoCameraCommand(const CameraData& snapshot)
{
    _D3DMATRIX turn;
    D3DUtil_SetRotateXYZMatrix(turn, snapshot.rotation, 0.017453292f);
    const _D3DVECTOR position{snapshot.position.x, snapshot.position.y, -snapshot.position.z};
    if (snapshot.orbit) {
        view.orbitDistance = snapshot.orbitDistance;
        _D3DVECTOR ahead{0, 0, snapshot.orbitDistance};
        TransformNormal(ahead, turn);
        AddVector(view.orbitCenter, position, ahead);
    }
    turn._41 = position.x;
    turn._42 = position.y;
    turn._43 = position.z;
    if (!camera.cameraMode || !camera.topView) {
        camera.cameraMatrix = turn;
        camera.cameraPosition = position;
        camera.cameraRotation = snapshot.rotation;
        _D3DMATRIX viewMatrix;
        if (InvertMatrix(viewMatrix, turn)) SetViewMatrix(viewMatrix);
    } else {
        camera.savedCameraMatrix = turn;
    }
    CheckSegmentVisibility();
    Fire_OnCameraMove(camera.cameraPosition.x, camera.cameraPosition.y, camera.cameraPosition.z,
                      camera.cameraRotation.x, camera.cameraRotation.y, camera.cameraRotation.z);
}
