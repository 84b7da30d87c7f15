// Loading a scene through the tick: the load entry, the download slot and the follow-up chain against a fake
// browser that answers between ticks, and a local load that needs no browser at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"
#include "NetscapeHelperObject.h"

namespace
{

using namespace kubwriter;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A scene with a load sound, a background image, one textured part and two route files.
Bytes FullRemoteScene()
{
    KubScene s = MinimalScene();
    s.maps[0].name = "wood.jpg";
    s.materials[0].trigger = 8; // on load: its sound is the scene's
    s.materials[0].soundName = 0;
    s.materials[0].useFlags = 1u << 11; // the sound name is set
    s.urls = {"sound.wav"};
    RawRender render;
    render.backgroundImage = "sky.jpg";
    s.render = render;
    RawAirc airc;
    airc.pointCount = 2;
    airc.routeFiles = {"path1.rte", "path2.rte"};
    s.airc = airc;
    return s.File();
}

// A page whose folder holds a scene with every kind of follow-up file.
struct WebPage : WebPageRig {
    WebPage()
    {
        served.Write("room.kub", FullRemoteScene());
        served.Write("plain.kub", MinimalScene().File());
        served.Write("sound.wav", Text("RIFF"));
        served.Write("sky.jpg", Text("sky"));
        served.Write("room.zup", Text("ZUP"));
        served.Write("wood.jpg", Text("wood"));
        served.Write("path1.rte", Text("0 1 2 3\n1 4 5 6\n"));
        served.Write("path2.rte", Text("0 7 8 9\n1 1 1 1\n"));
        served.Write("plan.orv", Text("orv"));
        player.renderer = new FakeThreeDLib;
        player.SetProperty("onload", "loaded");
        player.SetProperty("onerrorloadingdata", "failed");
    }

    // One tick, then what the browser delivers before the next.
    void Tick()
    {
        player.OnTimer(0, 0, 0);
        browser.Pump();
        clock.Advance(33000);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    std::vector<std::string> Events(const char* name) const { return player.CallsOf(name); }
};

// Each request the slot takes, as "kind url", tick by tick (the entry tick 0 is Filename's own).
struct RequestLog {
    std::vector<std::string> entries;
    std::vector<int> ticks;
    std::string last;

    void Note(const CQenPlyr& player, int tick)
    {
        const CNetscapeHelperObject& slot = *player.downloader;
        if (!slot.IsBusy()) return;
        const std::string entry = std::to_string(player.load.requestKind) + " " + slot.url;
        if (entry == last) return;
        last = entry;
        entries.push_back(entry);
        ticks.push_back(tick);
    }
};

} // namespace

TEST(SceneLoad, ARemoteSceneArrivesOneFilePerTickInTheChainsOrder)
{
    WebPage page;
    RequestLog log;
    page.player.Filename("room.kub");
    log.Note(page.player, 0);
    page.browser.Pump();
    int loadTick = -1, buildTick = -1;
    for (int tick = 1; tick <= 12; ++tick) {
        const std::size_t frames = page.player.CallsOf("DrawHwnd").size();
        page.player.OnTimer(0, 0, 0);
        if (buildTick < 0 && page.player.scene.sceneLoaded) {
            buildTick = tick;
            const std::vector<std::string> draws = page.player.CallsOf("DrawHwnd");
            EXPECT_EQ(draws.size(), frames + 1);
            EXPECT_EQ(draws.back(), "DrawHwnd(1,1,1)") << "the tick that builds the scene draws it";
        }
        if (loadTick < 0 && !page.Events("Fire_OnLoad").empty()) loadTick = tick;
        log.Note(page.player, tick);
        page.browser.Pump();
    }
    const std::vector<std::string> expected = {
        "0 http://example.test/room.kub",   "5 http://example.test/sound.wav",  "4 http://example.test/sky.jpg",
        "9 http://example.test/room.zup",   "1 http://example.test/wood.jpg",
        "1 http://example.test/sky.jpg", // the background did not decode: the texture step asks again (cached)
        "10 http://example.test/path1.rte", "10 http://example.test/path2.rte",
    };
    EXPECT_EQ(log.entries, expected);
    EXPECT_EQ(log.ticks, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(buildTick, 1);
    EXPECT_EQ(loadTick, 2) << "onload comes on the tick after the build";
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u);
    EXPECT_TRUE(page.Events("Fire_OnErrorLoadingData").empty());
    // The cached background is asked of the browser once only.
    std::vector<std::string> asked = page.browser.RequestedUrls();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "http://example.test/sky.jpg"), 1);
    EXPECT_EQ(asked.size(), 7u);
    EXPECT_FALSE(page.player.downloader->IsBusy());
    EXPECT_EQ(page.player.scene.files.size(), 1u);
    EXPECT_EQ(page.player.scene.files[0].packageLoaded, 1);
    ASSERT_EQ(page.player.soundColl.sounds.size(), 1u);
    EXPECT_EQ(page.player.soundColl.sounds[0].first, "http://example.test/sound.wav");
}

