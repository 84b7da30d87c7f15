// 16-bit PCM WAV files: a RIFF header with its "fmt " and "data" chunks.
#include "WavFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace kubhost
{

namespace
{

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

void Put(std::vector<uint8_t>& b, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

uint32_t Get(const uint8_t* p, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

bool WriteWav(const std::string& path, const PcmSound& sound)
{
    const uint32_t dataSize = uint32_t(sound.samples.size() * 2);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put(b, 36 + dataSize, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(b, 16, 4);
    Put(b, 1, 2); // PCM
    Put(b, uint32_t(sound.channels), 2);
    Put(b, uint32_t(sound.rate), 4);
    Put(b, uint32_t(sound.rate * sound.channels * 2), 4);
    Put(b, uint32_t(sound.channels * 2), 2);
    Put(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put(b, dataSize, 4);
    for (int16_t s : sound.samples)
        Put(b, uint16_t(s), 2);
    File file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(b.data(), 1, b.size(), file.get()) != b.size()) return false;
    return std::fclose(file.release()) == 0;
}

bool ReadWav(const std::string& path, PcmSound& sound)
{
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::vector<uint8_t> b;
    uint8_t block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;)
        b.insert(b.end(), block, block + got);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Get(&b[at + 4], 4);
        const uint8_t* body = &b[at + 8];
        if (size > b.size() - at - 8) return false;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            if (Get(body, 2) != 1 || Get(body + 14, 2) != 16) return false;
            sound.channels = int(Get(body + 2, 2));
            sound.rate = int(Get(body + 4, 4));
            haveFormat = sound.channels > 0;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && haveFormat) {
            sound.samples.resize(size / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = int16_t(Get(body + 2 * i, 2));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

} // namespace kubhost
