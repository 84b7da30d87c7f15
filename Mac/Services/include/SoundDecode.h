// Sound files decoded to one fixed PCM form: signed 16-bit samples, interleaved stereo, 44100 frames a second.
// Only WAV, AIFF, AU and MP3 files are read; the media module decodes them.
#pragma once

#include "KubMedia.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kDecodedSoundRate = KUB_SOUND_RATE;
constexpr int kDecodedSoundChannels = KUB_SOUND_CHANNELS;

// A page's sounds are cues and short loops: bigger files are not read at all, longer sounds are cut off (the
// decoded form of the longest takes 32 MB).
constexpr uint64_t kSoundMaxFileBytes = uint64_t(16) << 20;
constexpr uint64_t kSoundMaxSeconds = 180;

struct SoundDecodeLimits {
    uint64_t maxFileBytes = kSoundMaxFileBytes;
    uint64_t maxFrames = kSoundMaxSeconds * kDecodedSoundRate;
};

struct DecodedSound {
    std::vector<int16_t> samples; // kDecodedSoundChannels a frame
    uint64_t Frames() const { return samples.size() / kDecodedSoundChannels; }
};

// Decodes the file at posixPath. True with at least one frame in out (at most limits.maxFrames: the rest is cut
// off); false with out empty when the file cannot be read, is bigger than limits.maxFileBytes, is not one of the
// four formats or holds no audio that decodes, and when the media module is missing.
bool DecodeSoundFile(const char* posixPath, const SoundDecodeLimits& limits, DecodedSound& out);
// The same for a file's bytes held in memory.
bool DecodeSoundBytes(const uint8_t* bytes, size_t size, const SoundDecodeLimits& limits, DecodedSound& out);
