// WAV files of 16-bit PCM: what the host heard, written out, and read back by the test checker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kubhost
{

struct PcmSound {
    int channels = 2;
    int rate = 44100;
    std::vector<int16_t> samples; // interleaved
};

// Writes the sound (an empty one too); false when the file cannot be written.
bool WriteWav(const std::string& path, const PcmSound& sound);
// Reads a 16-bit PCM WAV file; false when the file is not one.
bool ReadWav(const std::string& path, PcmSound& sound);

} // namespace kubhost
