// Movies as textures: the media module decodes and scales the frames, the frames collection keeps them as pages
// within the caps and the cache's budget.
#include "ImageImportMovie.h"

#include "ImageImport.h"
#include "MediaModule.h"
#include "TextureManager.h"

#include <algorithm>

namespace
{

// The largest frame decoded, and within it, one that the budget has room for (a frame counts as one picture of its
// size, as the frames read do). Larger ones are refused before they are decoded, also when the streams are probed.
int64_t MaxFramePixels(const PixelBudget& budget)
{
    const uint64_t left = budget.taken < budget.limit ? budget.limit - budget.taken : 0;
    return int64_t(std::min<uint64_t>(kMaxMovieFramePixels, left / 4));
}

// The frames collection as the module's callbacks see it.
KubMovieFrames FramesFor(AnimationFrames& frames)
{
    KubMovieFrames sink{};
    sink.context = &frames;
    sink.pageSize = [](void* c, int32_t width, int32_t height, int32_t* pageWidth, int32_t* pageHeight) {
        static_cast<AnimationFrames*>(c)->PageSize(width, height, *pageWidth, *pageHeight);
    };
    sink.work = [](void* c, uint64_t bytes) { return int(static_cast<AnimationFrames*>(c)->Work(bytes)); };
    sink.addPage = [](void* c, const uint8_t* page, size_t stride, int32_t width, int32_t height) {
        return int(static_cast<AnimationFrames*>(c)->AddPage(page, stride, width, height, 0));
    };
    sink.setMilliseconds = [](void* c, size_t i, int32_t milliseconds) {
        static_cast<AnimationFrames*>(c)->SetMilliseconds(i, milliseconds);
    };
    sink.room = [](void* c, int32_t width, int32_t height) {
        return int(static_cast<AnimationFrames*>(c)->Room(width, height));
    };
    return sink;
}

} // namespace

bool CreateFromQTMovie(Texture& texture, TextureManager& cache, const uint8_t* bytes, size_t size, bool halfSize)
{
    if (!bytes || size == 0) return false;
    // Loaded here, on the first movie: the module and FFmpeg's libraries cost more to load than the rest of the
    // player. Without it the movie is unreadable, as a damaged one is.
    const KubMediaInterface* media = MediaModule();
    if (!media) return false;
    AnimationFrames frames(cache, halfSize);
    const KubMovieFrames sink = FramesFor(frames);
    if (!media->readMovie(bytes, size, MaxFramePixels(cache.pixels), &sink)) return false;
    return frames.Install(texture, 0);
}
