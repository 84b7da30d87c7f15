// Objects by the file and index that documents name them with: one pass over the slots the table filled since the
// last lookup.

#include "Document/RecordObjectIndex.h"

#include <algorithm>

#include "ObjectManager.h"
#include "SceneObject.h"

namespace
{

uint64_t Key(int32_t fileIndex, int32_t indexInFile)
{
    return (uint64_t(uint32_t(fileIndex)) << 32) | uint32_t(indexInFile);
}

const std::vector<int32_t> kNoSlots;

} // namespace

void RecordObjectIndex::CatchUp(const kubObjectManager& table)
{
    const uint32_t end = std::min<uint32_t>(table.nextSlot, table.Size());
    if (end < indexed) {
        slots.clear();
        models.clear();
        indexed = 0;
    }
    for (; indexed < end; ++indexed) {
        const kubObject* object = table.objects[indexed].get();
        if (!object) continue;
        slots.emplace(Key(object->fileIndex, object->indexInFile), static_cast<int32_t>(indexed));
        if (object->kind == KUB_MODEL) models[object->fileIndex].push_back(static_cast<int32_t>(indexed));
    }
}

kubObject* RecordObjectIndex::Find(const kubObjectManager& table, int32_t fileIndex, int32_t indexInFile)
{
    if (fileIndex == -1 || indexInFile == -1) return nullptr;
    CatchUp(table);
    const auto found = slots.find(Key(fileIndex, indexInFile));
    if (found == slots.end()) return nullptr;
    kubObject* object = table.FindByIndex(found->second);
    // A slot refilled after a clear that this index did not see is not taken for the object it held.
    if (!object || object->fileIndex != fileIndex || object->indexInFile != indexInFile) return nullptr;
    return object;
}

const std::vector<int32_t>& RecordObjectIndex::ModelSlots(const kubObjectManager& table, int32_t fileIndex)
{
    CatchUp(table);
    const auto found = models.find(fileIndex);
    return found == models.end() ? kNoSlots : found->second;
}
