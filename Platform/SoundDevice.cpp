// The sound output's streams and the process's record of what they played.
#include "SoundDevice.h"

#include "Clock.h"

#include <algorithm>

namespace
{

std::vector<PlayedSound> g_played;
uint64_t g_generation = 0; // a stream's entry is gone once the record was cleared after it started
bool g_capture = false;
std::vector<int16_t> g_captured;

PlayedSound g_lostEntry;

} // namespace

PlayedSound& SoundStream::Entry()
{
    if (generation != g_generation || record >= g_played.size()) return g_lostEntry;
    return g_played[record];
}

SoundStream::~SoundStream()
{
    Stop();
}

void SoundStream::Play(const std::string& name, std::vector<int16_t> sound)
{
    Stop();
    samples = std::move(sound);
    started = CurrentRunLoopClock().Now();
    playing = true;
    record = g_played.size();
    generation = g_generation;
    PlayedSound entry;
    entry.name = name;
    entry.frames = samples.size() / kSoundDeviceChannels;
    g_played.push_back(entry);
}

uint64_t SoundStream::FramesDue() const
{
    const uint64_t now = CurrentRunLoopClock().Now(); // another clock may have been put in since
    const uint64_t elapsed = now > started ? now - started : 0;
    const uint64_t frames = samples.size() / kSoundDeviceChannels;
    // Whole seconds first: the product of a long run's microseconds and the rate would overflow.
    const uint64_t due = elapsed / 1000000 * kSoundDeviceRate + elapsed % 1000000 * kSoundDeviceRate / 1000000;
    return std::min(due, frames);
}

void SoundStream::End()
{
    PlayedSound& entry = Entry();
    entry.framesPlayed = FramesDue();
    entry.ended = true;
    entry.cutOff = entry.framesPlayed < entry.frames;
    if (g_capture)
        g_captured.insert(g_captured.end(), samples.begin(),
                          samples.begin() + std::ptrdiff_t(entry.framesPlayed * kSoundDeviceChannels));
    samples.clear();
    samples.shrink_to_fit();
    playing = false;
}

void SoundStream::Stop()
{
    if (playing) End();
}

bool SoundStream::Done()
{
    if (!playing) return true;
    const uint64_t due = FramesDue();
    Entry().framesPlayed = due;
    if (due < samples.size() / kSoundDeviceChannels) return false;
    End();
    return true;
}

std::vector<PlayedSound> PlayedSounds()
{
    return g_played;
}

void ClearPlayedSounds()
{
    g_played.clear();
    ++g_generation;
}

void SetSoundCapture(bool on)
{
    g_capture = on;
    if (on) g_captured.clear();
}

const std::vector<int16_t>& CapturedSound()
{
    return g_captured;
}
