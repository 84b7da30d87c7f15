// Checks of a written sound, for the host scripts:
//   kub_wav_probe FILE.wav RATE CHANNELS [frames MIN MAX] [peak MIN]
// The file must be 16-bit PCM of that rate and channel count, hold between MIN and MAX frames, and have a sample
// at least MIN loud. Exit 0 when every check holds.
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kub_wav_probe FILE.wav RATE CHANNELS [frames MIN MAX] [peak MIN]\n");
        return 2;
    }
    kubhost::PcmSound sound;
    if (!kubhost::ReadWav(argv[1], sound)) {
        std::fprintf(stderr, "%s: not a 16-bit PCM WAV file\n", argv[1]);
        return 1;
    }
    if (sound.rate != std::atoi(argv[2]) || sound.channels != std::atoi(argv[3])) {
        std::fprintf(stderr, "%d Hz, %d channels; expected %s Hz, %s channels\n", sound.rate, sound.channels, argv[2],
                     argv[3]);
        return 1;
    }
    const size_t frames = sound.samples.size() / size_t(sound.channels);
    for (int i = 4; i < argc; ++i) {
        const std::string probe = argv[i];
        if (probe == "frames" && i + 2 < argc) {
            const size_t low = std::strtoul(argv[i + 1], nullptr, 10), high = std::strtoul(argv[i + 2], nullptr, 10);
            i += 2;
            if (frames < low || frames > high) {
                std::fprintf(stderr, "%zu frames, expected %zu to %zu\n", frames, low, high);
                return 1;
            }
        } else if (probe == "peak" && i + 1 < argc) {
            const int wanted = std::atoi(argv[++i]);
            int peak = 0;
            for (int16_t s : sound.samples)
                peak = std::max(peak, std::abs(int(s)));
            if (peak < wanted) {
                std::fprintf(stderr, "loudest sample %d, expected at least %d\n", peak, wanted);
                return 1;
            }
        } else {
            std::fprintf(stderr, "unknown probe %s\n", probe.c_str());
            return 2;
        }
    }
    return 0;
}
