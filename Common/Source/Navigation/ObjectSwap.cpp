// Swapping furniture: the piece an add request loaded in its replace mode takes the place of the selection, which is
// deleted (with undo) together with its file, or with every file of its document entry ("delorv").

#include "QenPlyr.h"

#include <cstdint>
#include <cstring>

#include "MaterialParts.h"
#include "SceneObject.h"

namespace
{

constexpr int32_t kReplaceDocumentEntry = 2; // the replace mode that also deletes the rest of the selection's entry

bool Merging(const CQenPlyr& p)
{
    return p.load.addingWithPlacement || p.docs.orvMerge;
}

// The first model or clone of the file being loaded that stands on its own or may be picked; null when none.
kubObject* NewPiece(CQenPlyr& p)
{
    if (p.scene.currentFileId < 0 || size_t(p.scene.currentFileId) >= p.scene.files.size()) return nullptr;
    const KUBDATA& file = p.scene.files[size_t(p.scene.currentFileId)];
    for (int64_t slot = file.firstObject; slot < int64_t(file.firstObject) + file.objectCount; ++slot) {
        kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(slot));
        if (!IsModelOrClone(o)) continue;
        const kubModel* model = CQenPlyr::ModelOf(o);
        if (o->parentIndex == -1 || (model && model->pickable)) return o;
    }
    return nullptr;
}

// The merged files of the last document entry: their top-level furniture joins the pending group.
void GroupMergedFurniture(CQenPlyr& p)
{
    const int32_t group = p.placement.placementGroup;
    if (group == -1 || p.scene.files.empty()) return;
    const int32_t entry = p.scene.files.back().orvId;
    for (size_t f = p.scene.files.size(); f-- > 0 && p.scene.files[f].orvId == entry;) {
        const KUBDATA& file = p.scene.files[f];
        for (int64_t slot = file.firstObject; slot < int64_t(file.firstObject) + file.objectCount; ++slot) {
            kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(slot));
            const kubModel* model = CQenPlyr::ModelOf(o);
            if (!IsModelOrClone(o) || o->parentIndex != -1 || !model || !model->pickable) continue;
            if (std::strncmp(model->name, "furn_", 5) == 0) o->groupId = group;
        }
    }
}

} // namespace

void CQenPlyr::SwapObject()
{
    if (kubObject* s = edit.selected; s && s->fileIndex != -1) {
        const KUBDATA* file = LoadedFileOf(*this, s);
        const int32_t entry = file ? file->orvId : -1;
        const bool wholeEntry = placement.placementReplaceMode == kReplaceDocumentEntry && entry != -1;
        const int32_t ownFile = s->fileIndex;
        for (const auto& slot : objects.objects) {
            kubObject* o = slot.get();
            if (!o || o->deleted) continue;
            const KUBDATA* of = LoadedFileOf(*this, o);
            if (wholeEntry ? (of && of->orvId == entry) : o->fileIndex == ownFile) MarkDeleted(o);
        }
    }

    if (Merging(*this)) {
        GroupMergedFurniture(*this);
        return;
    }
    kubObject* piece = NewPiece(*this);
    if (piece) {
        piece->UpdateOffset(placement.placementPosition, placement.placementRotation, placement.placementScale);
        piece->wallParentIndex = placement.placementWall;
        piece->groupId = placement.placementGroup;
        CalcZeroFrame(piece);
    }
    operations.addSelObjCommand(&edit.selected, edit.selected, piece);
    edit.selected = piece;
    if (piece && piece->wallParentIndex != -1)
        if (kubObject* wall = objects.FindByIndex(piece->wallParentIndex)) RebuildWall(wall);
    placement.ResetPending();
}
