// The page's setters of what the documents will say: texture file paths renamed, material parts put into a new
// sequence or taken out of theirs, and the metadata of loaded files from a group list. Each reads a JSON array;
// a text that does not parse changes nothing, and an element of the wrong form, or naming no object, is passed
// over.
//
// Sections: file paths | sequences | group data

#include "QenPlyr.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "KubJson.h"
#include "SceneObject.h"

namespace
{

// The elements of a JSON array text; null when it does not parse or is no array.
const kubjson::Array* ParseArray(const char* text, kubjson::Value& holder)
{
    if (!text || !kubjson::Parse(text, holder)) return nullptr;
    return kubjson::AsArray(holder);
}

std::string_view NameOf(const char (&name)[16])
{
    return std::string_view(name, strnlen(name, sizeof name));
}

} // namespace

// ---- File paths ----

void CQenPlyr::UpdateFilePath(const char* text)
{
    kubjson::Value list;
    const kubjson::Array* entries = ParseArray(text, list);
    if (!entries) return;
    for (const kubjson::Value& entry : *entries) {
        std::string from, to;
        kubjson::GetString(entry, "from", from);
        kubjson::GetString(entry, "to", to);
        for (Texture* texture = textures.textures; texture; texture = texture->next) {
            // Control-panel pictures and the built-in images have no name a document prints.
            if (texture->panelImage || texture->builtinId != 0 || texture->title != from) continue;
            if (sceneDraw.backdropFile == texture->title) sceneDraw.backdropFile = to;
            texture->title = to;
            break;
        }
    }
}

// ---- Sequences ----

void CQenPlyr::SetSequence(kubObject* object, const char* partName, uint32_t sequence)
{
    if (!object || object->kind != KUB_MODEL || !partName) return;
    kubModel& model = *static_cast<kubModel*>(object);
    for (uint32_t i = 0; i < model.attributeCount; ++i)
        if (NameOf(model.attributes[i].name) == partName) {
            model.attributes[i].sequence = static_cast<int32_t>(sequence);
            return;
        }
}

namespace
{

struct SequenceEntry {
    int32_t index = -1; // an object number, or -1 for every object of the first loaded file
    std::string name;   // a material part name
};

// The entries of the text; one without a numeric index is passed over.
std::vector<SequenceEntry> SequenceEntries(const kubjson::Array& elements)
{
    std::vector<SequenceEntry> entries;
    for (const kubjson::Value& element : elements) {
        SequenceEntry entry;
        if (!kubjson::GetInt(element, "index", entry.index)) continue;
        kubjson::GetString(element, "name", entry.name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

kubModel* LiveModel(const kubObjectManager& table, int32_t slot)
{
    kubObject* object = table.FindByIndex(slot);
    if (!object || object->kind != KUB_MODEL || object->deleted) return nullptr;
    return static_cast<kubModel*>(object);
}

bool PillarOrBeam(const kubModel& model)
{
    const std::string_view name = NameOf(model.name);
    return name.find("pillar") != std::string_view::npos || name.find("beam") != std::string_view::npos;
}

// How many members the entries make: consecutive entries for parts of one pillar or beam count once.
int32_t CountMembers(const kubObjectManager& table, const std::vector<SequenceEntry>& entries)
{
    int32_t count = 0, remembered = -1;
    for (const SequenceEntry& entry : entries) {
        if (entry.index == -1) {
            ++count;
            remembered = -1;
            continue;
        }
        const kubModel* model = LiveModel(table, entry.index);
        if (!model) continue;
        if (!(PillarOrBeam(*model) && remembered == entry.index)) ++count;
        remembered = entry.index;
    }
    return count;
}

} // namespace

void CQenPlyr::ScriptSetSequence(const char* text)
{
    if (scene.files.empty()) return;
    kubjson::Value list;
    const kubjson::Array* elements = ParseArray(text, list);
    if (!elements) return;
    const std::vector<SequenceEntry> entries = SequenceEntries(*elements);
    const int32_t count = CountMembers(objects, entries);
    if (count == 0) return;
    int32_t sequence = -1;
    if (count >= 2) {
        sequence = static_cast<int32_t>(records.sequences.size());
        records.sequences.emplace_back();
    }
    const KUBDATA& first = scene.files[0];
    for (const SequenceEntry& entry : entries) {
        int64_t from = entry.index, end = int64_t(entry.index) + 1;
        if (entry.index == -1) {
            from = std::max<int64_t>(first.firstObject, 0);
            end = std::min<int64_t>(int64_t(first.firstObject) + first.objectCount, objects.Size());
        }
        for (int64_t slot = from; slot < end; ++slot)
            if (kubModel* model = LiveModel(objects, static_cast<int32_t>(slot)))
                SetSequence(model, entry.name.c_str(), static_cast<uint32_t>(sequence));
    }
}

// ---- Group data ----

void CQenPlyr::SetGrpData(const char* text)
{
    kubjson::Value list;
    const kubjson::Array* elements = ParseArray(text, list);
    if (!elements) return;
    for (const kubjson::Value& element : *elements) {
        int32_t index;
        if (!kubjson::GetInt(element, "index", index)) continue;
        std::string meta;
        kubjson::GetString(element, "meta", meta);
        if (kubObject* object = objects.FindByIndex(index)) SetMetaData(object, meta);
    }
}
