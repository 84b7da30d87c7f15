// The page's own texts on loaded files, objects and material parts: setting them with undo, finding objects by them
// and exchanging one text for another everywhere.

#include "QenPlyr.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "MaterialParts.h"

namespace
{

float Length(const _D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The object of a slot; null outside the table or for an empty slot.
kubObject* InSlot(const CQenPlyr& p, int32_t index)
{
    return index < 0 ? nullptr : p.objects.FindByIndex(index);
}

} // namespace

void CQenPlyr::SetMetaData(kubObject* object, const std::string& text)
{
    KUBDATA* file = LoadedFileOf(*this, object);
    if (!object) return;
    operations.addMetadataCommand(object, nullptr, file ? file->metadata : std::string(), text);
    if (file) file->metadata = text;
}

void CQenPlyr::SetAMetaData(kubObject* object, const char* partName, const std::string& text)
{
    if (!partName || !*partName) return;
    auto tryObject = [&](kubObject* o) {
        if (!o || o->deleted) return false;
        kubAttribute* part = FirstPartNamed(ModelOf(o), partName);
        if (!part) return false;
        operations.addMetadataCommand(o, part, part->metadata, text);
        part->metadata = text;
        return true;
    };
    if (object) {
        tryObject(object);
        return;
    }
    for (const auto& slot : objects.objects)
        if (tryObject(slot.get())) return;
}

void CQenPlyr::PreSetMetaData(const char* text)
{
    placement.pendingMetadata = text ? text : "";
}

void CQenPlyr::ScriptSetMetaData(const char* text)
{
    SetMetaData(edit.selected, text ? text : "");
    CloseEditStep();
}

void CQenPlyr::SetMetaDataByNo(int32_t index, const char* text)
{
    if (kubObject* object = InSlot(*this, index)) SetMetaData(object, text ? text : "");
    CloseEditStep();
}

void CQenPlyr::SetAttributeMetaData(int32_t index, const char* partName, const char* text)
{
    kubObject* object = index == -1 ? nullptr : InSlot(*this, index);
    if (index == -1 || object) SetAMetaData(object, partName, text ? text : "");
    CloseEditStep();
}

void CQenPlyr::GetAttributeMetaData(int32_t index, const char* partName, char** out)
{
    *out = nullptr;
    if (!partName || !*partName) return;
    auto answer = [&](const kubObject* o) {
        if (!o || o->deleted) return false;
        const kubAttribute* part = FirstPartNamed(const_cast<kubModel*>(ModelOf(o)), partName);
        if (!part) return false;
        if (!part->metadata.empty()) *out = NewTextCopy(part->metadata.c_str());
        return true;
    };
    if (index != -1) {
        answer(InSlot(*this, index));
        return;
    }
    for (const auto& slot : objects.objects)
        if (answer(slot.get())) return;
}

void CQenPlyr::GetObjectNoFromMetaData(const char* text, int32_t* index)
{
    *index = -1;
    if (!text || !*text) return;
    for (uint32_t i = 0; i < objects.Size(); ++i) {
        kubObject* o = objects.FindByIndex(static_cast<int32_t>(i));
        const kubModel* model = ModelOf(o);
        if (!o || o->deleted || Length(o->scale) < 0.001f || !model || !model->pickable || !model->visible) continue;
        const KUBDATA* file = LoadedFileOf(*this, o);
        if (o->metadata == text || (file && file->metadata == text)) {
            *index = static_cast<int32_t>(i);
            return;
        }
    }
}

void CQenPlyr::ExchangeMetaData(const char* oldText, const char* newText)
{
    if (!oldText) return;
    const std::string from = oldText;
    const std::string to = newText ? newText : "";
    auto exchange = [&](std::string& text) {
        if (text == from) text = to;
    };
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        kubModel* model = ModelOf(o);
        if (!o || o->deleted || Length(o->scale) < 0.001f || !model || !model->visible) continue;
        if (model->roomKind == RoomKindModel && !model->pickable) continue;
        exchange(o->metadata);
        if (KUBDATA* file = LoadedFileOf(*this, o)) exchange(file->metadata);
        for (uint32_t i = 0; i < model->attributeCount; ++i)
            exchange(model->attributes[i].metadata);
    }
}
