// Variations: one JSON text from the page switches furniture to another variant (materials, textures, animations,
// scale or size, remapping and metadata) through the linked setters, as one undo step.

#include "QenPlyr.h"

#include <cstdint>
#include <string>

#include "KubJson.h"
#include "MaterialParts.h"

namespace
{

// A variation names a handful of parts; these bound the work one text from a page can ask for.
constexpr size_t kMostVariationEntries = 4096;
constexpr size_t kMostVariationItems = 256;

// Reads the key as a number converted to an integer; false when missing or not a number.
bool GetPageInt(const kubjson::Value& object, const char* key, int32_t& out)
{
    double number = 0;
    if (!kubjson::GetNumber(object, key, number)) return false;
    out = PageInt(number);
    return true;
}

// Three floats from the first three items of the key's array; false when it has fewer or one is not a number.
bool GetTriple(const kubjson::Value& entry, const char* key, float out[3])
{
    const kubjson::Array* items = kubjson::FindArray(entry, key);
    if (!items || items->size() < 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!kubjson::AsFloat((*items)[i], out[i])) return false;
    return true;
}

// The objects of the key's array, at most kMostVariationItems of them; items of another type are skipped.
template <class Visit> void ForItems(const kubjson::Value& entry, const char* key, Visit visit)
{
    const kubjson::Array* items = kubjson::FindArray(entry, key);
    if (!items) return;
    for (size_t i = 0; i < items->size() && i < kMostVariationItems; ++i)
        visit((*items)[i]);
}

// The entry's object: the slot "obj" names (none outside the table), else the selection. False to skip the entry.
bool EntryObject(CQenPlyr& p, const kubjson::Value& entry, kubObject*& object)
{
    int32_t slot = -1;
    if (GetPageInt(entry, "obj", slot)) {
        object = slot < 0 ? nullptr : p.objects.FindByIndex(slot);
        return true;
    }
    object = p.edit.selected;
    return object != nullptr;
}

void ApplyParts(CQenPlyr& p, kubObject* object, const kubjson::Value& entry, const std::string& part)
{
    ForItems(entry, "mat", [&](const kubjson::Value& item) {
        int32_t kind = 0, value = 0;
        if (GetPageInt(item, "ind", kind) && GetPageInt(item, "val", value))
            p.SetMaterials(object, part.c_str(), kind, value);
    });
    ForItems(entry, "map", [&](const kubjson::Value& item) {
        int32_t kind = 0;
        std::string image, package;
        bool absolute = false;
        if (!GetPageInt(item, "ind", kind) || !kubjson::GetString(item, "img", image)) return;
        kubjson::GetString(item, "yom", package);
        kubjson::GetBool(item, "abs", absolute);
        p.SetMaps(object, part.c_str(), kind, image.c_str(), package.c_str(), absolute);
    });
}

void ApplyToObject(CQenPlyr& p, kubObject* object, const kubjson::Value& entry, const std::string& part)
{
    ForItems(entry, "ani", [&](const kubjson::Value& item) {
        double n = 0;
        if (kubjson::AsNumber(item, n)) p.PlayAnimations(object, PageInt(n));
    });
    float v[3];
    bool resized = false;
    if (GetTriple(entry, "scl", v)) {
        p.SetScales(object, v[0], v[1], v[2]);
        resized = true;
    } else if (GetTriple(entry, "siz", v)) {
        p.SetSizes(object, v[0], v[1], v[2]);
        resized = true;
    }
    if (resized && object->parentIndex != -1) p.RecalcBoundingBox(object->fileIndex);
    bool remap = false;
    if (kubjson::GetBool(entry, "rem", remap) && remap && !part.empty()) p.SetRemaps(object, part.c_str());
    std::string meta;
    if (kubjson::GetString(entry, "meta", meta) && !meta.empty()) p.SetMetaData(object, meta);
}

void ApplyEntry(CQenPlyr& p, const kubjson::Value& entry)
{
    if (!kubjson::AsObject(entry)) return;
    kubObject* object = nullptr;
    if (!EntryObject(p, entry, object)) return;
    std::string part;
    kubjson::GetString(entry, "atr", part);
    if (!part.empty()) ApplyParts(p, object, entry, part);
    if (object) ApplyToObject(p, object, entry, part);
    std::string partMeta;
    if (!part.empty() && kubjson::GetString(entry, "ameta", partMeta) && !partMeta.empty())
        p.SetAMetaData(object, part.c_str(), partMeta);
}

} // namespace

void CQenPlyr::ApplyVariation(const char* text)
{
    kubjson::Value root;
    if (!kubjson::Parse(text, root)) return;
    const kubjson::Array* entries = kubjson::AsArray(root);
    if (!entries) return;
    for (size_t i = 0; i < entries->size() && i < kMostVariationEntries; ++i)
        ApplyEntry(*this, (*entries)[i]);
    CloseEditStep();
    draw.redrawRequest = 1;
}
