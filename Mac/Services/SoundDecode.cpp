// Sound files decoded by the media module, which holds every use of FFmpeg: its libraries are loaded with the
// module when the first sound or movie needs them.
#include "SoundDecode.h"

#include "MediaModule.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>

namespace
{

// What the module hands over; nothing thrown goes back into it.
struct Receiver {
    DecodedSound& out;
    // Set on the first allocation failure. Later blocks are then dropped, and DecodeSoundBytes
    // reports failure.
    bool failed = false;
};

// frames counts frames, not samples: 1024 stereo frames append 2048 samples.
void AddSamples(void* context, const int16_t* samples, size_t frames)
{
    auto& receiver = *static_cast<Receiver*>(context);
    if (receiver.failed) return;
    // bad_alloc is caught here so that no exception passes back through the module's callback.
    try {
        receiver.out.samples.insert(receiver.out.samples.end(), samples, samples + frames * kDecodedSoundChannels);
    } catch (const std::bad_alloc&) {
        receiver.failed = true;
    }
}

void ReserveSamples(void* context, size_t frames)
{
    auto& receiver = *static_cast<Receiver*>(context);
    try {
        // A failed reserve only marks failure; the decode goes on until the module returns.
        receiver.out.samples.reserve(frames * kDecodedSoundChannels);
    } catch (const std::bad_alloc&) {
        receiver.failed = true;
    }
}

} // namespace

bool DecodeSoundBytes(const uint8_t* bytes, size_t size, const SoundDecodeLimits& limits, DecodedSound& out)
{
    out.samples.clear();
    // A maxFrames of 0 could keep no frame, so it is refused up front.
    if (!bytes || size == 0 || size > limits.maxFileBytes || limits.maxFrames == 0) return false;
    const KubMediaInterface* media = MediaModule();
    if (!media) return false;
    Receiver receiver{out};
    // The receiver lives on this stack frame, so the module may use the context only until
    // decodeSound returns.
    const KubSoundSamples samples = {&receiver, &AddSamples, &ReserveSamples};
    // Even a decode the module reports as good fails when memory ran out or no frame arrived;
    // partial samples are dropped.
    if (!media->decodeSound(bytes, size, limits.maxFrames, &samples) || receiver.failed || out.Frames() == 0) {
        out.samples.clear();
        // shrink_to_fit also frees capacity the size hint reserved.
        out.samples.shrink_to_fit();
        return false;
    }
    return true;
}

bool DecodeSoundFile(const char* posixPath, const SoundDecodeLimits& limits, DecodedSound& out)
{
    out.samples.clear();
    if (!posixPath) return false;
    // fclose closes the file on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(posixPath, "rb"), &std::fclose);
    struct stat status;
    // fstat checks the file already opened. Directories, devices, empty files and files over the
    // limit are refused before any buffer is allocated.
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        uint64_t(status.st_size) > limits.maxFileBytes)
        return false;
    std::vector<uint8_t> bytes(size_t(status.st_size));
    // A short read fails instead of decoding a truncated file.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    return DecodeSoundBytes(bytes.data(), bytes.size(), limits, out);
}
