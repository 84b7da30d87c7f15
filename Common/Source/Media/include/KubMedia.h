// The media module's interface: the readers that need FFmpeg live in a module of their own (KubMedia.so, beside
// KubPlugin.so in the bundle), so the player loads FFmpeg's libraries only when the first file needs them. Plain C:
// the module and the player share no C++ runtime state, and no exception crosses between them.
//
// One table of entries, asked for by version. Each reader is one entry; a new reader is one more entry at the end
// of the table, with a new version number, and the player checks `size` before it calls an entry past the first.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KUB_MEDIA_VERSION 2u

// The one form every sound is decoded to: signed 16-bit samples, interleaved stereo, 44100 frames a second.
#define KUB_SOUND_RATE 44100
#define KUB_SOUND_CHANNELS 2

// Where a movie's frames go. The player keeps the pages and the budget they count against; the module decodes and
// scales. Callbacks that answer int answer 0 to end the file.
typedef struct KubMovieFrames {
    void* context;
    // The page a frame of width x height becomes.
    void (*pageSize)(void* context, int32_t width, int32_t height, int32_t* pageWidth, int32_t* pageHeight);
    // The module's own pictures (a converted frame) hold bytes of the budget from now on.
    int (*work)(void* context, uint64_t bytes);
    // A frame of the movie's width x height, already scaled to its page: top-down RGBA, rows stride bytes apart.
    int (*addPage)(void* context, const uint8_t* page, size_t stride, int32_t width, int32_t height);
    // Page index's duration, once the frames after it have told it (0 or below: the default).
    void (*setMilliseconds)(void* context, size_t index, int32_t milliseconds);
    // Whether another frame of width x height may still be added.
    int (*room)(void* context, int32_t width, int32_t height);
} KubMovieFrames;

// Where a sound's samples go, as they are decoded (KUB_SOUND_CHANNELS samples a frame). A decode that fails may have
// added some: the receiver drops them. reserve, when given, hears the length the file declares, within the cap.
typedef struct KubSoundSamples {
    void* context;
    void (*add)(void* context, const int16_t* samples, size_t frames);
    void (*reserve)(void* context, size_t frames);
} KubSoundSamples;

typedef struct KubMediaInterface {
    uint32_t version;
    uint32_t size; // sizeof the table the module was built with
    // A movie file in memory into frames, one page per video frame of its first decodable video stream. Nothing is
    // decoded when a size the streams declare is above maxFramePixels. 0 when no video stream could be opened (no
    // page was added); 1 otherwise, however many pages were kept.
    int (*readMovie)(const uint8_t* bytes, size_t size, int64_t maxFramePixels, const KubMovieFrames* frames);
    // A sound file in memory (WAV, AIFF, AU or MP3) into the one sound form, at most maxFrames frames (the rest is
    // cut off). 0 when it is none of those or holds no audio that decodes; 1 otherwise.
    int (*decodeSound)(const uint8_t* bytes, size_t size, uint64_t maxFrames, const KubSoundSamples* samples);
} KubMediaInterface;

// The module's one exported symbol: its table when it offers version (or a later one that keeps its entries), else
// null.
const KubMediaInterface* KubMediaEntry(uint32_t version);
typedef const KubMediaInterface* (*KubMediaEntryFunc)(uint32_t version);

#ifdef __cplusplus
}
#endif
