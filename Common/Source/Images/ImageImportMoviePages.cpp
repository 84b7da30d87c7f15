// Frames of animated images and movies gathered into a texture's pages, within the page and pixel caps and the
// cache's budget.
#include "ImageImport.h"
#include "ImageImportMovie.h"
#include "TextureManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

constexpr int32_t kDefaultMilliseconds = 100;

// Takes the bytes of the pages about to be made from the budget of the texture's cache (a texture of no cache
// counts against none).
bool TakePages(const Texture& texture, uint64_t bytes)
{
    return !texture.manager || texture.manager->pixels.Take(bytes);
}

// Page i gets the bitmap, and with it its bytes taken by TakePages.
void FillPage(Texture& texture, int i, CBitmap* bitmap, int32_t naturalWidth, int32_t naturalHeight)
{
    const uint64_t bytes = texture.manager ? PixelBytes(bitmap->width, bitmap->height) : 0;
    texture.GenTexture(i);
    texture.TexImage(i, bitmap, naturalWidth, naturalHeight);
    texture.pages[i].budgetBytes = bytes;
}

} // namespace

void InstallStill(Texture& texture, CBitmap* bitmap, int32_t naturalWidth, int32_t naturalHeight)
{
    if (!TakePages(texture, PixelBytes(bitmap->width, bitmap->height))) {
        DeleteObject(bitmap);
        return;
    }
    texture.GenPages(1);
    FillPage(texture, 0, bitmap, naturalWidth, naturalHeight);
    texture.loaded = true;
    if (texture.type == Texture::Bump) texture.ConvertToNormalMap();
}

AnimationFrames::AnimationFrames(TextureManager& cache, bool halfSize)
    : cache(cache), halfSize(halfSize), claim(&cache.pixels)
{
}

AnimationFrames::~AnimationFrames()
{
    for (Frame& f : frames)
        DeleteObject(f.bitmap);
}

namespace
{

// What a frame costs: its decoded picture and its page, whichever is larger, since both are held while reading.
uint64_t FrameCost(int32_t width, int32_t height, int32_t pageWidth, int32_t pageHeight)
{
    return std::max(uint64_t(width) * uint64_t(height), uint64_t(pageWidth) * uint64_t(pageHeight));
}

} // namespace

bool AnimationFrames::Work(uint64_t bytes)
{
    overBudget = overBudget || !claim.Hold(bytes + pixels * 4);
    if (!overBudget) working = bytes;
    return !overBudget;
}

void AnimationFrames::PageSize(int32_t width, int32_t height, int32_t& pageWidth, int32_t& pageHeight) const
{
    TextureSize(width, height, true, halfSize, cache.maxTextureSize, pageWidth, pageHeight);
}

bool AnimationFrames::Room(int32_t width, int32_t height)
{
    if (overBudget || width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxImagePixels) return false;
    int32_t pw = 0, ph = 0;
    PageSize(width, height, pw, ph);
    const uint64_t cost = FrameCost(width, height, pw, ph);
    if (frames.size() >= kMaxAnimationPages || pixels + cost > kMaxAnimationPixels) return false;
    overBudget = !cache.pixels.Has(cost * 4);
    return !overBudget;
}

bool AnimationFrames::Add(const uint8_t* rgba, int32_t width, int32_t height, int32_t milliseconds)
{
    return Keep(rgba, size_t(width) * 4, false, width, height, milliseconds);
}

bool AnimationFrames::AddPage(const uint8_t* page, size_t stride, int32_t width, int32_t height, int32_t milliseconds)
{
    return Keep(page, stride, true, width, height, milliseconds);
}

bool AnimationFrames::Keep(const uint8_t* picture, size_t stride, bool atPageSize, int32_t width, int32_t height,
                           int32_t milliseconds)
{
    if (!picture || !Room(width, height)) return false;
    int32_t pw = 0, ph = 0;
    PageSize(width, height, pw, ph);
    const uint64_t cost = FrameCost(width, height, pw, ph);
    if (!claim.Hold(working + (pixels + cost) * 4)) return false; // Room saw that it fits
    // The page is scaled to the size it is drawn at before it is kept: once installed, a frame costs its texture.
    std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[size_t(pw) * size_t(ph) * 4]);
    if (!page) return false;
    if (atPageSize || (pw == width && ph == height)) {
        const size_t row = size_t(pw) * 4;
        for (int32_t y = 0; y < ph; ++y)
            std::memcpy(page.get() + size_t(ph - 1 - y) * row, picture + size_t(y) * stride, row);
    } else {
        ResampleFlipped(picture, width, height, page.get(), pw, ph);
    }
    CBitmap* bitmap = new (std::nothrow) CBitmap;
    if (!bitmap) return false;
    try {
        frames.push_back(Frame{bitmap, width, height, milliseconds > 0 ? milliseconds : kDefaultMilliseconds});
    } catch (const std::bad_alloc&) {
        delete bitmap;
        return false;
    }
    bitmap->width = pw;
    bitmap->height = ph;
    bitmap->pixels = page.release();
    pixels += cost;
    return true;
}

void AnimationFrames::SetMilliseconds(size_t i, int32_t milliseconds)
{
    if (i < frames.size()) frames[i].milliseconds = milliseconds > 0 ? milliseconds : kDefaultMilliseconds;
}

bool AnimationFrames::Install(Texture& texture, int32_t loopCount)
{
    if (frames.empty() || overBudget) return false;
    // The pages take over what the frames held.
    claim.Hold(0);
    if (frames.size() == 1) {
        const Frame f = frames.front();
        frames.clear();
        InstallStill(texture, f.bitmap, f.naturalWidth, f.naturalHeight);
        return texture.loaded;
    }
    uint64_t bytes = 0;
    for (const Frame& f : frames)
        bytes += PixelBytes(f.bitmap->width, f.bitmap->height);
    if (!TakePages(texture, bytes)) return false;
    const int count = int(frames.size());
    texture.GenPages(count);
    for (int i = 0; i < count; ++i) {
        Frame& f = frames[size_t(i)];
        FillPage(texture, i, f.bitmap, f.naturalWidth, f.naturalHeight);
        f.bitmap = nullptr; // the page took it
        texture.SetDuration(i, f.milliseconds);
    }
    frames.clear();
    texture.loopCount = loopCount;
    texture.loaded = true;
    return true;
}
