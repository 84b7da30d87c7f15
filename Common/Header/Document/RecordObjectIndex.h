// The objects a document's records name by loaded file and index in that file, found without walking the object
// table once per record. The table only grows between scene clears (its factories fill slots from nextSlot on), so
// each slot is indexed once; a table emptied since (nextSlot below what was indexed) is indexed afresh.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class kubObject;
class kubObjectManager;

class RecordObjectIndex
{
public:
    // The first object in slot order with that file and index in file, as kubObjectManager::Find answers; null when
    // either is -1 or none matches.
    kubObject* Find(const kubObjectManager& table, int32_t fileIndex, int32_t indexInFile);
    // The slots of the file's models, in slot order.
    const std::vector<int32_t>& ModelSlots(const kubObjectManager& table, int32_t fileIndex);
    // Nothing indexed yet, as after a clear.
    bool Empty() const { return indexed == 0 && slots.empty() && models.empty(); }

private:
    void CatchUp(const kubObjectManager& table);

    std::unordered_map<uint64_t, int32_t> slots;               // (file, index in file) -> first slot
    std::unordered_map<int32_t, std::vector<int32_t>> models; // file -> its model slots
    uint32_t indexed = 0;                                      // slots below this one are in the maps
};
