// How material parts look: the ten material values behind SetMaterial, the linked copies that follow a change,
// colours, opacity, visibility, appearance, blinking, scene brightness, texture filters and lights.
//
// Sections: value forms | SetMaterial and GetMaterial | linked copies | material methods | colour and alpha |
// appearance and visibility | blink and brightness | filters, lights and actions

#include "QenPlyr.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Color.h"
#include "KubMath.h"
#include "MaterialParts.h"
#include "MeshTopology.h"
#include "ThreeDLib.h"

namespace
{

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int32_t kMaterialKinds = 10;

// ---- Value forms ----

// The changed mark of each material kind.
constexpr int kChangedMark[kMaterialKinds] = {
    kubAttribute::ChangedDiffuse,        kubAttribute::ChangedAmbient,    kubAttribute::ChangedSpecular,
    kubAttribute::ChangedGloss,          kubAttribute::ChangedTransparency, kubAttribute::ChangedSmoothing,
    kubAttribute::ChangedReflectionType, kubAttribute::ChangedReflection, kubAttribute::ChangedPassThrough,
    kubAttribute::ChangedBrightness};

float* ColourOf(kubAttribute& part, int32_t kind)
{
    return kind == 0 ? part.colour : kind == 1 ? part.ambient : part.specular;
}

int32_t PackColour(const float* rgb, uint8_t alpha)
{
    return static_cast<int32_t>(SetColorDWORD(SetColorBYTE(rgb[0]), SetColorBYTE(rgb[1]), SetColorBYTE(rgb[2]), alpha));
}

// A stored fraction as a percent; rounded adds the getter's half before the cut. Values that are not numbers or
// lie far outside any percent read as 0.
int32_t Percent(float fraction, bool rounded)
{
    const float percent = 100.0f * fraction + (rounded ? 0.5f : 0.0f);
    return std::isfinite(percent) && std::fabs(percent) < 1e9f ? static_cast<int32_t>(percent) : 0;
}

int32_t Degrees(float cosine, bool rounded)
{
    const float c = cosine < -1.0f ? -1.0f : cosine > 1.0f ? 1.0f : cosine;
    const float degrees = std::acos(c) / kRadiansPerDegree + (rounded ? 0.5f : 0.0f);
    return std::isfinite(degrees) ? static_cast<int32_t>(degrees) : 0;
}

// The value of a part in the page's form (colours with alpha 255 when rounded, else with alpha 0).
int32_t PageValue(const kubAttribute& part, int32_t kind, bool rounded)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
        return PackColour(ColourOf(const_cast<kubAttribute&>(part), kind), rounded ? 255 : 0);
    case 3:
        return static_cast<int32_t>(100 - int64_t(part.power));
    case 4:
        return Percent(1.0f - part.colour[3], rounded);
    case 5:
        return Degrees(part.smoothingCos, rounded);
    case 6:
        return static_cast<int32_t>(rounded && part.reflectionType > 3 ? 3u : part.reflectionType);
    case 7:
        return Percent(part.reflection, rounded);
    case 8:
        return part.passThrough;
    case 9:
        return Percent(part.brightness, rounded);
    default:
        return 0;
    }
}

// The part's corner normals again with its smoothing threshold; its normal buffer is dropped to be rebuilt.
void RecomputeNormals(CQenPlyr& p, kubModel& model, kubAttribute& part)
{
    DISPLAYLIST* list = part.displayList.get();
    if (!list || !list->corners || !model.vertices) return;
    SetNormal(model.vertices.get(), model.vertexCount, list->corners.get(), list->cornerCount, part.smoothingCos,
              nullptr);
    if (p.renderer) p.renderer->deleteVBO(list, 2);
}

// Writes the clamped value into the part when it differs from old; answers the value recorded as new.
int32_t StoreValue(CQenPlyr& p, kubModel& model, kubAttribute& part, int32_t kind, int32_t value, int32_t old)
{
    int32_t now = value;
    switch (kind) {
    case 0:
    case 1:
    case 2:
        now = value & 0xFFFFFF;
        if (now == old) return now;
        ColourOf(part, kind)[0] = GetRed(uint32_t(now));
        ColourOf(part, kind)[1] = GetGreen(uint32_t(now));
        ColourOf(part, kind)[2] = GetBlue(uint32_t(now));
        break;
    case 3:
    case 4:
    case 7:
    case 9:
        now = ClampInt(value, 0, 100);
        if (now == old) return now;
        if (kind == 3) part.power = static_cast<uint32_t>(100 - now);
        if (kind == 4) part.colour[3] = 1.0f - static_cast<float>(now) / 100.0f;
        if (kind == 7) part.reflection = static_cast<float>(now) / 100.0f;
        if (kind == 9) part.brightness = static_cast<float>(now) / 100.0f;
        break;
    case 5:
        now = ClampInt(value, 0, 180);
        if (now == old) return now;
        part.smoothingCos = std::cos(static_cast<float>(now) * kRadiansPerDegree);
        RecomputeNormals(p, model, part);
        break;
    case 6:
        now = ClampInt(value, 0, 3);
        if (now == old) return now;
        part.reflectionType = static_cast<uint32_t>(now);
        part.mirror = now == 3 ? 1u : 0u;
        break;
    default: // 8
        now = ClampInt(value, 0, 1);
        if (now == old) return now;
        part.passThrough = static_cast<uint16_t>(now);
        break;
    }
    part.changed[kChangedMark[kind]] = 1;
    return now;
}

