// What the builders of scene objects from a scene file's records share: placing an object in its slot, turning
// file-relative object indexes into slot numbers and reading the fixed text fields of the records.
#pragma once

#include "Kub.h"
#include "ObjectManager.h"
#include "QenPlyr.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Makes slot the table's next slot, so that the next factory call fills it. False when the slot lies outside the
// table, is taken, or lies below the next slot (objects made there already would be overwritten).
bool ClaimSlot(kubObjectManager& table, uint64_t slot);

// The slot of object index of the file whose objects start at base; -1 for an index that names no object of the
// file (-1 itself, any other negative value, or one beyond its objectCount objects).
int32_t FileSlot(uint32_t base, int64_t index, std::size_t objectCount);

// The model in slot, or null when the slot is empty, out of range or holds another kind.
kubModel* ModelInSlot(const kubObjectManager& table, int32_t slot);

// A fixed text field of size bytes up to its terminator (the whole field when it has none).
std::string RecordText(const char* field, std::size_t size);

// A float of a double; a double beyond the float range gives the infinity of its sign.
float SaturatedFloat(double value);

// fileMatrix from the record's correction matrix and parentIndex from its parent; what every builder sets.
void SetLinkFields(kubObject& object, uint32_t base, uint32_t objectIndex, const CKub& kub);

// A new object of the factory's kind for record objectIndex in slot base + objectIndex, with the player's current
// file id; null (the slot left as it is) when the record or the slot is not there.
template <class T>
T* NewRecordObject(CQenPlyr& player, uint32_t base, uint32_t objectIndex, const CKub& kub,
                   T* (kubObjectManager::*factory)(int32_t, int32_t))
{
    if (objectIndex >= kub.objects.size() || !ClaimSlot(player.objects, uint64_t(base) + objectIndex)) return nullptr;
    return (player.objects.*factory)(player.scene.currentFileId, static_cast<int32_t>(objectIndex));
}
