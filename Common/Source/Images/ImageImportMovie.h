// Animated images and movies as textures: one page per frame, each with its duration.
//
// Frames are gathered first and put into the texture only once the whole file was read, so a damaged file leaves
// the texture as it was (unloaded). A file of one frame is a still image. While the file is read, the reader's own
// pictures and every frame read are held from the cache's pixel budget; a file that would pass it leaves the texture
// unloaded as a whole.
#pragma once

#include "ImageImport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct CBitmap;
class Texture;
class TextureManager;

// Pages kept of one animation. Each page costs its decoded picture and its texture at once, so both count against
// kMaxAnimationPixels; frames past either cap are not read. While the file is read, the same cost counts against the
// cache's budget.
constexpr size_t kMaxAnimationPages = 1000;
constexpr uint64_t kMaxAnimationPixels = uint64_t(256) << 20;

// The largest movie frame decoded. Its page ends at the cache's maxTextureSize a side, and the player draws into a
// surface of at most 4096 pixels a side, so a frame beyond 4096 x 4096 pixels would only be decoded to be shrunk.
constexpr int32_t kMaxMovieFrameSide = 4096;
constexpr uint64_t kMaxMovieFramePixels = uint64_t(kMaxMovieFrameSide) * kMaxMovieFrameSide;

// The frames of one file, scaled to texture size and turned bottom-up as they come.
class AnimationFrames
{
public:
    AnimationFrames(TextureManager& cache, bool halfSize);
    ~AnimationFrames();
    AnimationFrames(const AnimationFrames&) = delete;
    AnimationFrames& operator=(const AnimationFrames&) = delete;

    // The reader's own decoded pictures (a canvas, converted frames) hold bytes of the budget from now on; false
    // when they do not fit, which ends the file.
    bool Work(uint64_t bytes);
    // True while another frame of width x height may still be added; false at the caps, and when the frame would
    // not fit in the budget, which ends the file.
    bool Room(int32_t width, int32_t height);
    // The page a frame of width x height becomes.
    void PageSize(int32_t width, int32_t height, int32_t& pageWidth, int32_t& pageHeight) const;
    // Adds a top-down RGBA picture shown for milliseconds (0 or below: 100 ms). False when it was not kept (no room,
    // no memory).
    bool Add(const uint8_t* rgba, int32_t width, int32_t height, int32_t milliseconds);
    // Adds a frame of width x height that the reader already scaled to its page (PageSize): top-down RGBA, rows
    // stride bytes apart. False as for Add.
    bool AddPage(const uint8_t* page, size_t stride, int32_t width, int32_t height, int32_t milliseconds);
    size_t Count() const { return frames.size(); }
    // Changes frame i's duration, for readers that learn it only from the frames after it (0 or below: 100 ms).
    void SetMilliseconds(size_t i, int32_t milliseconds);
    // The frames into the texture's pages and sets loaded: one frame as a still image (a bump texture becomes its
    // normal map), several as an animation playing loopCount passes (0: for ever). False, leaving the texture
    // untouched, without frames or once the budget ended the file.
    bool Install(Texture& texture, int32_t loopCount);

private:
    bool Keep(const uint8_t* picture, size_t stride, bool atPageSize, int32_t width, int32_t height,
              int32_t milliseconds);

    struct Frame {
        CBitmap* bitmap;
        int32_t naturalWidth, naturalHeight, milliseconds;
    };
    TextureManager& cache;
    bool halfSize;
    uint64_t pixels = 0;
    std::vector<Frame> frames;
    PixelClaim claim;     // the reader's pictures and the frames read
    uint64_t working = 0; // bytes of the reader's pictures
    bool overBudget = false;
};

// A still picture into the texture's one page: its natural size is kept on the page; loaded is set and a bump
// texture becomes its normal map. Takes the bitmap, and its bytes from the budget of the texture's cache: the
// texture stays unloaded when they do not fit.
void InstallStill(Texture& texture, CBitmap* bitmap, int32_t naturalWidth, int32_t naturalHeight);

// True for bytes that begin as a GIF file.
bool IsGifFile(const uint8_t* bytes, size_t size);

// A GIF file into the texture: every frame composed on the canvas as GIF animation wants it (position, clipping to
// the canvas, transparency, disposal), with its delay and the file's loop count. False, with the texture untouched,
// for a damaged file, a canvas above kMaxGifCanvasPixels or the cache's budget, pages past that budget or no frame.
bool CreateFromAnimatedGif(Texture& texture, TextureManager& cache, const uint8_t* bytes, size_t size, bool halfSize);
constexpr uint64_t kMaxGifCanvasPixels = uint64_t(16) << 20;

// A movie file into the texture, one page per video frame with the frame's duration, read from memory only; each frame
// is scaled to its page as it is converted. False, with the texture untouched, when no video stream can be decoded,
// its declared frame size is above kMaxMovieFramePixels, or its frames and pages would pass the cache's budget (the
// declared size checked before decoding). Reading ends at a frame whose size is not the declared one.
bool CreateFromQTMovie(Texture& texture, TextureManager& cache, const uint8_t* bytes, size_t size, bool halfSize);
