// Zup package reader on arbitrary bytes, read from memory into a cache whose textures wait for the names the seeds
// use; the images they hold go through the decoders and, for the bump texture, the normal map.
#include "FakeTextureUpload.h"
#include "TextureManager.h"
#include "ZupPackage.h"

#include <cstdio>

// A player's budget scaled to the small textures of these runs: files declaring more pixels end before decoding.
constexpr uint64_t kPixelBudget = uint64_t(16) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    FakeTextureUpload upload;
    TextureManager cache;
    cache.SetUpload(&upload);
    cache.maxTextureSize = 256;
    cache.pixels.limit = kPixelBudget;
    for (const char* title : {"a.png", "maps/a.png", "b.jpg", "c.bmp", "d.tga"})
        cache.Add(title, false);
    cache.Add("e.png", false)->type = Texture::Bump;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    ReadZupPackage(cache, file, size, (data[size - 1] & 1) != 0);
    fclose(file);
    cache.Reset();
    if (cache.pixels.taken != 0) __builtin_trap(); // every page gave its pixels back
    return 0;
}