// A colour of three bytes from the page, each clamped to 0..255 so that none spills into another.
int32_t PackPageColour(int32_t r, int32_t g, int32_t b, uint8_t alpha)
{
    return static_cast<int32_t>(SetColorDWORD(static_cast<uint8_t>(ClampInt(r, 0, 255)),
                                              static_cast<uint8_t>(ClampInt(g, 0, 255)),
                                              static_cast<uint8_t>(ClampInt(b, 0, 255)), alpha));
}

} // namespace

// ---- SetMaterial and GetMaterial ----

int32_t CQenPlyr::SetMaterial(kubObject* object, const char* partName, int32_t kind, int32_t value)
{
    kubModel* model = ModelOf(object);
    kubAttribute* part = FirstPartNamed(model, partName);
    if (!part || kind < 0 || kind >= kMaterialKinds) return 0;
    // Compared in the getter's rounded form: a cut would read 31 degrees back as 30 and then refuse 30 as no change.
    int32_t old = PageValue(*part, kind, true);
    if (kind <= 2) old &= 0xFFFFFF;
    const int32_t now = StoreValue(*this, *model, *part, kind, value, old);
    operations.addMaterialCommand(object, part, kind, old, now);
    model->materialChanged = 1;
    return 1;
}

int32_t CQenPlyr::GetMaterial(kubObject* object, const char* partName, int32_t kind, int32_t* value)
{
    *value = 0;
    const kubAttribute* part = FirstPartNamed(ModelOf(object), partName);
    if (!part) return 0;
    *value = PageValue(*part, kind, true);
    return 1;
}

// ---- Linked copies ----

std::vector<kubObject*> CQenPlyr::LinkedCopies(kubObject* object, bool childrenToo) const
{
    std::vector<kubObject*> copies;
    const kubModel* model = ModelOf(object);
    if (!model) return copies;
    const bool linked = (overlay.extraui & 8) && std::strncmp(model->name, "furn_", 5) == 0 && object->groupId != -1;
    const KUBDATA* file = LoadedFileOf(const_cast<CQenPlyr&>(*this), object);
    for (const auto& slot : objects.objects) {
        kubObject* other = slot.get();
        if (!IsModelOrClone(other) || other == object || other->deleted) continue;
        const bool ownFile = other->fileIndex == object->fileIndex;
        bool follows;
        if (linked && (!ownFile || !childrenToo)) {
            const KUBDATA* otherFile = LoadedFileOf(const_cast<CQenPlyr&>(*this), other);
            follows = file && otherFile && otherFile->fileName == file->fileName && objects.IsGroupChild(object, other);
        } else {
            follows = ownFile && objects.IsChild(object, other);
        }
        if (follows) copies.push_back(other);
    }
    return copies;
}

void CQenPlyr::SetMaterials(kubObject* object, const char* partName, int32_t kind, int32_t value)
{
    if (!object) {
        for (const auto& slot : objects.objects)
            if (IsModelOrClone(slot.get())) SetMaterial(slot.get(), partName, kind, value);
        return;
    }
    SetMaterial(object, partName, kind, value);
    for (kubObject* copy : LinkedCopies(object, false))
        SetMaterial(copy, partName, kind, value);
}

// ---- Material methods ----

namespace
{

// The first model or clone, in table order, that answers the value; 0 when none. fileIndex -1 takes any file and
// deleted objects too; another takes only the non-deleted objects of that file.
int32_t FirstMaterial(CQenPlyr& p, int32_t fileIndex, const char* name, int32_t kind)
{
    int32_t value = 0;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || (fileIndex != -1 && (o->deleted || o->fileIndex != fileIndex))) continue;
        if (p.GetMaterial(o, name, kind, &value)) return value;
    }
    return 0;
}

