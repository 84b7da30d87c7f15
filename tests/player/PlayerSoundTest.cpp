// Sounds the player downloads and plays: the table keeps the copies it records for replays, and every other copy
// goes with its sound, so no downloaded sound file outlives the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Clock.h"
#include "LoadTestPlayer.h"
#include "Sound.h"
#include "SoundDevice.h"
#include "SoundFiles.h"

namespace
{

// A page whose player's ticks and sound output share one virtual time.
struct SoundPage : WebPageRig {
    SoundPage()
    {
        SetCurrentRunLoopClock(&output);
        ClearPlayedSounds();
        served.Write("chime.wav", soundfiles::Wav(soundfiles::Tone(4410, 2, 44100), 2, 44100)); // 100 ms
    }
    ~SoundPage() { SetCurrentRunLoopClock(nullptr); }

    void Tick()
    {
        player.OnTimer(0, 0, 0);
        player.OnIdle(0, 0, 0);
        browser.Pump();
        clock.Advance(33000);
        output.Advance(33000);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    // The downloaded files: those in the downloader's folder under the page's temporary folder.
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> copies;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("TMPDIR"), error))
            if (entry.is_regular_file() && entry.path().parent_path().filename().string().compare(0, 3, "KUB") == 0)
                copies.push_back(entry.path().string());
        return copies;
    }
    size_t Asked(const std::string& url) const
    {
        const std::vector<std::string> asked = browser.RequestedUrls();
        return size_t(std::count(asked.begin(), asked.end(), url));
    }

    VirtualRunLoopClock output{1000000};
};

const char kChime[] = "http://example.test/chime.wav";

TEST(PlayerSound, ARecordedDownloadIsReplayedFromItsCopyWhichStaysUntilThePlayerGoes)
{
    SoundPage page;
    page.player.DownloadFile(kChime, DownloadPartSound);
    page.Ticks(3);
    ASSERT_EQ(PlayedSounds().size(), 1u);
    ASSERT_EQ(page.player.soundColl.sounds.size(), 1u);
    const std::string copy = page.player.soundColl.sounds[0].second;
    EXPECT_EQ(PlayedSounds()[0].name, copy) << "the path reaches the sound player and comes back whole";
    page.Ticks(6);
    EXPECT_TRUE(PlayedSounds()[0].ended);
    EXPECT_FALSE(PlayedSounds()[0].cutOff);
    EXPECT_EQ(page.Copies().size(), 1u) << "the recorded copy stays";

    std::string found;
    ASSERT_TRUE(page.player.soundColl.Get(kChime, found));
    page.player.PlaySoundFile(found.c_str());
    page.Ticks(6);
    EXPECT_EQ(PlayedSounds().size(), 2u);
    EXPECT_EQ(page.Asked(kChime), 1u) << "played again without a download";
    EXPECT_EQ(page.Copies().size(), 1u);
}

TEST(PlayerSound, TheFiftyFirstDownloadedSoundsCopyGoesWhenItsSoundIsDoneOrCutOff)
{
    SoundPage page;
    kubwriter::ScratchDir recorded;
    for (int i = 0; i < 50; ++i) {
        const std::string name = "old" + std::to_string(i) + ".wav";
        page.player.soundColl.Add("http://example.test/" + name, recorded.Write(name, {1}));
    }

    page.player.DownloadFile(kChime, DownloadPartSound);
    page.Ticks(2);
    ASSERT_EQ(PlayedSounds().size(), 1u);
    ASSERT_FALSE(PlayedSounds()[0].ended);
    EXPECT_EQ(page.Copies().size(), 1u) << "its copy is there while it plays";
    page.Ticks(6);
    EXPECT_TRUE(PlayedSounds()[0].ended);
    EXPECT_TRUE(page.Copies().empty()) << "done: the copy nobody recorded is gone";
    EXPECT_EQ(recorded.Files().size(), 50u) << "the recorded copies stay";

    // Played again it comes down again, and cut off by another sound its copy goes at once.
    page.player.DownloadFile(kChime, DownloadSceneSound);
    page.Ticks(2);
    EXPECT_EQ(page.Asked(kChime), 2u);
    ASSERT_EQ(PlayedSounds().size(), 2u);
    EXPECT_EQ(page.Copies().size(), 1u);
    page.player.PlaySoundFile((recorded.path() + "old0.wav").c_str()); // not a sound: plays nothing
    EXPECT_TRUE(PlayedSounds()[1].cutOff);
    EXPECT_TRUE(page.Copies().empty());

    // Still playing when the player goes.
    page.player.DownloadFile(kChime, DownloadPartSound);
    page.Ticks(2);
    EXPECT_EQ(page.Copies().size(), 1u);
    page.player.Done();
    delete page.player.sound;
    page.player.sound = nullptr;
    EXPECT_TRUE(page.Copies().empty());
}

} // namespace
