// Material parts: releasing GL names, the part record's life cycle, light lists and IsHit.
#include "Attribute.h"

#include "PathUtil.h"
#include "Scene/FreshPages.h"

#include <new>
#include <utility>

// ---- Services borrowed from the renderer --------------------------------------------------------------------------

void GpuNameDeleter::Delete(GpuNameKind kind, uint32_t id) const
{
    // A zero id is skipped, so ids already released and zeroed are never handed to the callback
    // again. With no callback set, nothing is released.
    if (id != 0 && function) function(kind, id);
}

namespace
{

// A record built without a deleter can still be destroyed; its ids are then simply dropped.
void Release(const std::shared_ptr<GpuNameDeleter>& deleter, GpuNameKind kind, uint32_t id)
{
    if (deleter) deleter->Delete(kind, id);
}

} // namespace

// ---- Corner arrays -------------------------------------------------------------------------------------------------

void CornerFree::operator()(INDEX* corners) const
{
    // The flag records which allocator made the array. new[] arrays go to delete[]; page blocks go
    // back to FreshRelease with the mapped flag they were allocated with.
    if (fromNew)
        delete[] corners;
    else
        FreshRelease(FreshBlock{corners, mapped});
}

CornerArray NewCornerArray(size_t count)
{
    // Stops count * sizeof(INDEX) from wrapping before it is used as a byte size below.
    if (count > SIZE_MAX / sizeof(INDEX)) throw std::bad_alloc();
    FreshHoldHeap();
    // Byte sizes under kFreshPagesMinimum take the plain new[] path; larger ones come from the
    // page allocator.
    if (count * sizeof(INDEX) < kFreshPagesMinimum) return CornerArray(new INDEX[count]);
    const FreshBlock block = FreshAllocate(count * sizeof(INDEX));
    if (!block.bytes) throw std::bad_alloc();
    INDEX* corners = static_cast<INDEX*>(block.bytes);
    // Placement new starts the lifetime of each INDEX in the raw block; the values stay
    // default-initialised.
    for (size_t i = 0; i < count; ++i)
        new (corners + i) INDEX;
    // fromNew false sends destruction to FreshRelease with this block's mapped flag.
    return CornerArray(corners, CornerFree{block.mapped, false});
}

// ---- DISPLAYLIST --------------------------------------------------------------------------------------------------

DISPLAYLIST::DISPLAYLIST(uint32_t vertexCountIn, _D3DVECTOR* verticesIn, uint32_t cornerCountIn,
                         CornerArray cornersIn, uint32_t hasVertexColoursIn)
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
    // Zeroing each id after release means a later call, such as the destructor's, finds nothing
    // left to delete.
    for (uint32_t& id : buffers) {
        Release(nameDeleter, GpuNameKind::Buffer, id);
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
    // One flag decides the GPU name kind for the whole array.
    const GpuNameKind kind = lightListsAreBuffers ? GpuNameKind::Buffer : GpuNameKind::DisplayList;
    for (uint32_t i = 0; lightLists && i < lightListCount; ++i)
        Release(lightListDeleter, kind, lightLists[i].id);
    lightLists.reset();
    lightListCount = 0;
}

void kubAttribute::SetLightCount(uint32_t n)
{
    // Old names are released before the new array replaces them; n == 0 leaves no array and a
    // count of 0.
    ReleaseLightLists();
    if (n == 0) return;
    lightLists = std::make_unique<LightListEntry[]>(n);
    lightListCount = n;
}

// Mode 0 matches the file-name part of the base texture's title, and mode 1 matches label. Empty
// or null text, a missing base texture or title, and any other mode never count as a hit.
bool kubAttribute::IsHit(const char* text, int mode, const TextureTitleReader& titles) const
{
    if (text == nullptr || text[0] == '\0') return false;
    if (mode == 0) {
        const char* title = textures[TextureBase] ? titles.Title(*textures[TextureBase]) : nullptr;
        if (title == nullptr) return false;
        return GetFileNameString(title) == text;
    }
    if (mode == 1) return label == text;
    return false;
}
