// Texture pages: making and destroying a texture's page list, and choosing the page an animated texture shows.
#include "TextureManager.h"

#include "TextureUpload.h"

#include <cstdint>

namespace
{

// Milliseconds of one animation tick.
constexpr int64_t kTickMilliseconds = 33;

} // namespace

Page::~Page()
{
    if (textureName != 0) {
        if (TextureUpload* upload = texture ? texture->Upload() : nullptr) upload->Delete(textureName);
    }
    delete[] originalPixels;
    if (texture && texture->manager) texture->manager->pixels.Give(budgetBytes);
}

// The page array is destroyed by delete[], which runs the page destructors from the last page to the first.
Texture::~Texture() = default;

void Texture::GenPages(int n)
{
    pages.reset();
    pageCount = 0;
    // The old page index and durations described pages that are gone.
    currentPage = 0;
    totalDuration = 0;
    if (n <= 0) return;
    pages.reset(new Page[n]);
    for (int i = 0; i < n; ++i)
        pages[i].texture = this;
    pageCount = n;
}

int Texture::Play(int ticks)
{
    if (stopped || pageCount < 2 || totalDuration <= 0) return 0;
    const int64_t elapsed = ticks > 0 ? int64_t(ticks) * kTickMilliseconds : 0;
    if (loopCount != 0 && loopCount <= elapsed / totalDuration) return 0;
    const int64_t position = elapsed % totalDuration;
    int64_t sum = 0;
    for (int32_t i = 0; i < pageCount; ++i) {
        sum += pages[i].duration;
        if (sum <= position) continue;
        if (i == currentPage) return 0;
        currentPage = i;
        return 1;
    }
    return 0; // the durations do not reach the total: keep the page shown
}
