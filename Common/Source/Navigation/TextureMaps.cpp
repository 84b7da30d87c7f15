// Swapping the textures of material parts and billboards, fetching what a swap names, and reading back which
// texture a slot shows.
//
// Sections: slots and names | SetMap and SetBillboardMap | fetching | SetMaps and SetKubMap | GetMap |
// texture angle | page methods

#include "QenPlyr.h"

#include <cstdint>
#include <string>

#include "MaterialParts.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "ThreeDLib.h"

namespace
{

// ---- Slots and names ----

// A map kind's texture slot, original slot and changed mark.
struct MapSlot {
    int32_t kind;
    int slot;
    int original;
    int changed;
};

constexpr MapSlot kMapSlots[] = {
    {0, kubAttribute::TextureBase, kubAttribute::OriginalBase, kubAttribute::ChangedBaseTexture},
    {1, kubAttribute::TextureBump, kubAttribute::OriginalBump, kubAttribute::ChangedBumpTexture},
    {3, kubAttribute::TextureLightMap, kubAttribute::OriginalLightMap, kubAttribute::ChangedLightMapTexture},
    {5, kubAttribute::TextureEnvironment, kubAttribute::OriginalEnvironment, kubAttribute::ChangedEnvironmentTexture},
    {10, kubAttribute::TextureSpecular, kubAttribute::OriginalSpecular, kubAttribute::ChangedSpecularTexture},
};

const MapSlot* SlotOf(int32_t kind)
{
    for (const MapSlot& s : kMapSlots)
        if (s.kind == kind) return &s;
    return nullptr;
}

// A relative name stands for its file-name part beside the slot's initial texture; an absolute one for itself.
std::string FullName(const Texture& initial, const std::string& name)
{
    if (!IsRelativeString(name)) return name;
    return GetPathString(initial.title) + GetFileNameString(name);
}

bool SlotFree(const CQenPlyr& p)
{
    return p.downloader && !p.downloader->IsBusy();
}

bool HalfSize(const CQenPlyr& p)
{
    return (p.display.renderinghint & 8) != 0;
}

// The cache's texture of name's full title, or a new one set up like initial's and loaded from what is at hand:
// the package of the object's file, the main package, and for a local scene the file itself. A new texture records
// whether name itself was absolute, so documents write a relative one back as its file name and not as this
// machine's folders. Null when none can be added.
Texture* FindOrAddTexture(CQenPlyr& p, kubObject* object, const Texture& initial, const std::string& name)
{
    const std::string title = FullName(initial, name);
    const int32_t before = p.textures.textureCount;
    Texture* texture = p.textures.Add(title.c_str(), false);
    if (!texture || p.textures.textureCount == before) return texture;
    texture->type = initial.type;
    texture->mipmap = p.display.mipmap != 0 || (p.display.renderinghint & 0x200) != 0;
    texture->absolutePath = !IsRelativeString(name);
    const bool half = HalfSize(p);
    if (const KUBDATA* file = LoadedFileOf(p, object))
        if (!file->packagePath.empty()) p.textures.LoadZUP(file->packagePath, half);
    if (!texture->loaded) p.textures.LoadMainZUP(half);
    // Only a scene read from this machine reads textures from it; a page's names are fetched from the web.
    if (!texture->loaded && ReadsLocalFiles(p)) p.textures.Create(texture, half);
    return texture;
}

} // namespace

// ---- SetMap and SetBillboardMap ----

Texture* CQenPlyr::SetMap(kubObject* object, const char* partName, int32_t kind, const char* textureName)
{
    kubModel* model = ModelOf(object);
    if (!model || !partName) return nullptr;
    kubAttribute* part = FirstPartNamed(model, partName);
    if (!part) return object->billboardIndex != -1 ? SetBillboardMap(object, partName, kind, textureName) : nullptr;
    const MapSlot* slot = SlotOf(kind);
    if (!slot || !part->originalTextures[slot->original]) return nullptr;
    Texture*& current = part->textures[slot->slot];

    if (!textureName || !*textureName) {
        operations.addMapCommand(object, part, kind, current, nullptr);
        current = nullptr;
        part->changed[slot->changed] = 1;
        model->materialChanged = 1;
        return nullptr;
    }
    Texture* texture = FindOrAddTexture(*this, object, *part->originalTextures[slot->original], textureName);
    if (!texture) return nullptr;
    if (texture != current) {
        operations.addMapCommand(object, part, kind, current, texture);
        current = texture;
        part->changed[slot->changed] = 1;
        model->materialChanged = 1;
    }
    return texture;
}

