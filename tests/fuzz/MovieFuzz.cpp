// Movie files into a texture of a cache with a fake upload; the first byte picks the half-size option, the rest is
// the file (anything that is neither a GIF nor a still image goes to the movie reader).
#include "FakeTextureUpload.h"
#include "TextureManager.h"

// A player's budget scaled to the small textures of these runs: files declaring more pixels end before decoding.
constexpr uint64_t kPixelBudget = uint64_t(16) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    FakeUploadCache f;
    f.cache.maxTextureSize = 64;
    f.cache.pixels.limit = kPixelBudget;
    Texture* texture = f.cache.Add("clip.mov", false);
    f.cache.CreateFromBuffer(texture, data + 1, size - 1, (data[0] & 1) != 0);
    f.cache.Reset();
    if (f.cache.pixels.taken != 0) __builtin_trap(); // every page gave its pixels back
    return 0;
}