TEST(SceneLoad, AReloadOfTheSameSceneIsServedFromTheCache)
{
    WebPage page;
    page.player.Filename("room.kub");
    page.Ticks(12);
    const std::size_t asked = page.browser.requests.size();
    page.player.Reload("room.kub");
    page.Ticks(12);
    EXPECT_EQ(page.browser.requests.size(), asked) << "every file of the chain is in the cache";
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 2u);
    EXPECT_TRUE(page.player.scene.sceneLoaded);
}

TEST(SceneLoad, ADocumentIsFetchedAgainOnEveryLoad)
{
    WebPage page;
    page.player.Filename("plan.orv");
    page.Ticks(3);
    page.player.Reload("plan.orv");
    page.Ticks(3);
    const std::vector<std::string> asked = page.browser.RequestedUrls();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "http://example.test/plan.orv"), 2);
}

TEST(SceneLoad, APendingDocumentTextIsReadWithoutATransfer)
{
    WebPage page;
    page.player.load.pendingOrvText = "a document text";
    page.player.Reload("http://example.test/SetSceneInfo.orv");
    page.Tick();
    EXPECT_TRUE(page.player.load.pendingOrvText.empty());
    EXPECT_FALSE(page.player.downloader->IsBusy());
    EXPECT_TRUE(page.browser.requests.empty());
    page.Tick();
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u);
}

TEST(SceneLoad, AMergeTextIsReadAsADocumentOnTheTickAfterTheSceneFile)
{
    WebPage page;
    page.player.load.pendingMergeText = "merged furniture";
    page.player.Filename("plain.kub");
    page.browser.Pump();
    page.Tick(); // the scene file: the merge text becomes a document served from the text
    EXPECT_TRUE(page.player.load.pendingMergeText.empty());
    EXPECT_EQ(page.player.load.pendingOrvText, "merged furniture");
    EXPECT_EQ(page.player.load.requestKind, DownloadDocument);
    EXPECT_EQ(page.player.downloader->state, CNetscapeHelperObject::kDone);
    page.Tick(); // the document
    EXPECT_TRUE(page.player.load.pendingOrvText.empty());
    EXPECT_TRUE(page.Events("Fire_OnLoad").empty());
    page.Tick();
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u);
    EXPECT_EQ(page.browser.RequestedUrls(),
              (std::vector<std::string>{"http://example.test/plain.kub", "http://example.test/plain.zup",
                                        "http://example.test/textures/grain.jpg"}));
}

TEST(SceneLoad, ALocalSceneLoadsAtOnceWithoutTheBrowser)
{
    WebPage page;
    page.player.SetDocumentBase(page.served.path().c_str());
    page.player.Filename("room.kub");
    EXPECT_TRUE(page.player.load.localLoad);
    EXPECT_TRUE(page.player.scene.sceneLoaded);
    EXPECT_TRUE(page.Events("Fire_OnLoad").empty());
    page.Ticks(5);
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u);
    EXPECT_TRUE(page.browser.requests.empty());
    EXPECT_FALSE(page.player.downloader->IsBusy());
    EXPECT_TRUE(page.player.cache.empty());
}

