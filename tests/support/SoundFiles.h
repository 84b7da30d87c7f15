// Small sound files written in the test: a tone as samples, and the samples as a WAV (8- or 16-bit), AIFF or AU
// file. Mp3File.h makes MP3 streams.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace soundfiles
{

using Bytes = std::vector<uint8_t>;

// A sine of the given pitch, the same in every channel, interleaved.
inline std::vector<int16_t> Tone(uint32_t frames, int channels, int rate, double hertz = 440, int amplitude = 12000)
{
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = int16_t(amplitude * std::sin(6.283185307 * hertz * i / rate));
    return samples;
}

inline void Put(Bytes& b, uint32_t v, int size, bool bigEndian)
{
    for (int i = 0; i < size; ++i)
        b.push_back(uint8_t(v >> (8 * (bigEndian ? size - 1 - i : i))));
}
inline void Put(Bytes& b, const char* tag)
{
    b.insert(b.end(), tag, tag + 4);
}

// bits 8 (unsigned samples, the top byte of each) or 16; format 1 is PCM, other tags for files of another codec.
inline Bytes Wav(const std::vector<int16_t>& samples, int channels, int rate, int bits = 16, uint16_t format = 1)
{
    const uint32_t dataSize = uint32_t(samples.size() * size_t(bits / 8));
    Bytes b;
    Put(b, "RIFF");
    Put(b, 36 + dataSize, 4, false);
    Put(b, "WAVE");
    Put(b, "fmt ");
    Put(b, 16, 4, false);
    Put(b, format, 2, false);
    Put(b, uint32_t(channels), 2, false);
    Put(b, uint32_t(rate), 4, false);
    Put(b, uint32_t(uint64_t(rate) * uint64_t(channels * bits / 8)), 4, false); // the byte rate wraps for huge rates
    Put(b, uint32_t(channels * bits / 8), 2, false);
    Put(b, uint32_t(bits), 2, false);
    Put(b, "data");
    Put(b, dataSize, 4, false);
    for (int16_t s : samples)
        if (bits == 8)
            b.push_back(uint8_t((s >> 8) + 128));
        else
            Put(b, uint16_t(s), 2, false);
    return b;
}

// 16-bit big-endian samples; the rate as the 80-bit extended number AIFF keeps.
inline Bytes Aiff(const std::vector<int16_t>& samples, int channels, int rate)
{
    const uint32_t frames = uint32_t(samples.size() / size_t(channels));
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    Bytes b;
    Put(b, "FORM");
    Put(b, 4 + 26 + 16 + dataSize, 4, true);
    Put(b, "AIFF");
    Put(b, "COMM");
    Put(b, 18, 4, true);
    Put(b, uint32_t(channels), 2, true);
    Put(b, frames, 4, true);
    Put(b, 16, 2, true);
    int exponent = 0;
    while ((uint64_t(1) << (exponent + 1)) <= uint64_t(rate))
        ++exponent;
    Put(b, uint32_t(16383 + exponent), 2, true);
    const uint64_t mantissa = uint64_t(rate) << (63 - exponent);
    Put(b, uint32_t(mantissa >> 32), 4, true);
    Put(b, uint32_t(mantissa), 4, true);
    Put(b, "SSND");
    Put(b, 8 + dataSize, 4, true);
    Put(b, 0, 4, true);
    Put(b, 0, 4, true);
    for (int16_t s : samples)
        Put(b, uint16_t(s), 2, true);
    return b;
}

// 16-bit linear big-endian samples.
inline Bytes Au(const std::vector<int16_t>& samples, int channels, int rate)
{
    Bytes b;
    Put(b, ".snd");
    Put(b, 24, 4, true);
    Put(b, uint32_t(samples.size() * 2), 4, true);
    Put(b, 3, 4, true);
    Put(b, uint32_t(rate), 4, true);
    Put(b, uint32_t(channels), 4, true);
    for (int16_t s : samples)
        Put(b, uint16_t(s), 2, true);
    return b;
}

} // namespace soundfiles
