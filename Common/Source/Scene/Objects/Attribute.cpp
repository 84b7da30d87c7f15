// Material parts: the GL-name and texture-name services, the part record's life cycle, light lists and IsHit.
#include "Attribute.h"

#include "PathUtil.h"

#include <utility>

// ---- Services borrowed from the renderer --------------------------------------------------------------------------

namespace
{

// Process-wide like the GL entry points they stand for: every player instance releases names the same way.
GpuNameDeleter& Deleter()
{
    static GpuNameDeleter deleter;
    return deleter;
}

TextureTitleReader& TitleReader()
{
    static TextureTitleReader reader;
    return reader;
}

} // namespace

void SetGpuNameDeleter(GpuNameDeleter deleter)
{
    Deleter() = std::move(deleter);
}

void DeleteGpuName(GpuNameKind kind, uint32_t id)
{
    if (id != 0 && Deleter()) Deleter()(kind, id);
}

void SetTextureTitleReader(TextureTitleReader reader)
{
    TitleReader() = std::move(reader);
}

const char* GetTextureTitle(const Texture* texture)
{
    if (texture == nullptr || !TitleReader()) return nullptr;
    return TitleReader()(texture);
}

// ---- DISPLAYLIST --------------------------------------------------------------------------------------------------

DISPLAYLIST::DISPLAYLIST(uint32_t vertexCountIn, _D3DVECTOR* verticesIn, uint32_t cornerCountIn,
                         std::unique_ptr<INDEX[]> cornersIn, uint32_t hasVertexColoursIn)
    : vertexCount(vertexCountIn), vertices(verticesIn), cornerCount(cornerCountIn), corners(std::move(cornersIn)),
      hasVertexColours(hasVertexColoursIn)
{
}

DISPLAYLIST::~DISPLAYLIST()
{
    ReleaseBuffers();
}

void DISPLAYLIST::ReleaseBuffers()
{
    for (uint32_t& id : buffers) {
        DeleteGpuName(GpuNameKind::Buffer, id);
        id = 0;
    }
}

// ---- kubAttribute -------------------------------------------------------------------------------------------------

kubAttribute::~kubAttribute()
{
    ReleaseLightLists();
}

void kubAttribute::ReleaseLightLists()
{
    const GpuNameKind kind = lightListsAreBuffers ? GpuNameKind::Buffer : GpuNameKind::DisplayList;
    for (uint32_t i = 0; lightLists && i < lightListCount; ++i)
        DeleteGpuName(kind, lightLists[i].id);
    lightLists.reset();
    lightListCount = 0;
}

void kubAttribute::SetLightCount(uint32_t n)
{
    ReleaseLightLists();
    if (n == 0) return;
    lightLists = std::make_unique<LightListEntry[]>(n);
    lightListCount = n;
}

bool kubAttribute::IsHit(const char* text, int mode) const
{
    if (text == nullptr || text[0] == '\0') return false;
    if (mode == 0) {
        const char* title = GetTextureTitle(textures[TextureBase]);
        if (title == nullptr) return false;
        return GetFileNameString(title) == text;
    }
    if (mode == 1) return label == text;
    return false;
}