TEST(SceneLoad, ASceneFileThatKeepsFailingIsTriedElevenTimesThenReported)
{
    WebPage page;
    page.browser.SetAnswer("http://example.test/room.kub", FakeBrowser::Answer::FailMidway);
    page.player.Filename("room.kub");
    page.browser.Pump();
    page.Ticks(11);
    EXPECT_EQ(page.browser.requests.size(), 11u);
    EXPECT_EQ(page.Events("Fire_OnErrorLoadingData"), std::vector<std::string>{"Fire_OnErrorLoadingData(512)"});
    EXPECT_EQ(page.player.scene.retryCount, 0);
    page.Ticks(5);
    EXPECT_EQ(page.browser.requests.size(), 11u) << "no twelfth try";
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u) << "the page hears that the load is over";
    EXPECT_FALSE(page.player.scene.sceneLoaded);
    EXPECT_TRUE(page.player.cache.empty()) << "a failed transfer leaves no cache entry";
    const std::vector<std::string> urls = page.player.Urls();
    EXPECT_NE(std::find(urls.begin(), urls.end(), "javascript:failed(512)"), urls.end());
}

TEST(SceneLoad, AnHtmlErrorPageInsteadOfASceneIsReported)
{
    struct Case {
        const char* name;
        const char* url;
        int code;
        std::size_t tries;
    };
    const Case cases[] = {
        // The URL does not ask for a page, but the rule only refuses pages where ".htm" appears: the page is saved
        // and turns out not to be a scene file.
        {"saved", "http://example.test/room.kub", kLoadErrorSceneUnreadable, 1},
        // ".htm" inside the URL: the page is refused and the file asked for again like any failed transfer.
        {"refused", "http://example.test/get.htm?f=room.kub", kLoadErrorSceneDownload, 11},
    };
    for (const Case& c : cases) {
        WebPage page;
        page.browser.SetAnswer(c.url, FakeBrowser::Answer::HtmlError);
        page.player.Filename(c.url);
        page.browser.Pump();
        page.Ticks(14);
        EXPECT_EQ(page.browser.requests.size(), c.tries) << c.name;
        EXPECT_EQ(page.Events("Fire_OnErrorLoadingData"),
                  std::vector<std::string>{"Fire_OnErrorLoadingData(" + std::to_string(c.code) + ")"})
            << c.name;
        EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u) << c.name;
        EXPECT_FALSE(page.player.scene.sceneLoaded) << c.name;
    }
}

TEST(SceneLoad, ATransferThatOutlivesAResetIsDropped)
{
    WebPage page;
    page.browser.SetAnswer("http://example.test/room.kub", FakeBrowser::Answer::Hold);
    page.player.Filename("room.kub");
    page.Ticks(2);
    page.player.Reset();
    page.browser.Release("http://example.test/room.kub");
    page.browser.Pump();
    EXPECT_EQ(page.player.downloader->state, CNetscapeHelperObject::kDone);
    page.Tick();
    EXPECT_FALSE(page.player.downloader->IsBusy());
    EXPECT_FALSE(page.player.scene.sceneLoaded) << "the file was for the scene that was emptied";
    EXPECT_EQ(page.player.objects.Size(), 0u);
    page.Ticks(3);
    EXPECT_EQ(page.browser.requests.size(), 1u);
    EXPECT_TRUE(page.Events("Fire_OnLoad").empty());

    // The slot is free for the next load.
    page.player.Filename("plain.kub");
    page.browser.Pump();
    page.Ticks(2);
    EXPECT_TRUE(page.player.scene.sceneLoaded);
}

TEST(SceneLoad, AWebPageCannotLoadALocalFile)
{
    WebPage page;
    const std::string local = page.served.path() + "room.kub";
    for (const std::string& url : {local, "file://" + local}) {
        page.player.Filename(url.c_str());
        EXPECT_FALSE(page.player.scene.sceneLoaded) << url;
        EXPECT_TRUE(page.browser.requests.empty()) << url;
    }
    EXPECT_EQ(page.Events("Fire_OnErrorLoadingData"),
              std::vector<std::string>(2, "Fire_OnErrorLoadingData(" + std::to_string(kLoadErrorLocalRefused) + ")"));
    // A reload asked for by the page goes the same way.
    page.player.Reload(local.c_str());
    page.Tick();
    EXPECT_FALSE(page.player.scene.sceneLoaded);
    EXPECT_EQ(page.Events("Fire_OnErrorLoadingData").size(), 3u);
}

