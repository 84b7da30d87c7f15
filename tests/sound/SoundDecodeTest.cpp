// Sound files to the fixed PCM form: the four formats, files of other kinds, damaged and truncated files, and the
// caps on size and length.
#include "SoundDecode.h"

#include "KubWriter.h"
#include "Mp3File.h"
#include "SoundFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

using soundfiles::Bytes;

// The largest sample in the decoded sound, so a tone is told from silence.
int Peak(const DecodedSound& sound)
{
    int peak = 0;
    for (int16_t s : sound.samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

const std::vector<int16_t> kStereoSecond = soundfiles::Tone(44100, 2, 44100);

TEST(SoundDecode, TheFourFormatsDecodeToStereoAt44100)
{
    const Bytes mp3 = soundfiles::Mp3(kStereoSecond);
    struct Case {
        const char* name;
        Bytes file;
        uint64_t minFrames, maxFrames;
        bool exact; // the samples come back as written
    };
    const Case cases[] = {
        {"WAV 16-bit stereo 44100", soundfiles::Wav(kStereoSecond, 2, 44100), 44100, 44100, true},
        {"WAV 8-bit mono 22050", soundfiles::Wav(soundfiles::Tone(11025, 1, 22050), 1, 22050, 8), 22000, 22100, false},
        {"AIFF 16-bit stereo 44100", soundfiles::Aiff(kStereoSecond, 2, 44100), 44100, 44100, true},
        {"WAV 16-bit stereo 192000", soundfiles::Wav(soundfiles::Tone(19200, 2, 192000), 2, 192000), 4400, 4420, false},
        {"AU 16-bit mono 8000", soundfiles::Au(soundfiles::Tone(8000, 1, 8000), 1, 8000), 44000, 44100, false},
        // The encoder's delay and padding come to less than three frames of 1152.
        {"MP3 128 kbit/s stereo", mp3, 44100, 44100 + 3 * 1152, false},
    };
    ASSERT_FALSE(mp3.empty()) << "libavcodec has no MP3 encoder";
    for (const Case& c : cases) {
        DecodedSound sound;
        ASSERT_TRUE(DecodeSoundBytes(c.file.data(), c.file.size(), SoundDecodeLimits(), sound)) << c.name;
        EXPECT_GE(sound.Frames(), c.minFrames) << c.name;
        EXPECT_LE(sound.Frames(), c.maxFrames) << c.name;
        EXPECT_EQ(sound.samples.size(), sound.Frames() * 2) << c.name;
        EXPECT_GT(Peak(sound), 6000) << c.name << ": the tone is there";
        if (c.exact) {
            EXPECT_TRUE(sound.samples == kStereoSecond) << c.name;
        }
    }
}

TEST(SoundDecode, FilesThatAreNoSoundOfOursDecodeToNothing)
{
    Bytes riffAdpcm = soundfiles::Wav(kStereoSecond, 2, 44100, 16, 2); // a WAV of another codec
    Bytes header = soundfiles::Wav(kStereoSecond, 2, 44100);
    header.resize(44); // the header alone, no samples
    Bytes bmp(200, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    const struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"a text file", kubwriter::Bytes({'h', 'e', 'l', 'l', 'o', ' ', 's', 'o', 'u', 'n', 'd', '\n'})},
        {"an empty file", {}},
        {"a WAV of ADPCM", riffAdpcm},
        {"a WAV without samples", header},
        {"a picture", bmp},
        // Resampling this one down would take gigabytes.
        {"a WAV declaring 2 GHz", soundfiles::Wav(soundfiles::Tone(1000, 2, 44100), 2, 2000000000)},
    };
    for (const Case& c : cases) {
        DecodedSound sound;
        sound.samples.assign(10, 1);
        EXPECT_FALSE(DecodeSoundBytes(c.file.data(), c.file.size(), SoundDecodeLimits(), sound)) << c.name;
        EXPECT_TRUE(sound.samples.empty()) << c.name;
    }
}

// Every prefix of a WAV either fails or gives no more than the full file's frames; a prefix holding a tenth of
// the samples plays that tenth.
TEST(SoundDecode, TruncatedFilesPlayWhatTheyHoldOrNothing)
{
    const Bytes full = soundfiles::Wav(soundfiles::Tone(2000, 2, 44100), 2, 44100);
    for (size_t size = 0; size < full.size(); size += 7) {
        DecodedSound sound;
        if (DecodeSoundBytes(full.data(), size, SoundDecodeLimits(), sound)) {
            EXPECT_GT(size, 44u) << "a prefix within the header decodes";
            EXPECT_LE(sound.Frames(), (size - 44) / 4) << size;
        }
    }
    DecodedSound sound;
    ASSERT_TRUE(DecodeSoundBytes(full.data(), 44 + 800, SoundDecodeLimits(), sound));
    EXPECT_EQ(sound.Frames(), 200u);
    const Bytes mp3 = soundfiles::Mp3(kStereoSecond);
    ASSERT_TRUE(DecodeSoundBytes(mp3.data(), mp3.size() / 2, SoundDecodeLimits(), sound));
    EXPECT_LT(sound.Frames(), 44100u * 2 / 3) << "half an MP3 plays about half the sound";
}

TEST(SoundDecode, CapsOnSizeAndLength)
{
    kubwriter::ScratchDir dir;
    const Bytes wav = soundfiles::Wav(kStereoSecond, 2, 44100);
    const std::string path = dir.Write("second.wav", wav);
    DecodedSound sound;

    SoundDecodeLimits small;
    small.maxFileBytes = wav.size() - 1;
    EXPECT_FALSE(DecodeSoundFile(path.c_str(), small, sound)) << "a file over the size cap is not read";
    EXPECT_FALSE(DecodeSoundBytes(wav.data(), wav.size(), small, sound));
    small.maxFileBytes = wav.size();
    EXPECT_TRUE(DecodeSoundFile(path.c_str(), small, sound)) << "a file at the cap is";

    SoundDecodeLimits shortOnes;
    shortOnes.maxFrames = 1000;
    ASSERT_TRUE(DecodeSoundFile(path.c_str(), shortOnes, sound));
    EXPECT_EQ(sound.Frames(), 1000u) << "a longer sound is cut off at the cap";
    EXPECT_TRUE(std::equal(sound.samples.begin(), sound.samples.end(), kStereoSecond.begin()));
    const Bytes mp3 = soundfiles::Mp3(kStereoSecond);
    ASSERT_TRUE(DecodeSoundBytes(mp3.data(), mp3.size(), shortOnes, sound));
    EXPECT_EQ(sound.Frames(), 1000u);

    EXPECT_FALSE(DecodeSoundFile((dir.path() + "missing.wav").c_str(), SoundDecodeLimits(), sound));
    EXPECT_FALSE(DecodeSoundFile(dir.path().c_str(), SoundDecodeLimits(), sound)) << "a folder";
}

} // namespace
