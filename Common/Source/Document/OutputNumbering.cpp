// Dense numbers for the texts the player writes: the loaded files still alive, the groups and sequences of two or
// more live members numbered 0, 1, 2 ... in index order, the Orv ids numbered by their runs among the live files,
// and the camera snapshot the documents carry.
//
// Sections: deleted files | member counts | output numbers | the camera snapshot

#include "QenPlyr.h"

#include <cstring>
#include <string_view>

#include "KubMath.h"
#include "SceneObject.h"

namespace
{

std::string_view NameOf(const char (&name)[16])
{
    return std::string_view(name, strnlen(name, sizeof name));
}

bool Contains(const char (&name)[16], std::string_view piece)
{
    return NameOf(name).find(piece) != std::string_view::npos;
}

void AddMember(std::vector<GRPDATA>& table, int32_t id)
{
    if (id >= 0 && static_cast<size_t>(id) < table.size()) ++table[static_cast<size_t>(id)].count;
}

// Which parts of a model add to their sequences: every one, the first of a beam, the first with and the first
// without a "b" in its name of a pillar.
void CountSequenceParts(const kubModel& model, std::vector<GRPDATA>& sequences)
{
    const bool pillar = Contains(model.name, "pillar");
    const bool beam = !pillar && Contains(model.name, "beam");
    bool firstSeen = false, withBSeen = false, withoutBSeen = false;
    for (uint32_t i = 0; i < model.attributeCount; ++i) {
        const kubAttribute& part = model.attributes[i];
        if (part.sequence == -1) continue;
        if (pillar) {
            bool& seen = Contains(part.name, "b") ? withBSeen : withoutBSeen;
            if (seen) continue;
            seen = true;
        } else if (beam) {
            if (firstSeen) continue;
            firstSeen = true;
        }
        AddMember(sequences, part.sequence);
    }
}

// Each entry's output number from the counts: its place among the entries of two or more members, else -1.
void Number(const std::vector<GRPDATA>& table, std::vector<int32_t>& numbers)
{
    numbers.assign(table.size(), -1);
    int32_t next = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].count >= 2) numbers[i] = next++;
}

int32_t OutputNumber(const std::vector<GRPDATA>& table, const std::vector<int32_t>& numbers, int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= table.size()) return -1;
    const size_t at = static_cast<size_t>(id);
    if (table[at].count < 2) return -1;
    if (numbers.size() == table.size()) return numbers[at];
    // Entries appended since the last recount: count afresh.
    int32_t before = 0;
    for (size_t i = 0; i < at; ++i)
        before += table[i].count >= 2;
    return before;
}

} // namespace

// ---- Deleted files ----

void CQenPlyr::ResetKubDeleted()
{
    for (KUBDATA& file : scene.files)
        file.deleted = 1;
    for (const auto& slot : objects.objects) {
        const kubObject* object = slot.get();
        if (!object || object->kind != KUB_MODEL || object->deleted) continue;
        if (object->fileIndex >= 0 && static_cast<size_t>(object->fileIndex) < scene.files.size())
            scene.files[static_cast<size_t>(object->fileIndex)].deleted = 0;
    }
}

// ---- Member counts ----

void CQenPlyr::ResetGroup()
{
    for (GRPDATA& group : records.groups)
        group.count = 0;
    for (const auto& slot : objects.objects)
        if (slot && !slot->deleted && slot->groupId != -1) AddMember(records.groups, slot->groupId);
    Number(records.groups, records.groupNumbers);
}

void CQenPlyr::ResetSequence()
{
    for (GRPDATA& sequence : records.sequences)
        sequence.count = 0;
    for (const auto& slot : objects.objects)
        if (slot && slot->kind == KUB_MODEL && !slot->deleted)
            CountSequenceParts(*static_cast<const kubModel*>(slot.get()), records.sequences);
    Number(records.sequences, records.sequenceNumbers);
}

// ---- Output numbers ----

int32_t CQenPlyr::GetUndeletedGroup(int32_t id) const
{
    return OutputNumber(records.groups, records.groupNumbers, id);
}

int32_t CQenPlyr::GetUndeletedSequence(int32_t id) const
{
    return OutputNumber(records.sequences, records.sequenceNumbers, id);
}

int32_t CQenPlyr::GetUndeletedOrvId(int32_t id) const
{
    if (id == -1) return -1;
    int32_t runs = 0, previous = -1;
    for (const KUBDATA& file : scene.files) {
        if (file.deleted || file.orvId == -1) continue;
        if (file.orvId != previous) {
            ++runs;
            previous = file.orvId;
        }
        if (file.orvId == id) break;
    }
    return runs - 1;
}

// ---- The camera snapshot ----

CameraData CQenPlyr::GetCameraData() const
{
    CameraData snapshot;
    const bool walkViewKept = view.viewMode == 2 || (camera.cameraMode && camera.topView);
    const _D3DMATRIX& matrix = walkViewKept ? camera.savedCameraMatrix : camera.cameraMatrix;
    _D3DVECTOR scale;
    ResolveMatrix(snapshot.position, snapshot.rotation, scale, matrix);
    if (view.viewMode != 2 && nav.walkthroughmode == 5) {
        snapshot.orbit = 1;
        snapshot.orbitDistance = view.orbitDistance;
    }
    snapshot.position.z = -snapshot.position.z;
    return snapshot;
}
