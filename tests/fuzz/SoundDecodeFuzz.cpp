// Sound files through the decoder, from memory, under caps scaled to these runs: a file decodes to whole stereo
// frames within the length cap, or to nothing.
#include "SoundDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundDecodeLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxFrames = 10 * kDecodedSoundRate;
    DecodedSound sound;
    if (DecodeSoundBytes(data, size, limits, sound)) {
        if (sound.Frames() == 0 || sound.Frames() > limits.maxFrames || sound.samples.size() % 2) __builtin_trap();
    } else if (!sound.samples.empty()) {
        __builtin_trap();
    }
    return 0;
}
