// The sound player and its table over the platform's sound output, on a virtual run-loop clock: one sound at a
// time, done after its length, stopping, and which downloaded files go when.
#include "Sound.h"

#include "Clock.h"
#include "KubWriter.h"
#include "SoundDevice.h"
#include "SoundFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace
{

// Any path that stat can describe counts, folders included.
bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The player's way of naming a file to the sound player.
std::string Folders(std::string path)
{
    // The sound player gets ':'-separated paths; Last().name is the '/' form again, so the sound
    // player turns them back.
    std::replace(path.begin(), path.end(), '/', ':');
    return path;
}

// A virtual clock for the output, and sounds of a given length in a folder of their own.
struct SoundRig {
    SoundRig()
    {
        // Attaches the virtual clock and clears the record of played sounds, so each test sees
        // only its own sounds.
        SetCurrentRunLoopClock(&clock);
        ClearPlayedSounds();
    }
    ~SoundRig() { SetCurrentRunLoopClock(nullptr); }

    // A WAV of milliseconds of a tone (stereo, 44100 Hz).
    std::string Wav(const std::string& name, uint32_t milliseconds)
    {
        // The frame count is 44100 per second: 500 ms gives 22050 frames, 100 ms gives 4410.
        return dir.Write(name, soundfiles::Wav(soundfiles::Tone(44100 * milliseconds / 1000, 2, 44100), 2, 44100));
    }
    // The clock moves a thousand units per millisecond, as the counts below bear out: 250 ms plays
    // 11025 frames.
    void Advance(uint64_t milliseconds) { clock.Advance(milliseconds * 1000); }
    PlayedSound Last() const
    {
        const std::vector<PlayedSound> played = PlayedSounds();
        // Answers a default PlayedSound when nothing has played yet.
        return played.empty() ? PlayedSound() : played.back();
    }

    VirtualRunLoopClock clock{5000000};
    kubwriter::ScratchDir dir;
};

TEST(Sound, ASoundIsDoneAfterItsLengthAndThenTheNextPlays)
{
    SoundRig rig;
    const std::string a = rig.Wav("a.wav", 500), b = rig.Wav("b.wav", 200);
    CSound sound;
    sound.PlayFile(Folders(a).c_str(), true);
    ASSERT_TRUE(sound.movie);
    EXPECT_EQ(rig.Last().name, a) << "the path is the file's again";
    EXPECT_EQ(rig.Last().frames, 22050u);
    rig.Advance(250);
    sound.OnTask();
    EXPECT_TRUE(sound.movie) << "half way";
    // 250 ms at 44100 frames a second is 11025 frames.
    EXPECT_EQ(rig.Last().framesPlayed, 11025u);
    rig.Advance(250);
    sound.OnTask();
    // OnTask disposes of the movie once the full length has passed; the sound counts as ended but
    // not cut off.
    EXPECT_FALSE(sound.movie) << "done at its length";
    EXPECT_TRUE(rig.Last().ended);
    EXPECT_FALSE(rig.Last().cutOff);
    EXPECT_EQ(rig.Last().framesPlayed, 22050u);

    sound.PlayFile(Folders(b).c_str(), true);
    rig.Advance(300);
    // b lasts 200 ms, so 300 ms is past its end.
    sound.OnTask();
    EXPECT_FALSE(sound.movie);
    ASSERT_EQ(PlayedSounds().size(), 2u);
    EXPECT_EQ(rig.Last().name, b);
    EXPECT_FALSE(rig.Last().cutOff);
}

TEST(Sound, ASecondSoundCutsTheFirstOffAtOnce)
{
    SoundRig rig;
    const std::string a = rig.Wav("a.wav", 1000), b = rig.Wav("b.wav", 1000);
    CSound sound;
    sound.PlayFile(Folders(a).c_str(), true);
    rig.Advance(100);
    sound.PlayFile(Folders(b).c_str(), true);
    const std::vector<PlayedSound> played = PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].ended && played[0].cutOff);
    // The first sound was cut off after 100 ms, that is 4410 frames.
    EXPECT_EQ(played[0].framesPlayed, 4410u);
    EXPECT_FALSE(played[1].ended);
    ASSERT_TRUE(sound.movie);
    EXPECT_EQ(sound.movie->path, b);
}

TEST(Sound, StopLeavesTheMovieUntilItIsDisposedOfAndAFurtherPlayStartsNormally)
{
    SoundRig rig;
    const std::string a = rig.Wav("a.wav", 1000), b = rig.Wav("b.wav", 100);
    CSound sound;
    sound.PlayFile(Folders(a).c_str(), true);
    rig.Advance(100);
    // Stop cuts the sound off but keeps the movie; only the next OnTask disposes of it.
    sound.Stop();
    EXPECT_TRUE(sound.movie) << "stopped, not yet disposed of";
    EXPECT_TRUE(rig.Last().cutOff);
    // A second Stop adds no record and changes nothing.
    sound.Stop(); // again: nothing
    sound.PlayFile(Folders(b).c_str(), true);
    ASSERT_TRUE(sound.movie);
    EXPECT_EQ(rig.Last().name, b);
    rig.Advance(100);
    sound.OnTask();
    EXPECT_FALSE(sound.movie);
    EXPECT_FALSE(rig.Last().cutOff);
    EXPECT_EQ(rig.Last().framesPlayed, 4410u);
}

