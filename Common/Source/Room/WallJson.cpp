// Writing the parts of a generated room back as the JSON objects of its room texts: walls, floors and ceilings,
// and the selected wall for the page. Lengths and heights go out in scene units as the models hold them; the
// writers only add keys, so a key the caller already set wins.
//
// Sections: values | wall parts | walls | floors and ceilings | the selected wall

#include "QenPlyr.h"

#include <cmath>
#include <cstring>
#include <new>

#include "KubJson.h"
#include "Room/TextureNames.h"
#include "Room/WallParts.h"
#include "SceneObject.h"

namespace
{

// ---- Values ----

// A model value as a JSON number; the JSON value refuses NaN and the infinities, which no room should hold.
kubjson::Value Number(double value)
{
    return kubjson::Value(std::isfinite(value) ? value : 0.0);
}

void Add(kubjson::Object& out, const char* key, kubjson::Value value)
{
    out.emplace(key, std::move(value));
}

// The texture reference of a slot; nothing for an empty slot.
void AddTexture(kubjson::Object& out, const char* key, const Texture* texture)
{
    if (texture) Add(out, key, kubjson::Value(TextureReference(*texture)));
}

std::string ModelName(const kubModel& model)
{
    return std::string(model.name, strnlen(model.name, sizeof model.name));
}

// The name the builder was given: the model's name without the "n" the builder put in front.
std::string BuilderName(const kubModel& model)
{
    const std::string name = ModelName(model);
    return name.empty() ? name : name.substr(1);
}

} // namespace

// ---- Wall parts ----

void CQenPlyr::WallAtrToJSON(const kubAttribute* part, float baseHeight, kubjson::Object& out) const
{
    const bool base = baseHeight > -0.5f;
    AddTexture(out, base ? "btex" : "tex", part->textures[Texture::Base]);
    AddTexture(out, base ? "bspc" : "spc", part->textures[Texture::Specular]);
    if (base) Add(out, "bheight", Number(baseHeight));
    if (!part->metadata.empty()) Add(out, base ? "bmeta" : "meta", kubjson::Value(part->metadata));
    const int32_t sequence = GetUndeletedSequence(part->sequence);
    if (sequence != -1) Add(out, base ? "bseq" : "seq", Number(sequence));
}

// ---- Walls ----

void CQenPlyr::WallToJSON(const kubModel* wall, kubjson::Object& out) const
{
    const bool panel = wall->roomKind == RoomKindWallPanel;
    const kubSegment* segment = nullptr;
    if (panel && wall->segmentCount > 0) segment = &wall->segments[0];
    if (!panel && wall->objectIndex < plan.planSegments.size()) segment = &plan.planSegments[wall->objectIndex];
    const kubSegment none;
    if (!segment) segment = &none;

    Add(out, "name", kubjson::Value(panel ? ModelName(*wall) : BuilderName(*wall)));
    Add(out, "pts", kubjson::Value(kubjson::Array{Number(segment->start), Number(segment->end)}));
    Add(out, "width", Number(segment->length));
    Add(out, "height", Number(wall->height));
    Add(out, "thick", Number(wall->thickness));
    if (wall->voidCount > 0) {
        kubjson::Array voids;
        for (uint32_t i = 0; i < wall->voidCount; ++i) {
            const kubHole& hole = wall->voids[i];
            voids.emplace_back(
                kubjson::Array{Number(hole.left), Number(hole.top), Number(hole.right), Number(hole.bottom)});
        }
        Add(out, "voids", kubjson::Value(std::move(voids)));
    }

    // Sides r, l, f and c: the main part and the base strip below the side's base height; t and b: one part.
    struct Side {
        const char* key;
        WallPart main;
        int base; // BaseSide, -1 none
    };
    static constexpr Side kSides[] = {
        {"r", WallR, kubModel::BaseR}, {"l", WallL, kubModel::BaseL}, {"f", WallF, kubModel::BaseF},
        {"c", WallC, kubModel::BaseC}, {"t", WallT, -1},              {"b", WallB, -1},
    };
    kubjson::Object attr;
    for (const Side& side : kSides) {
        kubjson::Object object;
        if (static_cast<uint32_t>(side.main) < wall->attributeCount)
            WallAtrToJSON(&wall->attributes[side.main], -1, object);
        if (side.base >= 0 && static_cast<uint32_t>(side.main + 1) < wall->attributeCount)
            WallAtrToJSON(&wall->attributes[side.main + 1], wall->baseHeights[side.base], object);
        attr.emplace(side.key, kubjson::Value(std::move(object)));
    }
    Add(out, "attr", kubjson::Value(std::move(attr)));
}

// ---- Floors and ceilings ----

namespace
{

kubjson::Value Outline(const kubModel& model)
{
    kubjson::Array points;
    for (uint32_t i = 0; i < model.outlineCount; ++i)
        points.push_back(Number(model.outline[i]));
    return kubjson::Value(std::move(points));
}

// The texture turn in degrees, from the single-precision product as the room texts carry it.
double Degrees(float radians)
{
    return static_cast<double>(radians * 180.0f) / 3.141592653589793;
}

} // namespace

void CQenPlyr::FloorToJSON(const kubModel* floor, kubjson::Object& out) const
{
    Add(out, "name", kubjson::Value(BuilderName(*floor)));
    Add(out, "pts", Outline(*floor));
    if (floor->attributeCount == 0) return;
    const kubAttribute& part = floor->attributes[0];
    AddTexture(out, "tex", part.textures[Texture::Base]);
    if (part.textureAngle != 0) Add(out, "ang", Number(Degrees(part.textureAngle)));
    Add(out, "ref", Number(part.reflection * 100.0f));
    if (!part.metadata.empty()) Add(out, "meta", kubjson::Value(part.metadata));
    const int32_t sequence = GetUndeletedSequence(part.sequence);
    if (sequence != -1) Add(out, "seq", Number(sequence));
}

void CQenPlyr::CeilingToJSON(const kubModel* ceiling, kubjson::Object& out) const
{
    Add(out, "name", kubjson::Value(BuilderName(*ceiling)));
    Add(out, "pts", Outline(*ceiling));
    if (ceiling->attributeCount == 0) {
        Add(out, "height", Number(ceiling->height));
        return;
    }
    const kubAttribute& part = ceiling->attributes[0];
    AddTexture(out, "tex", part.textures[Texture::Base]);
    AddTexture(out, "spc", part.textures[Texture::Specular]);
    if (part.textureAngle != 0) Add(out, "ang", Number(Degrees(part.textureAngle)));
    Add(out, "height", Number(ceiling->height));
    if (!part.metadata.empty()) Add(out, "meta", kubjson::Value(part.metadata));
    const int32_t sequence = GetUndeletedSequence(part.sequence);
    if (sequence != -1) Add(out, "seq", Number(sequence));
}

// ---- The selected wall ----

void CQenPlyr::GetWallParameter(char** out)
{
    *out = nullptr;
    const kubObject* selected = edit.selected;
    if (!selected || selected->kind != KUB_MODEL) return;
    const kubModel* wall = static_cast<const kubModel*>(selected);
    if (!(wall->roomKind & (RoomKindWall | RoomKindWallPanel))) return;
    try {
        kubjson::Object object;
        WallToJSON(wall, object);
        const std::string text = kubjson::Write(kubjson::Value(std::move(object)));
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *out = copy;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
    }
}
