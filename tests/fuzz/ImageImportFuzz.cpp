// Image import on arbitrary bytes: the first byte picks the file name (which tells a TGA) and the size options, the
// rest is the image file, decoded alone and into a bump texture of a cache.
#include "FakeTextureUpload.h"
#include "ImageImport.h"
#include "TextureManager.h"

// A player's budget scaled to the small textures of these runs: files declaring more pixels end before decoding.
constexpr uint64_t kPixelBudget = uint64_t(16) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const char* const kNames[] = {"a.tga", "", "a.jpg", "dir/B.TGA"};
    const uint8_t options = data[0];
    const std::string name = kNames[options & 3];
    const bool powerOfTwo = (options & 4) != 0, half = (options & 8) != 0;
    const int32_t maxSide = (options & 16) ? 64 : 0;
    ++data, --size;

    int32_t w = 0, h = 0;
    PixelBudget budget;
    budget.limit = kPixelBudget;
    DeleteObject(DecodeImage(data, size, name, powerOfTwo, half, maxSide, &w, &h, &budget));

    FakeTextureUpload upload;
    TextureManager cache;
    cache.SetUpload(&upload);
    cache.maxTextureSize = 128;
    cache.pixels.limit = kPixelBudget;
    Texture* texture = cache.Add(name.empty() ? nullptr : name.c_str(), false);
    if (!texture) texture = cache.Add();
    texture->type = (options & 32) ? Texture::Bump : Texture::Base;
    cache.CreateFromBuffer(texture, data, size, half);
    cache.Reset();
    if (cache.pixels.taken != 0) __builtin_trap(); // every page gave its pixels back
    return 0;
}
