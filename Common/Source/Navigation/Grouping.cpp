// Group membership of whole scene files, and grouping by hand: a click in grouping mode adds a piece to the
// selection's group or takes it out, and a rectangle dragged in the plan view gathers the pieces inside it.
//
// Sections: which pieces may join | grouping by click and by rectangle | membership of files

#include "QenPlyr.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "KubMath.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

namespace
{

// ---- Which pieces may join ----------------------------------------------------------------------------------------

bool NameStarts(const kubModel& model, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return length <= sizeof model.name && std::strncmp(model.name, prefix, length) == 0;
}

// Furniture groups only with furniture, pillars and beams only with each other; anything else takes any piece.
bool FamilyAccepts(const kubModel& selected, const kubModel& candidate)
{
    if (NameStarts(selected, "furn_")) return NameStarts(candidate, "furn_");
    if (NameStarts(selected, "pillar") || NameStarts(selected, "beam"))
        return NameStarts(candidate, "pillar") || NameStarts(candidate, "beam");
    return true;
}

// A piece the selection may gather: unlocked, not below the selection, a pickable model or clone of its family.
bool MayJoin(const CQenPlyr& p, const kubObject& selected, const kubObject& candidate)
{
    const kubModel* model = CQenPlyr::ModelOf(&candidate);
    const kubModel* selectedModel = CQenPlyr::ModelOf(&selected);
    return !candidate.locked && !p.objects.IsChild(&selected, &candidate) && model && model->pickable &&
           selectedModel && FamilyAccepts(*selectedModel, *model);
}

// A new empty group record; its index.
int32_t NewGroup(CQenPlyr& p)
{
    p.records.groups.emplace_back();
    return static_cast<int32_t>(p.records.groups.size() - 1);
}

// The selection's group, made for the selection's file when it has none.
int32_t SelectionGroup(CQenPlyr& p, kubObject& selected)
{
    if (selected.groupId != -1) return selected.groupId;
    const int32_t group = NewGroup(p);
    p.ApplyGroup(&selected, group);
    return group;
}

// All eight corners of the object's box fall inside the window rectangle, edges included.
bool InsideOnScreen(CQenPlyr& p, kubObject& o, const _D3DMATRIX& world, const tagRECT& r)
{
    p.renderer->setWorld(&world._11);
    const _D3DVECTOR& lo = o.boxMin;
    const _D3DVECTOR& hi = o.boxMax;
    for (int i = 0; i < 8; ++i) {
        float x = i & 1 ? hi.x : lo.x, y = i & 2 ? hi.y : lo.y, z = i & 4 ? hi.z : lo.z;
        p.renderer->project(&x, &y, &z);
        if (!(x >= float(r.left) && x <= float(r.right) && y >= float(r.top) && y <= float(r.bottom))) return false;
    }
    return true;
}

} // namespace

// ---- Grouping by click and by rectangle ---------------------------------------------------------------------------

void CQenPlyr::ProcessGrouping()
{
    kubObject* s = edit.selected;
    if (!s) return;
    kubObject* picked = GetPickableObject();
    if (!picked || !MayJoin(*this, *s, *picked)) return;
    int32_t group = s->groupId;
    if (group == -1) {
        if (picked == s) return;
        group = SelectionGroup(*this, *s);
        ApplyGroups(picked, group);
    } else if (picked->groupId == group) {
        ApplyGroup(picked, -1);
    } else {
        ApplyGroups(picked, group);
    }
    UpdateCollision(group);
    operations.pushoperation();
    draw.redrawRequest = 1;
}

void CQenPlyr::RubberBandSelect()
{
    kubObject* s = edit.selected;
    if (!s || !ModelOf(s) || !renderer) return;
    const tagRECT band{std::min(input.pressX, input.lastX), std::min(input.pressY, input.lastY),
                       std::max(input.pressX, input.lastX), std::max(input.pressY, input.lastY)};

    // A file joins once per run of its objects in the table.
    std::vector<kubObject*> listed;
    {
        const auto held = HoldWorldMatrices();
        for (const auto& slot : objects.objects) {
            kubObject* o = slot.get();
            if (!o || o->deleted || !(Magnitude(o->scale) >= 0.001f) || o == s || !MayJoin(*this, *s, *o)) continue;
            _D3DMATRIX world;
            GetWorldTransform(world, o);
            if (IsScaleToZero(world) || !InsideOnScreen(*this, *o, world, band)) continue;
            if (listed.empty() || listed.back()->fileIndex != o->fileIndex) listed.push_back(o);
        }
    }
    const _D3DMATRIX identity = IDENTITYMATRIX;
    renderer->setWorld(&identity._11);

    const bool hadGroup = s->groupId != -1;
    const int32_t group = SelectionGroup(*this, *s);
    // Members from other files leave the group: the rectangle toggles them. The rest join.
    std::vector<kubObject*> joining;
    for (kubObject* o : listed) {
        if (hadGroup && o->fileIndex != s->fileIndex && o->groupId == group)
            ApplyGroup(o, -1);
        else
            joining.push_back(o);
    }
    for (kubObject* o : joining)
        ApplyGroups(o, group);
    UpdateCollision(group);
}

// ---- Membership of files ------------------------------------------------------------------------------------------

// Every pickable model of the object's file joins the group; the undo step stays open.
void CQenPlyr::ApplyGroup(kubObject* object, int32_t group)
{
    if (!object || object->fileIndex < 0 || static_cast<size_t>(object->fileIndex) >= scene.files.size()) return;
    const KUBDATA& file = scene.files[static_cast<size_t>(object->fileIndex)];
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = file.firstObject; slot >= 0 && slot < end && slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[static_cast<size_t>(slot)].get();
        kubModel* model = o && !o->deleted ? ModelOf(o) : nullptr;
        if (!model || !model->pickable || model->groupId == group) continue;
        operations.addGroupCommand(model, model->groupId, group);
        model->groupId = group;
    }
}

// Every file with a member of the object's group moves to the new group.
void CQenPlyr::ApplyGroups(kubObject* object, int32_t group)
{
    if (!object || object->groupId == group) return;
    const int32_t old = object->groupId;
    if (old == -1) {
        ApplyGroup(object, group);
        return;
    }
    for (const auto& slot : objects.objects)
        if (slot && !slot->deleted && slot->groupId == old) ApplyGroup(slot.get(), group);
}
