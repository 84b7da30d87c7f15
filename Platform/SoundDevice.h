// The sound output: a stand-in that sounds nothing and keeps a record instead. A player opens one stream and plays
// one sound on it at a time. A stream consumes its samples on the run loop's clock (Clock.h), so a sound is done its
// length after it started, in that clock's time: virtual in tests and the host. The process keeps a record of every
// sound played and, with capture on, the samples each consumed, for the host to write out. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSoundDeviceRate = 44100;
constexpr int kSoundDeviceChannels = 2; // samples are signed 16-bit, interleaved

struct PlayedSound {
    std::string name;          // as handed to Play
    uint64_t frames = 0;       // the sound's length
    uint64_t framesPlayed = 0; // consumed so far; up to its end or to where it was cut off
    bool ended = false;        // no longer playing
    bool cutOff = false;       // ended before all its frames were consumed
};

class SoundStream
{
public:
    SoundStream() = default;
    ~SoundStream(); // a sound still playing is cut off
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Starts a sound of interleaved samples now, cutting off the one playing.
    void Play(const std::string& name, std::vector<int16_t> samples);
    // Cuts off the sound playing; nothing when none plays.
    void Stop();
    // Consumes the samples due by now; true when no sound plays (it has ended, or none was started).
    bool Done();

private:
    uint64_t FramesDue() const;
    PlayedSound& Entry();
    void End();

    std::vector<int16_t> samples;
    uint64_t started = 0; // clock time of Play, microseconds
    size_t record = 0;    // index of its entry in the record
    uint64_t generation = 0;
    bool playing = false;
};

// Every sound played in this process, in the order started.
std::vector<PlayedSound> PlayedSounds();
void ClearPlayedSounds();
// While on, the samples each sound consumed are kept, appended as each sound ends. Turning it on empties them.
void SetSoundCapture(bool on);
const std::vector<int16_t>& CapturedSound();
