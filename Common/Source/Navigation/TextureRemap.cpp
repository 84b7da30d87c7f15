// Remapping: after an object was scaled, its parts' texture coordinates are computed again from vertices scaled as
// the object is, so that its textures keep their size on the surface.

#include "QenPlyr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "KubFile.h"
#include "MaterialParts.h"
#include "MeshTopology.h"
#include "TexCoords.h"
#include "ThreeDLib.h"

namespace
{

static_assert(sizeof(KUBMAP) == 256 + sizeof(kubMap) && offsetof(KUBMAP, width) == 256,
              "a part's placement is the mapping record after its name");

// The texture slots whose coordinates follow the object's size, with their placement and coordinate pair.
struct RemapSlot {
    int texture;
    int map;
    int32_t pair;
    TDLUV INDEX::*uv;
};

constexpr RemapSlot kRemapSlots[] = {
    {kubAttribute::TextureBase, kubAttribute::MapBase, TexPairBase, &INDEX::baseUV},
    {kubAttribute::TextureSpecular, kubAttribute::MapSpecular, TexPairSpecular, &INDEX::specularUV},
    {kubAttribute::TextureBump, kubAttribute::MapBump, TexPairBump, &INDEX::bumpUV},
};

// The GPU buffers of the three remapped coordinate pairs.
constexpr uint32_t kRemappedBuffers = 0x2c;

bool Textured(const kubAttribute& part)
{
    return part.textures[kubAttribute::TextureBase] || part.textures[kubAttribute::TextureLightMap] ||
           part.textures[kubAttribute::TextureSpecular] || part.textures[kubAttribute::TextureBump];
}

// The object's scale times the scales of its ancestors; a broken chain ends at the table's size.
_D3DVECTOR CumulativeScale(const kubObjectManager& table, const kubObject& object)
{
    _D3DVECTOR scale = object.scale;
    const kubObject* up = table.FindByIndex(object.parentIndex);
    for (uint32_t steps = 0; up && steps < table.Size(); ++steps) {
        scale.x *= up->scale.x;
        scale.y *= up->scale.y;
        scale.z *= up->scale.z;
        up = table.FindByIndex(up->parentIndex);
    }
    return scale;
}

void RemapPart(ThreeDLib* renderer, kubAttribute& part, const std::vector<_D3DVECTOR>& vertices)
{
    DISPLAYLIST* list = part.displayList.get();
    if (!list || !list->corners) return;
    const uint32_t faceCount = list->cornerCount / 3;
    INDEX* corners = list->corners.get();
    for (const RemapSlot& slot : kRemapSlots) {
        if (!part.textures[slot.texture]) continue;
        KUBMAP record{};
        std::memcpy(&record.width, &part.maps[slot.map], sizeof(kubMap));
        CalcUV2(record, vertices.data(), static_cast<uint32_t>(vertices.size()), corners, faceCount, 1.0f, slot.pair);
        for (uint32_t face = 0; face < faceCount; ++face) {
            INDEX* first = corners + 3 * face;
            AdjustUV(record.mapping, first, slot.uv);
            for (int c = 0; c < 3; ++c)
                (first[c].*slot.uv).v = 1.0f - (first[c].*slot.uv).v;
        }
    }
    if (renderer) renderer->deleteVBO(list, kRemappedBuffers);
    part.changed[kubAttribute::ChangedRemapped] = 1;
}

} // namespace

void CQenPlyr::RemapObject(kubObject* object, const char* partName)
{
    kubModel* model = ModelOf(object);
    if (!model || !model->vertices) return;
    const bool anyPart = !partName || !*partName;
    std::vector<_D3DVECTOR> scaled;
    for (uint32_t i = 0; i < model->attributeCount; ++i) {
        kubAttribute& part = model->attributes[i];
        if (anyPart ? !Textured(part) : !PartNameIs(part, partName)) continue;
        if (scaled.empty()) {
            const _D3DVECTOR s = CumulativeScale(objects, *object);
            const float unit = scene.unitScale;
            scaled.assign(model->vertices.get(), model->vertices.get() + model->vertexCount);
            for (_D3DVECTOR& v : scaled) {
                v.x *= s.x / unit;
                v.y *= s.y / unit;
                v.z *= s.z / unit;
            }
        }
        RemapPart(renderer, part, scaled);
    }
}

void CQenPlyr::SetRemaps(kubObject* object, const char* partName)
{
    if (!object) return;
    const std::string name = partName ? partName : "";
    operations.addRemapCommand(object, name);
    RemapObject(object, name.c_str());
    for (kubObject* copy : LinkedCopies(object, false)) {
        operations.addRemapCommand(copy, name);
        RemapObject(copy, name.c_str());
    }
}

void CQenPlyr::RemapAttributeTexture(const char* partName)
{
    if (!partName) return;
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || o->deleted) continue;
        operations.addRemapCommand(o, partName);
        RemapObject(o, partName);
    }
    CloseEditStep();
    draw.redrawRequest = 1;
}

void CQenPlyr::RemapObjectTexture(const char* partName)
{
    kubObject* s = edit.selected;
    if (!partName || !s) return;
    operations.addRemapCommand(s, partName);
    RemapObject(s, partName);
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || o->deleted || !objects.IsChild(s, o)) continue;
        operations.addRemapCommand(o, partName);
        RemapObject(o, partName);
    }
    CloseEditStep();
    draw.redrawRequest = 1;
}