TEST(Sound, AFileThatDoesNotDecodePlaysNothingAndLeavesNoMovie)
{
    SoundRig rig;
    const std::string a = rig.Wav("a.wav", 1000);
    const std::string text = rig.dir.Write("notes.wav", kubwriter::Bytes{'n', 'o', 't', 'e', 's'});
    CSound sound;
    sound.PlayFile(Folders(a).c_str(), true);
    // A file that does not decode still cuts off the playing sound, and leaves no movie.
    sound.PlayFile(Folders(text).c_str(), true);
    EXPECT_FALSE(sound.movie);
    ASSERT_EQ(PlayedSounds().size(), 1u);
    EXPECT_TRUE(rig.Last().cutOff) << "the old sound is gone all the same";
    // A missing file and a null path play nothing, and the later calls add no record.
    sound.PlayFile(Folders(rig.dir.path() + "missing.wav").c_str(), true);
    sound.PlayFile(nullptr, true);
    EXPECT_FALSE(sound.movie);
    sound.OnTask();
    sound.Stop();
    sound.ClearTask();
    EXPECT_EQ(PlayedSounds().size(), 1u);
}

// A downloaded copy nobody keeps goes with its sound: when it is done, cut off, stopped and disposed of, or when the
// player goes; at once when it plays nothing. A file the sound player was not told about stays.
TEST(Sound, AFileHandedOverIsRemovedWhenItsSoundIsDisposedOf)
{
    SoundRig rig;
    struct Case {
        const char* name;
        void (*end)(CSound&, SoundRig&, const std::string& other);
    } const cases[] = {
        {"done", [](CSound& s, SoundRig& r, const std::string&) { r.Advance(200), s.OnTask(); }},
        {"cut off by the next sound", [](CSound& s, SoundRig&, const std::string& other) {
             s.PlayFile(Folders(other).c_str(), true);
         }},
        {"stopped", [](CSound& s, SoundRig&, const std::string&) { s.Stop(), s.OnTask(); }},
        {"cleared", [](CSound& s, SoundRig&, const std::string&) { s.ClearTask(); }},
    };
    // This file is never handed over for removal, so it must outlive every case.
    const std::string other = rig.Wav("kept.wav", 50);
    for (const Case& c : cases) {
        // The same name is written anew for each case, since the previous case removed it.
        const std::string temporary = rig.Wav("download.tmp", 100);
        CSound sound;
        sound.PlayFile(Folders(temporary).c_str(), true);
        sound.RemoveFileWhenDone(temporary);
        // 50 ms into a 100 ms sound, so the file must still be there.
        rig.Advance(50);
        sound.OnTask();
        EXPECT_TRUE(Exists(temporary)) << c.name << ": still playing";
        c.end(sound, rig, other);
        EXPECT_FALSE(Exists(temporary)) << c.name;
    }
    EXPECT_TRUE(Exists(other));

    const std::string temporary = rig.Wav("download.tmp", 100);
    {
        CSound sound;
        sound.PlayFile(Folders(temporary).c_str(), true);
        // The block's end destroys the player while the sound plays, which must remove the file.
        sound.RemoveFileWhenDone(temporary);
    }
    EXPECT_FALSE(Exists(temporary)) << "the player went";
    const std::string broken = rig.dir.Write("broken.tmp", kubwriter::Bytes{1, 2, 3});
    CSound sound;
    sound.PlayFile(Folders(broken).c_str(), true);
    // The file is handed over after nothing played, so it goes at once.
    sound.RemoveFileWhenDone(broken);
    EXPECT_FALSE(Exists(broken)) << "plays nothing: removed at once";
}

TEST(SoundColl, GetFindsTheFirstPairOfExactlyThatName)
{
    kubwriter::ScratchDir dir;
    const std::string one = dir.Write("one", {1}), two = dir.Write("two", {2});
    CSoundColl table;
    EXPECT_TRUE(table.Add("http://example.test/Bell.wav", one));
    // The same name may be added twice; both pairs are kept.
    EXPECT_TRUE(table.Add("http://example.test/Bell.wav", two));
    std::string path = "untouched";
    // Names are compared exactly, and a failed Get leaves the path as it was.
    EXPECT_FALSE(table.Get("http://example.test/bell.wav", path)) << "case counts";
    EXPECT_EQ(path, "untouched");
    EXPECT_TRUE(table.Get("http://example.test/Bell.wav", path));
    EXPECT_EQ(path, one) << "the first pair";
}

TEST(SoundColl, HoldsFiftyPairsAndRemovesExactlyTheirFilesWhenItGoes)
{
    kubwriter::ScratchDir dir;
    const std::string stranger = dir.Write("stranger.wav", {1});
    std::vector<std::string> files;
    {
        CSoundColl table;
        for (int i = 0; i < 3; ++i) {
            files.push_back(dir.Write("sound" + std::to_string(i), {1}));
            EXPECT_TRUE(table.Add("http://example.test/" + std::to_string(i), files.back()));
        }
        for (const std::string& file : files)
            EXPECT_TRUE(Exists(file));
    }
    for (const std::string& file : files)
        EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Exists(stranger));
    // Only the table's three files were removed; stranger.wav remains in the folder.
    EXPECT_EQ(dir.Files().size(), 1u) << "exactly the three went";

    CSoundColl table;
    for (size_t i = 0; i < CSoundColl::kMaxSounds; ++i)
        EXPECT_TRUE(table.Add("http://example.test/" + std::to_string(i), ""));
    // The table holds kMaxSounds pairs; the next Add is refused and the name cannot be found.
    EXPECT_FALSE(table.Add("http://example.test/fifty-first", stranger));
    EXPECT_EQ(table.sounds.size(), 50u);
    std::string path;
    EXPECT_FALSE(table.Get("http://example.test/fifty-first", path));
}

} // namespace
