// Loading a scene through the tick: the load entry, the download slot and the follow-up chain against a fake
// browser that answers between ticks, and a local load that needs no browser at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

TEST(SceneLoad, AReloadOfTheSameSceneTakesWhatTheCacheKeeps)
{
    WebPage page;
    page.player.Filename("room.kub");
    page.Ticks(12);
    const std::size_t asked = page.browser.requests.size();
    page.player.Reload("room.kub");
    page.Ticks(12);
    // The scene file, its sound and its package come from the cache; texture and route files went once read, so
    // they are asked again (the background image too: its copy served the texture of the same name).
    const std::vector<std::string> all = page.browser.RequestedUrls();
    const std::vector<std::string> again(all.begin() + std::ptrdiff_t(asked), all.end());
    EXPECT_EQ(again, (std::vector<std::string>{"http://example.test/sky.jpg", "http://example.test/wood.jpg",
                                               "http://example.test/path1.rte", "http://example.test/path2.rte"}));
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
    page.player.SetDocumentBase(("file://" + page.served.path()).c_str());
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

// Only a page whose base is a "file:" URL, read as a browser reads a link, may open local files: a scene, a reload
// and a download by "file:" URL alike. Every other base fails closed.
TEST(SceneLoad, OnlyAFileBaseOpensLocalFiles)
{
    const struct {
        const char* name;
        std::string base; // "{DIR}" stands for the served folder
        bool local;
    } cases[] = {
        {"an about:blank or about:srcdoc frame has no folder", "", false},
        {"about:blank", "about:blank", false},
        {"about:srcdoc", "about:srcdoc", false},
        {"a data page", "data:text/", false},
        {"a web page", "http://example.test/", false},
        {"a web page in capitals", "HTTP://EXAMPLE.TEST/", false},
        {"a secure web page in capitals", "HttpS://example.test/", false},
        {"a script page", "javascript:", false},
        {"an unknown scheme", "x-local://{DIR}", false},
        {"a scheme that ends in file", "xfile://{DIR}", false},
        {"a scheme that begins with file", "filex://{DIR}", false},
        {"a plain path", "{DIR}", false},
        {"a blank inside the scheme", "fi le://{DIR}", false},
        {"a file URL", "file://{DIR}", true},
        {"a file URL in capitals", "FILE://{DIR}", true},
        {"blanks and controls before the scheme",
         " \t\x01\x1f"
         "file://{DIR}",
         true},
        {"a line break inside the scheme", "fi\nle://{DIR}", true},
    };
    for (const auto& c : cases) {
        WebPage page;
        std::string base = c.base;
        const std::size_t at = base.find("{DIR}");
        if (at != std::string::npos) base.replace(at, 5, page.served.path());
        page.player.SetDocumentBase(base.c_str());
        EXPECT_EQ(page.player.PageIsRemote(), !c.local) << c.name;

        const std::string file = "file://" + page.served.path() + "room.kub";
        page.player.Filename(file.c_str());
        EXPECT_EQ(page.player.scene.sceneLoaded != 0, c.local) << c.name;
        EXPECT_EQ(page.Events("Fire_OnErrorLoadingData").size(), c.local ? 0u : 1u) << c.name;

        page.player.Reset();
        page.player.Reload((page.served.path() + "plain.kub").c_str());
        page.Tick();
        EXPECT_EQ(page.player.scene.sceneLoaded != 0, c.local) << c.name << ": a reload";

        page.player.DownloadFile(" FILE://" + page.served.path() + "wood.jpg", DownloadTexture);
        EXPECT_EQ(page.player.downloader->state,
                  c.local ? CNetscapeHelperObject::kStarted : CNetscapeHelperObject::kFailed)
            << c.name << ": a download";
        EXPECT_EQ(page.browser.requests.size(), c.local ? 1u : 0u) << c.name;
    }
}

TEST(SceneLoad, ASceneThatCannotBeReadOrBuiltIsReportedAndStillEndsTheLoad)
{
    struct Case {
        const char* name;
        const char* file;
        bool local;
        uint64_t objectBudget;
    };
    const Case cases[] = {
        {"local, not a scene", "broken.kub", true, kSceneObjectBudget},
        {"local, past the player's budget", "plain.kub", true, 0},
        {"downloaded, past the player's budget", "plain.kub", false, 0},
    };
    for (const Case& c : cases) {
        WebPage page;
        page.served.Write("broken.kub", Text("not a scene"));
        if (c.local) page.player.SetDocumentBase(("file://" + page.served.path()).c_str());
        page.player.load.sceneBudget.objects = c.objectBudget;
        page.player.Filename(c.file);
        page.browser.Pump();
        page.Ticks(3);
        EXPECT_EQ(
            page.Events("Fire_OnErrorLoadingData"),
            std::vector<std::string>{"Fire_OnErrorLoadingData(" + std::to_string(kLoadErrorSceneUnreadable) + ")"})
            << c.name;
        EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u) << c.name;
        EXPECT_EQ(page.player.objects.Size(), 0u) << c.name;
    }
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

TEST(SceneLoad, ADocumentsFilesArriveOneByOneAfterItsRoomIsBuilt)
{
    WebPage page;
    page.served.Write("one.kub", MinimalScene().File());
    page.served.Write("two.kub", MinimalScene().File());
    page.player.scene.files.resize(3);
    // A room of the string form leads, as documents carry it; the reader has kept its texts.
    page.player.scene.files[0].kind = 2;
    page.player.room.roomPoints = "0,0,400,0,400,300,0,300";
    page.player.room.roomWalls = "0,0,1,1,1,1,2,2,2,2,3,3,3,3,0,0";
    page.player.room.roomFloors = "0,1,2,3,0";
    page.player.room.roomAttrs = "a,,,,0,b,,,,0,c,,,,0,d,,,,0,floor,,,0,0,ceiling,,,0,0";
    page.player.scene.files[1].fileName = "http://example.test/one.kub";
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
    EXPECT_EQ(current[0], 1) << "the room was built on the document's completion, before the first file";
    EXPECT_EQ(current[1], 2);
    EXPECT_EQ(page.Events("Fire_OnMadoriCreated").size(), 1u);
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

// ---- Files a scene pulls in ----

namespace
{

// A remote scene whose parts name textures distinct images and whose routes name route files, all served.
void ServeReferencingScene(WebPage& page, uint32_t textures, uint32_t routes)
{
    KubScene s = GridScene(1, std::max(textures, 1u), std::max(textures, 1u));
    for (uint32_t i = 0; i < textures; ++i) {
        RawMap map;
        map.name = "t" + std::to_string(i) + ".jpg";
        s.materials[i].baseMap = uint16_t(i);
        s.maps.push_back(map);
        page.served.Write(map.name, Text("not an image"));
    }
    if (routes > 0) {
        RawAirc airc;
        airc.pointCount = 1;
        for (uint32_t i = 0; i < routes; ++i) {
            airc.routeFiles.push_back("r" + std::to_string(i) + ".rte");
            page.served.Write(airc.routeFiles.back(), Text("0 1 2 3\n"));
        }
        s.airc = airc;
    }
    page.served.Write("refs.kub", s.File());
    page.served.Write("refs.zup", Text("ZUP"));
}

std::size_t FilesIn(const std::string& folder)
{
    std::size_t count = 0;
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator(folder, ignored); it != std::filesystem::directory_iterator();
         it.increment(ignored))
        ++count;
    return count;
}

} // namespace

// Each texture or route file the chain fetches is read whole on arrival: its copy goes at once, its frame waits for
// a batch of kChainFilesPerRedraw or for the chain's end, and a scene pulls in kMostChainFiles files at most (the
// package counts as one), the rest skipped as failed downloads are.
TEST(SceneLoad, FilesAScenePullsInAreCountedBatchedAndLetGo)
{
    const struct {
        const char* name;
        uint32_t textures, routes;
    } cases[] = {
        {"textures", 40, 0},
        {"route files", 0, 40},
        {"both", 25, 25},
        {"route files past the cap", 0, kMostChainFiles + 10},
        {"textures past the cap", kMostChainFiles + 10, 0},
        {"textures and route files past the cap", kMostChainFiles / 2, kMostChainFiles / 2},
    };
    for (const auto& c : cases) {
        WebPage page;
        // The chain needs no renderer, and without one a frame of a thousand parts costs nothing.
        delete page.player.renderer;
        page.player.renderer = nullptr;
        ServeReferencingScene(page, c.textures, c.routes);
        page.player.Filename("refs.kub");
        page.browser.Pump();
        page.Tick(); // the scene file is built
        ASSERT_TRUE(page.player.scene.sceneLoaded) << c.name;
        std::size_t redraws = 0;
        bool lastTickDrew = false;
        for (int ticks = 0; page.player.downloader->IsBusy() && ticks < int(kMostChainFiles) * 3; ++ticks) {
            const std::size_t before = page.player.calls.size();
            page.Tick();
            lastTickDrew = std::count(page.player.calls.begin() + std::ptrdiff_t(before), page.player.calls.end(),
                                      std::string("DrawHwnd(1,1,1)")) > 0;
            redraws += lastTickDrew;
        }
        ASSERT_FALSE(page.player.downloader->IsBusy()) << c.name << ": the chain ends";

        const uint32_t referenced = c.textures + c.routes;
        const uint32_t pulledIn = std::min(referenced + 1, kMostChainFiles);
        EXPECT_EQ(page.player.load.chainFiles, pulledIn) << c.name;
        EXPECT_EQ(page.browser.requests.size(), 1u + pulledIn) << c.name << ": the scene file and what it pulled in";

        EXPECT_LE(redraws, pulledIn / kChainFilesPerRedraw + 3) << c.name;
        EXPECT_TRUE(lastTickDrew) << c.name << ": the chain's end is drawn";

        const std::string folder =
            page.player.downloader->fileName.substr(0, page.player.downloader->fileName.rfind('/'));
        EXPECT_EQ(FilesIn(folder), 2u) << c.name << ": only the scene file's and the package's copies stay";
        EXPECT_EQ(page.player.cache.size(), 2u) << c.name;

        // Past the cap nothing more is asked, now or later.
        for (Texture* texture = page.player.textures.textures; texture; texture = texture->next)
            EXPECT_TRUE(texture->loaded || texture->builtinId != 0 || texture->panelImage) << c.name;
        page.Ticks(3);
        EXPECT_EQ(page.browser.requests.size(), 1u + pulledIn) << c.name;
        EXPECT_EQ(page.Events("Fire_OnLoad").size(), 1u) << c.name;
        EXPECT_TRUE(page.Events("Fire_OnErrorLoadingData").empty()) << c.name;
    }
}

// A new scene pulls in its own share, whatever the last one took.
TEST(SceneLoad, EachSceneHasItsOwnShareOfFiles)
{
    WebPage page;
    ServeReferencingScene(page, 0, kMostChainFiles);
    page.player.Filename("refs.kub");
    page.Ticks(int(kMostChainFiles) + 5);
    ASSERT_EQ(page.player.load.chainFiles, kMostChainFiles);
    page.player.Reload("room.kub");
    page.Ticks(12);
    EXPECT_EQ(page.player.load.chainFiles, 5u) << "the package, two textures and two route files";
    EXPECT_EQ(page.Events("Fire_OnLoad").size(), 2u);
}