Texture* CQenPlyr::SetBillboardMap(kubObject* object, const char* partName, int32_t kind, const char* textureName)
{
    if (!object || !partName || std::string(partName) != "@billboard" || kind != 0 || !textureName || !*textureName)
        return nullptr;
    kubObject* found = objects.FindByIndex(object->billboardIndex);
    if (!found || found->kind != KUB_BILLBOARD) return nullptr;
    kubBillboard* billboard = static_cast<kubBillboard*>(found);
    if (!billboard->originalTexture) return nullptr;
    Texture* texture = FindOrAddTexture(*this, object, *billboard->originalTexture, textureName);
    if (!texture) return nullptr;
    if (texture != billboard->texture) {
        operations.addMapCommand(billboard, nullptr, kind, billboard->texture, texture);
        billboard->texture = texture;
        billboard->materialChanged = 1;
        object->materialChanged = 1;
    }
    return texture;
}

// ---- Fetching ----

namespace
{

// Asks for the Zup package that holds texture: packageName against the folder of the file's package, else of the
// file itself. A name with nothing in it loads nothing.
void FetchPackage(CQenPlyr& p, Texture* texture, const KUBDATA* file, const char* packageName)
{
    if (!packageName || !*packageName) return;
    std::string path = packageName;
    if (IsRelativeString(path)) {
        if (!file) return;
        const std::string& base = file->packageName.empty() ? file->fileName : file->packageName;
        path = MakeAbsolutePathString(GetPathString(base), path);
        if (path.empty()) return;
    }
    texture->packagePath = path;
    if (p.load.localLoad) {
        if (ReadsLocalFiles(p)) p.textures.LoadZUP(path, HalfSize(p));
    } else if (SlotFree(p)) {
        p.scene.currentFileId = -1;
        p.DownloadFile(path, DownloadPackage);
    }
}

} // namespace

// ---- SetMaps and SetKubMap ----

void CQenPlyr::SetMaps(kubObject* object, const char* partName, int32_t kind, const char* textureName,
                       const char* packageName, bool absolute)
{
    if (renderer) renderer->setCurrent(0);
    Texture* texture = nullptr;
    kubObject* taker = object;
    auto apply = [&](kubObject* o) {
        Texture* t = SetMap(o, partName, kind, textureName);
        if (t && !texture) {
            texture = t;
            taker = o;
        }
    };
    if (!object) {
        for (const auto& slot : objects.objects)
            if (IsModelOrClone(slot.get())) apply(slot.get());
    } else {
        apply(object);
        for (kubObject* copy : LinkedCopies(object, false))
            apply(copy);
    }
    if (!texture) return;
    texture->absolutePath = absolute;
    if (texture->loaded) return;
    if (!packageName || !*packageName) {
        if (load.localLoad || !SlotFree(*this)) return;
        texture->loaded = true;
        DownloadFile(texture->title, DownloadTexture);
        return;
    }
    FetchPackage(*this, texture, LoadedFileOf(*this, object ? object : taker), packageName);
}

void CQenPlyr::SetKubMap(int32_t fileIndex, const char* partName, int32_t kind, const char* textureName,
                         const char* packageName)
{
    if (!partName || fileIndex < 0) return;
    if (renderer) renderer->setCurrent(0);
    Texture* texture = nullptr;
    for (const auto& slot : objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || o->deleted || o->fileIndex != fileIndex) continue;
        Texture* t = SetMap(o, partName, kind, textureName);
        if (!texture) texture = t;
    }
    if (!texture || texture->loaded || static_cast<size_t>(fileIndex) >= scene.files.size()) return;
    FetchPackage(*this, texture, &scene.files[static_cast<size_t>(fileIndex)], packageName);
}

// ---- GetMap ----

