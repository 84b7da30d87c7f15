// Sound files decoded by the media module, which holds every use of FFmpeg: its libraries are loaded with the
// module when the first sound or movie needs them.
#include "SoundDecode.h"

#include "MediaModule.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace
{

void AddSamples(void* context, const int16_t* samples, size_t frames)
{
    auto& out = *static_cast<DecodedSound*>(context);
    out.samples.assign(samples, samples + frames * kDecodedSoundChannels);
}

} // namespace

bool DecodeSoundBytes(const uint8_t* bytes, size_t size, const SoundDecodeLimits& limits, DecodedSound& out)
{
    out.samples.clear();
    if (!bytes || size == 0 || size > limits.maxFileBytes || limits.maxFrames == 0) return false;
    const KubMediaInterface* media = MediaModule();
    if (!media) return false;
    const KubSoundSamples samples = {&out, &AddSamples};
    if (!media->decodeSound(bytes, size, limits.maxFrames, &samples) || out.Frames() == 0) {
        out.samples.clear();
        out.samples.shrink_to_fit();
        return false;
    }
    return true;
}

bool DecodeSoundFile(const char* posixPath, const SoundDecodeLimits& limits, DecodedSound& out)
{
    out.samples.clear();
    if (!posixPath) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(posixPath, "rb"), &std::fclose);
    struct stat status;
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        uint64_t(status.st_size) > limits.maxFileBytes)
        return false;
    std::vector<uint8_t> bytes(size_t(status.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    return DecodeSoundBytes(bytes.data(), bytes.size(), limits, out);
}