TEST(SceneLoad, ALocalSceneThatCannotBeReadIsReportedAndStillEndsTheLoad)
{
    WebPage page;
    page.served.Write("broken.kub", Text("not a scene"));
    page.player.SetDocumentBase(page.served.path().c_str());
    page.player.Filename("broken.kub");
    EXPECT_EQ(page.Events("Fire_OnErrorLoadingData"),
              std::vector<std::string>{"Fire_OnErrorLoadingData(" + std::to_string(kLoadErrorSceneUnreadable) + ")"});
    page.Tick();
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u);
}

TEST(SceneLoad, FilenameWhileAReloadIsQueuedDoesNothing)
{
    WebPage page;
    page.player.Reload("room.kub");
    page.player.Filename("plain.kub");
    EXPECT_TRUE(page.player.CallsOf("DrawHwnd").empty()) << "not even the splash";
    EXPECT_TRUE(page.browser.requests.empty());
    EXPECT_EQ(page.player.load.reloadUrl, "http://example.test/room.kub");
}

TEST(SceneLoad, NamesResolveAgainstThePageWithEitherSeparator)
{
    struct Case {
        const char* url;
        const char* scenePath;
        const char* sceneDirectory;
    };
    const Case cases[] = {
        {"rooms/plain.kub", "http://example.test/rooms/plain.kub", "http://example.test/rooms/"},
        {"rooms\\plain.kub", "http://example.test/rooms/plain.kub", "http://example.test/rooms/"},
        {"http://other.test/x/PLAIN.KUB", "http://other.test/x/PLAIN.KUB", "http://other.test/x/"},
    };
    for (const Case& c : cases) {
        WebPage page;
        page.player.Filename(c.url);
        EXPECT_EQ(page.player.load.scenePath, c.scenePath) << c.url;
        EXPECT_EQ(page.player.load.sceneDirectory, c.sceneDirectory) << c.url;
        EXPECT_EQ(page.player.load.baseDirectory, c.sceneDirectory) << c.url;
        EXPECT_EQ(page.browser.RequestedUrls(), std::vector<std::string>{c.scenePath}) << c.url;
        EXPECT_EQ(page.player.scene.files.size(), 1u) << c.url;
    }
    // Another extension shows the splash and loads nothing.
    WebPage page;
    page.player.Filename("picture.jpg");
    EXPECT_TRUE(page.browser.requests.empty());
    EXPECT_EQ(page.player.CallsOf("DrawHwnd"), std::vector<std::string>{"DrawHwnd(1,1,1)"});
}

TEST(SceneLoad, ADocumentsFilesArriveOneByOneWithItsRoomsBuiltBetween)
{
    WebPage page;
    page.served.Write("one.kub", MinimalScene().File());
    page.served.Write("two.kub", MinimalScene().File());
    page.player.scene.files.resize(3);
    page.player.scene.files[0].fileName = "http://example.test/one.kub";
    page.player.scene.files[1].kind = 2; // a room of the string form
    page.player.scene.files[2].fileName = "http://example.test/two.kub";
    // The document itself, as its completion finds it: read from a pending text.
    page.player.load.localLoad = 0;
    page.player.load.pendingOrvText = "the document";
    page.player.DownloadFile("", DownloadDocument);

    RequestLog log;
    std::vector<int> current;
    for (int tick = 1; tick <= 4; ++tick) {
        page.player.OnTimer(0, 0, 0);
        log.Note(page.player, tick);
        current.push_back(page.player.scene.currentFileId);
        page.browser.Pump();
    }
    // The room has neither file nor package: the package step passes it over.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"7 http://example.test/one.kub", "7 http://example.test/two.kub",
                                        "9 http://example.test/one.zup", "9 http://example.test/two.zup"}));
    EXPECT_EQ(log.ticks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(current[0], 0);
    EXPECT_EQ(current[1], 2) << "the room between the files was built on the completion of the first";
    for (const KUBDATA& entry : page.player.scene.files)
        EXPECT_EQ(entry.loaded, 1);
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u) << "onload when the last file is in";
}

TEST(SceneLoad, ASceneWithoutSoundDoesNotAskForTheLastScenesSound)
{
    WebPage page;
    page.player.Filename("room.kub");
    page.Ticks(12);
    ASSERT_EQ(page.player.soundColl.sounds.size(), 1u);
    page.player.Reload("plain.kub");
    page.Ticks(12);
    EXPECT_TRUE(page.player.load.sceneSoundUrl.empty());
    EXPECT_EQ(page.player.soundColl.sounds.size(), 1u);
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 2u);
}
