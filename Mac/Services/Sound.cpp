// Sound playback on the platform's sound output, and the table of downloaded sound files.
#include "Sound.h"

#include "SoundDecode.h"
#include "SoundDevice.h"
#include "WinShims.h"

#include <algorithm>

// PlayFile hands decoded samples to the output without converting them, so the decoder's rate and
// channel count must equal the device's. A mismatch fails the build rather than playing at the
// wrong speed.
static_assert(kDecodedSoundRate == kSoundDeviceRate && kDecodedSoundChannels == kSoundDeviceChannels,
              "the decoder's form is the output's");

namespace
{

// The player hands paths over with ':' between folders; the file system wants '/'.
std::string PosixSoundPath(const char* path)
{
    std::string posix = path;
    // Every ':' is replaced, so "Disk:Sounds:a.wav" becomes "Disk/Sounds/a.wav".
    std::replace(posix.begin(), posix.end(), ':', '/');
    return posix;
}

} // namespace

// ---- CSound -------------------------------------------------------------------------------------------------------

CSound::CSound() : available(true), output(new SoundStream) {}

CSound::~CSound()
{
    // Disposing through ClearTask stops the output and removes a file marked for removal before
    // the output is destroyed.
    ClearTask();
}

void CSound::PlayFile(const char* path, bool)
{
    if (!available || !path) return;
    // The old sound is disposed of before decoding, so a file that fails to decode still cuts it
    // off and leaves movie null.
    ClearTask();
    const std::string posix = PosixSoundPath(path);
    DecodedSound decoded;
    if (!DecodeSoundFile(posix.c_str(), SoundDecodeLimits(), decoded)) return;
    output->Play(posix, std::move(decoded.samples));
    // The movie keeps the converted path, which is what RemoveFileWhenDone compares against.
    movie.reset(new SoundMovie{posix, false});
}

void CSound::OnTask()
{
    if (!available || !movie) return;
    // A sound still playing stays until a later tick finds the output done.
    if (output->Done()) ClearTask();
}

void CSound::ClearTask()
{
    // The movie check makes a second call do nothing, so a marked file is unlinked at most once.
    if (!available || !movie) return;
    output->Stop();
    if (movie->removeFile) fsunlink(movie->path.c_str());
    movie.reset();
}

void CSound::Stop()
{
    // The movie is kept, so a marked file is removed only by the next OnTask, ClearTask or
    // PlayFile.
    if (available && movie) output->Stop();
}

void CSound::RemoveFileWhenDone(const std::string& posixPath)
{
    // When no movie has this path, nothing will dispose of the file later, so it is removed now.
    if (movie && movie->path == posixPath)
        movie->removeFile = true;
    else
        fsunlink(posixPath.c_str());
}

// ---- CSoundColl ---------------------------------------------------------------------------------------------------

CSoundColl::~CSoundColl()
{
    // Pairs with an empty path are skipped.
    for (const auto& sound : sounds)
        if (!sound.second.empty()) fsunlink(sound.second.c_str());
}

bool CSoundColl::Add(const std::string& name, const std::string& localPath)
{
    // Names are not checked for repeats, so a repeated name takes a slot, and Get keeps answering
    // the first one.
    if (sounds.size() >= kMaxSounds) return false;
    sounds.emplace_back(name, localPath);
    return true;
}

bool CSoundColl::Get(const std::string& name, std::string& path) const
{
    for (const auto& sound : sounds)
        if (sound.first == name) {
            path = sound.second;
            return true;
        }
    return false;
}