// The value of the selection's part, else of its first non-deleted child that has the part.
int32_t SelectionMaterial(CQenPlyr& p, const char* name, int32_t kind)
{
    int32_t value = 0;
    kubObject* s = p.edit.selected;
    if (!s) return 0;
    if (p.GetMaterial(s, name, kind, &value)) return value;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!o || o->deleted || !p.objects.IsChild(s, o)) continue;
        if (p.GetMaterial(o, name, kind, &value)) return value;
    }
    return 0;
}

} // namespace

void CQenPlyr::SetAttributeMaterial(const char* name, int32_t kind, int32_t value)
{
    if (name) SetMaterials(nullptr, name, kind, value);
}

void CQenPlyr::SetObjectMaterial(const char* name, int32_t kind, int32_t value)
{
    if (name && edit.selected) SetMaterials(edit.selected, name, kind, value);
}

void CQenPlyr::GetAttributeMaterial(const char* name, int32_t kind, int32_t* value)
{
    *value = name ? FirstMaterial(*this, -1, name, kind) : 0;
}

void CQenPlyr::GetObjectMaterial(const char* name, int32_t kind, int32_t* value)
{
    *value = name ? SelectionMaterial(*this, name, kind) : 0;
}

void CQenPlyr::SetKubMaterial(int32_t fileIndex, const char* name, int32_t kind, int32_t value)
{
    if (!name || fileIndex < 0) return;
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (IsModelOrClone(o) && !o->deleted && o->fileIndex == fileIndex) SetMaterial(o, name, kind, value);
    }
}

void CQenPlyr::GetKubMaterial(int32_t fileIndex, const char* name, int32_t kind, int32_t* value)
{
    *value = name && fileIndex >= 0 ? FirstMaterial(*this, fileIndex, name, kind) : 0;
}

// ---- Colour and alpha ----

namespace
{

// A material change of the selection that reaches its children in its own file and its linked copies elsewhere.
void SetSelectionMaterial(CQenPlyr& p, const char* name, int32_t kind, int32_t value)
{
    kubObject* s = p.edit.selected;
    if (!name || !s) return;
    p.SetMaterial(s, name, kind, value);
    for (kubObject* copy : p.LinkedCopies(s, true))
        p.SetMaterial(copy, name, kind, value);
}

} // namespace

void CQenPlyr::SetAttributeColor(const char* name, int32_t r, int32_t g, int32_t b)
{
    if (!name) return;
    const int32_t colour = PackPageColour(r, g, b, 0);
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        kubAttribute* part = FirstPartNamed(model, name);
        if (!part) continue;
        const uint8_t alpha = SetColorBYTE(part->colour[3]);
        const int32_t old = PackColour(part->colour, alpha);
        part->colour[0] = GetRed(uint32_t(colour));
        part->colour[1] = GetGreen(uint32_t(colour));
        part->colour[2] = GetBlue(uint32_t(colour));
        part->changed[kubAttribute::ChangedDiffuse] = 1;
        operations.addMaterialCommand(model, part, 0, old, colour | int32_t(uint32_t(alpha) << 24));
        model->materialChanged = 1;
    }
}

void CQenPlyr::GetAttributeColor(const char* name, int32_t* value)
{
    *value = name ? FirstMaterial(*this, -1, name, 0) : 0;
}

void CQenPlyr::SetObjectColor(const char* name, int32_t r, int32_t g, int32_t b)
{
    SetSelectionMaterial(*this, name, 0, PackPageColour(r, g, b, 255));
}

void CQenPlyr::GetObjectColor(const char* name, int32_t* value)
{
    *value = name ? SelectionMaterial(*this, name, 0) : 0;
}

void CQenPlyr::SetAttributeAlpha(const char* name, int32_t opacity)
{
    if (!name) return;
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        if (kubAttribute* part = FirstPartNamed(model, name)) {
            part->colour[3] = static_cast<float>(opacity) / 255.0f;
            part->changed[kubAttribute::ChangedDiffuse] = 1;
            model->materialChanged = 1;
        }
    }
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetObjectAlpha(const char* name, int32_t transparency)
{
    SetSelectionMaterial(*this, name, 4, transparency);
    DrawHwnd(1, 1, 1);
}

// ---- Appearance and visibility ----