int32_t CQenPlyr::GetMap(kubObject* object, const char* partName, int32_t kind, char* text)
{
    text[0] = '\0';
    const kubAttribute* part = FirstPartNamed(ModelOf(object), partName);
    const MapSlot* slot = SlotOf(kind);
    if (!part || !slot) return 0;
    if (const Texture* texture = part->textures[slot->slot])
        CopyToSlot(text, kPropertyTextSize, GetFileNameString(texture->title).c_str());
    return 1;
}

// ---- Texture angle ----

float CQenPlyr::GetTextureAngle(const char* partName)
{
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* object = objects.FindByIndex(static_cast<int32_t>(slot));
        if (!object || object->deleted || object->kind != KUB_MODEL) continue;
        kubModel* model = static_cast<kubModel*>(object);
        if (!(model->roomKind & (RoomKindMadori | RoomKindFloor))) continue;
        kubAttribute* part = FirstPartNamed(model, partName);
        if (!part) continue;
        const int64_t index = part - model->attributes.get();
        const int64_t points = model->pointCount;
        if ((model->roomKind & RoomKindMadori) && (index < points || index > int64_t(model->attributeCount) - points - 2))
            return 0;
        return part->textureAngle * 180.0f / 3.1415927f;
    }
    return 0;
}

// ---- Page methods ----

namespace
{

// The first model or clone that has the part answers; fileIndex -1 any object, another only non-deleted objects of
// that file.
void FirstMap(CQenPlyr& p, int32_t fileIndex, const char* name, int32_t kind, char* text)
{
    text[0] = '\0';
    if (!name) return;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (!IsModelOrClone(o) || (fileIndex != -1 && (o->deleted || o->fileIndex != fileIndex))) continue;
        if (p.GetMap(o, name, kind, text)) return;
    }
}

// The selection answers, else its first non-deleted child that has the part.
void SelectionMap(CQenPlyr& p, const char* name, int32_t kind, char* text)
{
    text[0] = '\0';
    kubObject* s = p.edit.selected;
    if (!name || !s || p.GetMap(s, name, kind, text)) return;
    for (const auto& slot : p.objects.objects) {
        kubObject* o = slot.get();
        if (o && !o->deleted && p.objects.IsChild(s, o) && p.GetMap(o, name, kind, text)) return;
    }
}

} // namespace

void CQenPlyr::SetAttributeTexture(const char* name, const char* texture)
{
    if (name && texture) SetMaps(nullptr, name, 0, texture, nullptr, false);
}

void CQenPlyr::SetObjectTexture(const char* name, const char* texture)
{
    if (name && texture && edit.selected) SetMaps(edit.selected, name, 0, texture, nullptr, false);
}

void CQenPlyr::SetAttributeMap(const char* name, int32_t kind, const char* texture)
{
    if (name) SetMaps(nullptr, name, kind, texture, nullptr, false);
}

void CQenPlyr::SetObjectMap(const char* name, int32_t kind, const char* texture)
{
    if (name && edit.selected) SetMaps(edit.selected, name, kind, texture, nullptr, false);
}

void CQenPlyr::SetAttributeMap2(const char* name, int32_t kind, const char* texture, const char* package)
{
    if (name) SetMaps(nullptr, name, kind, texture, package, false);
}

void CQenPlyr::SetObjectMap2(const char* name, int32_t kind, const char* texture, const char* package)
{
    if (name && edit.selected) SetMaps(edit.selected, name, kind, texture, package, false);
}

void CQenPlyr::GetAttributeTexture(const char* name, char* text)
{
    FirstMap(*this, -1, name, 0, text);
}

void CQenPlyr::GetObjectTexture(const char* name, char* text)
{
    SelectionMap(*this, name, 0, text);
}

void CQenPlyr::GetAttributeMap(const char* name, int32_t kind, char* text)
{
    FirstMap(*this, -1, name, kind, text);
}

void CQenPlyr::GetObjectMap(const char* name, int32_t kind, char* text)
{
    SelectionMap(*this, name, kind, text);
}

void CQenPlyr::GetKubMap(int32_t fileIndex, const char* name, int32_t kind, char* text)
{
    text[0] = '\0';
    if (fileIndex >= 0) FirstMap(*this, fileIndex, name, kind, text);
}
