// The lock and collision flags for the page, and collision switched per scene file and per group: every model of
// a file collides or not as a whole.

#include "QenPlyr.h"

#include <cstring>
#include <string>
#include <vector>

#include "SceneObject.h"

namespace
{

// The loaded files (other than skip; -1 none) that hold an object of group, deleted ones counted only with
// withDeleted, as flags by file index.
std::vector<bool> FilesOfGroup(const CQenPlyr& p, int32_t group, int32_t skip, bool withDeleted)
{
    std::vector<bool> files(p.scene.files.size(), false);
    for (const auto& slot : p.objects.objects) {
        const kubObject* o = slot.get();
        if (!o || (o->deleted && !withDeleted) || o->groupId != group || o->fileIndex == skip) continue;
        if (o->fileIndex >= 0 && static_cast<size_t>(o->fileIndex) < files.size())
            files[static_cast<size_t>(o->fileIndex)] = true;
    }
    return files;
}

void UpdateFiles(CQenPlyr& p, const std::vector<bool>& files, uint8_t flag)
{
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i]) p.UpdateFileCollision(static_cast<int32_t>(i), flag);
}

} // namespace

void CQenPlyr::GetObjectLock(unsigned char* flag)
{
    *flag = edit.selected ? static_cast<unsigned char>(edit.selected->locked) : 0;
}

void CQenPlyr::GetObjectCollision(unsigned char* flag)
{
    // A clone answers its own flag, though the switches set its model's.
    *flag = edit.selected ? static_cast<unsigned char>(edit.selected->collision) : 0;
}

void CQenPlyr::SetObjectCollision(unsigned char flag)
{
    const kubObject* s = edit.selected;
    if (!s) return;
    UpdateFileCollision(s->fileIndex, flag);
    if ((overlay.extraui & 8) && s->groupId != -1)
        UpdateFiles(*this, FilesOfGroup(*this, s->groupId, s->fileIndex, false), flag);
}

void CQenPlyr::UpdateFileCollision(int32_t fileIndex, uint8_t flag)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= scene.files.size()) return;
    const KUBDATA& file = scene.files[static_cast<size_t>(fileIndex)];
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = file.firstObject; slot >= 0 && slot < end && slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[static_cast<size_t>(slot)].get();
        kubModel* model = o && !o->deleted ? ModelOf(o) : nullptr;
        if (model && (o->parentIndex == -1 || model->pickable)) model->collision = flag;
    }
}

void CQenPlyr::UpdateCollision(int32_t group)
{
    if (group == -1) return;
    bool anyCollides = false;
    for (const auto& slot : objects.objects) {
        const kubObject* o = slot.get();
        if (!o || o->kind != KUB_MODEL || o->deleted || o->groupId != group || !o->collision) continue;
        if (o->parentIndex == -1 || static_cast<const kubModel*>(o)->pickable) {
            anyCollides = true;
            break;
        }
    }
    if (!anyCollides) return;
    kubObject* s = edit.selected;
    const uint32_t before = s ? s->collision : 1;
    UpdateFiles(*this, FilesOfGroup(*this, group, -1, true), 1);
    const kubModel* model = ModelOf(s);
    if (s && s->collision != before && model)
        Fire_OnClick(std::string(model->name, strnlen(model->name, sizeof model->name)).c_str());
}