void CQenPlyr::SetAttributeAppearance(const char* name, int32_t value)
{
    if (!name) return;
    for (const auto& slot : objects.objects)
        if (slot && slot->kind == KUB_MODEL)
            if (kubAttribute* part = FirstPartNamed(static_cast<kubModel*>(slot.get()), name))
                part->quality = static_cast<float>(value);
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetObjectAppearance(const char* objectName, int32_t value)
{
    if (!objectName) return;
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL || slot->objectName != objectName) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        for (uint32_t i = 0; i < model->attributeCount; ++i)
            model->attributes[i].quality = static_cast<float>(value);
    }
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetAttributeVisibility(const char* name, unsigned char flag)
{
    if (!name) return;
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        if (!*name) {
            for (uint32_t i = 0; i < model->attributeCount; ++i)
                model->attributes[i].visible = flag;
        } else if (kubAttribute* part = FirstPartNamed(model, name)) {
            part->visible = flag;
        }
    }
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetObjectVisibility(const char* objectName, unsigned char flag)
{
    if (!objectName) return;
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        if (!*objectName) {
            slot->visible = flag;
        } else if (slot->objectName == objectName) {
            slot->visible = flag;
            break;
        }
    }
    DrawHwnd(1, 1, 1);
}

// ---- Blink and brightness ----

void CQenPlyr::BlinkAttribute(const char* name)
{
    if (!name) return;
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL || slot->deleted) continue;
        kubAttribute* part = FirstPartNamed(static_cast<kubModel*>(slot.get()), name);
        if (!part) continue;
        part->blink = 1;
        const bool planView = camera.cameraMode && camera.topView;
        if (!planView && display.hidewallmode && objects.IsHidden(slot.get())) {
            // A blinking part behind a cut-away wall would not be seen: the walls come back.
            display.hidewallmode = 0;
            controlPanel.SetState(8, 1);
        }
        break;
    }
    overlay.blinkCounter = 0;
}

void CQenPlyr::ModulateSceneBrightness(float x, float y, float z, float a, float b, float c, float k)
{
    const float unit = scene.unitScale;
    const _D3DVECTOR from{x * unit, y * unit, -z * unit};
    const auto held = HoldWorldMatrices();
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL || slot->deleted) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        _D3DMATRIX world;
        GetWorldTransform(world, model);
        for (uint32_t i = 0; i < model->attributeCount; ++i) {
            kubAttribute& part = model->attributes[i];
            _D3DVECTOR centre{(part.boxMin.x + part.boxMax.x) * 0.5f, (part.boxMin.y + part.boxMax.y) * 0.5f,
                              (part.boxMin.z + part.boxMax.z) * 0.5f};
            TransformCoord(centre, world);
            const float dx = centre.x - from.x, dy = centre.y - from.y, dz = centre.z - from.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz) / unit;
            const float denominator = a + b * d + c * d * d;
            // A zero denominator would make every later brightness infinite or not a number.
            if (denominator == 0.0f || !std::isfinite(denominator)) continue;
            part.brightness += k / denominator;
        }
    }
}

void CQenPlyr::ResetSceneBrightness()
{
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL || slot->deleted) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        for (uint32_t i = 0; i < model->attributeCount; ++i)
            model->attributes[i].brightness = 1.0f;
    }
}

// ---- Filters, lights and actions ----

void CQenPlyr::ApplyFilter(int32_t red, int32_t green, int32_t blue, int32_t fourth, int32_t mode)
{
    if (renderer) renderer->setCurrent(0);
    for (Texture* t = textures.textures; t; t = t->next)
        t->ApplyFilter(red, green, blue, fourth, mode);
}

void CQenPlyr::ResetFilter()
{
    if (renderer) renderer->setCurrent(0);
    for (Texture* t = textures.textures; t; t = t->next)
        t->ResetFilter();
}

namespace
{

kubLight* FirstLightNamed(kubObjectManager& table, const char* name)
{
    for (const auto& slot : table.objects) {
        if (!slot || slot->kind != KUB_LIGHT) continue;
        kubLight* light = static_cast<kubLight*>(slot.get());
        const size_t length = strnlen(light->lightName, sizeof light->lightName);
        if (std::strlen(name) == length && std::memcmp(light->lightName, name, length) == 0) return light;
    }
    return nullptr;
}

} // namespace

void CQenPlyr::SetLightColor(const char* name, int32_t r, int32_t g, int32_t b)
{
    if (name)
        if (kubLight* light = FirstLightNamed(objects, name)) {
            light->colour[0] = static_cast<float>(r) / 255.0f;
            light->colour[1] = static_cast<float>(g) / 255.0f;
            light->colour[2] = static_cast<float>(b) / 255.0f;
        }
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetLightIntensity(const char* name, int32_t percent)
{
    if (name)
        if (kubLight* light = FirstLightNamed(objects, name))
            for (int i = 0; i < 3; ++i) {
                const float c = light->colour[i] * static_cast<float>(percent) / 100.0f;
                light->colour[i] = c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
            }
    DrawHwnd(1, 1, 1);
}

void CQenPlyr::SetAction(const char*)
{
    DrawHwnd(1, 1, 1);
}
