// The download slot: one request at a time, the download cache, documents fetched anew, pending texts, local
// files kept from web pages, the extra header and the hand-over of stream data.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "LoadTestPlayer.h"
#include "NetscapeHelperObject.h"

namespace
{

using kubwriter::Bytes;

// Test fixture: the rig's served store holds three small files whose names the tests below
// request, and loader() reaches the player's single downloader so each test can read its state,
// url, fileName and buffer directly.
struct Slot : WebPageRig {
    Slot()
    {
        // The three-byte contents only need to exist so that pumping the browser has something to
        // deliver; no test inspects them.
        served.Write("room.kub", Bytes{'K', 'U', 'B'});
        served.Write("plan.orv", Bytes{'O', 'R', 'V'});
        served.Write("wood.jpg", Bytes{'J', 'P', 'G'});
    }
    CNetscapeHelperObject& loader() { return *player.downloader; }
    // What the completion step does to the slot once it has read the outcome.
    void Complete() { loader().Finish(); }
};

// The empty check comes first, so a downloader with no fileName, as after a pending text, counts
// as having no file rather than probing an empty path.
bool Exists(const std::string& path)
{
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

} // namespace

TEST(DownloadSlot, ARequestWhileBusyIsDropped)
{
    Slot s;
    s.player.DownloadFile("http://example.test/room.kub", DownloadScene);
    ASSERT_EQ(s.loader().state, CNetscapeHelperObject::kStarted);
    // A fresh request starts with the load marked local, so IsBusy reads false; clearing localLoad
    // is what makes the running scene transfer count as busy.
    EXPECT_TRUE(s.player.IsBusy() == false) << "the scene is local until Filename says otherwise";
    s.player.load.localLoad = 0;
    EXPECT_TRUE(s.player.IsBusy());

    // This second request, of another kind, must leave the first request's kind, url and single
    // browser request untouched.
    s.player.DownloadFile("http://example.test/wood.jpg", DownloadTexture);
    EXPECT_EQ(s.player.load.requestKind, DownloadScene);
    EXPECT_EQ(s.loader().url, "http://example.test/room.kub");
    EXPECT_EQ(s.browser.RequestedUrls(), std::vector<std::string>{"http://example.test/room.kub"});

    s.browser.Pump();
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kDone);
    s.player.DownloadFile("http://example.test/wood.jpg", DownloadTexture); // done but not handled: still busy
    EXPECT_EQ(s.player.load.requestKind, DownloadScene);
}

// Complete is called after each Pump so the slot is free for the next request; both local copies
// must exist before the second round, otherwise the later deletion check would prove nothing.
TEST(DownloadSlot, AFileFetchedBeforeComesFromTheCacheButADocumentIsFetchedAnew)
{
    Slot s;
    s.player.DownloadFile("http://example.test/room.kub", DownloadScene);
    s.browser.Pump();
    const std::string sceneCopy = s.loader().fileName;
    s.Complete();
    s.player.DownloadFile("http://example.test/plan.orv", DownloadDocument);
    s.browser.Pump();
    const std::string oldDocument = s.loader().fileName;
    s.Complete();
    ASSERT_TRUE(Exists(sceneCopy));
    ASSERT_TRUE(Exists(oldDocument));

    // The scene file again: served at once with the same copy, no browser request.
    s.player.DownloadFile("http://example.test/room.kub", DownloadListedScene);
    // A cache hit skips the browser: the state goes straight to kDone with the old copy, while
    // requestKind takes the new kind even though the URL is the same.
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kDone);
    EXPECT_EQ(s.loader().fileName, sceneCopy);
    EXPECT_EQ(s.player.load.requestKind, DownloadListedScene);
    EXPECT_EQ(s.browser.requests.size(), 2u);
    s.Complete();

    // The document again: its old copy goes and the cache points at the new one.
    s.player.DownloadFile("http://example.test/plan.orv", DownloadDocument);
    // The old document copy is removed when the request is made, before any Pump, while the new
    // transfer has only started.
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kStarted);
    EXPECT_FALSE(Exists(oldDocument));
    s.browser.Pump();
    // The cache still holds two entries, so the document's entry at index 1 is replaced rather
    // than a third one being appended.
    ASSERT_EQ(s.player.cache.size(), 2u);
    EXPECT_EQ(s.player.cache[1].source, "http://example.test/plan.orv");
    EXPECT_EQ(s.player.cache[1].localPath, s.loader().fileName);
    EXPECT_NE(s.loader().fileName, oldDocument);
    EXPECT_TRUE(Exists(s.loader().fileName));
    EXPECT_EQ(s.browser.requests.size(), 3u);
}

TEST(DownloadSlot, APendingTextServesAnyRequestWithoutATransfer)
{
    Slot s;
    // Each pass sets exactly one of the two pending texts; either one finishes the request at once
    // with an empty url and fileName.
    for (const char* text : {"orv", "json"}) {
        s.player.load.pendingOrvText = std::string(text) == "orv" ? "a document" : "";
        s.player.load.pendingJsonText = std::string(text) == "json" ? "{}" : "";
        s.player.DownloadFile("http://example.test/room.kub", DownloadDocument);
        EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kDone) << text;
        EXPECT_EQ(s.loader().url, "") << text;
        EXPECT_EQ(s.loader().fileName, "") << text;
        s.Complete();
    }
    EXPECT_TRUE(s.browser.requests.empty());
    EXPECT_TRUE(s.player.cache.empty());
}

TEST(DownloadSlot, AWebPageGetsNoLocalFileThroughTheBrowser)
{
    Slot s;
    // A file URL asked for by a page that is not local fails at once and never reaches the
    // browser.
    s.player.DownloadFile("file:///etc/passwd", DownloadTexture);
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kFailed);
    EXPECT_TRUE(s.browser.requests.empty());
    s.Complete();

    // A page that is itself local may.
    s.player.SetDocumentBase(("file://" + s.served.path()).c_str());
    // The scheme is written in capitals here, so the local-page rule must match it without regard
    // to case.
    s.player.DownloadFile("FILE://" + s.served.path() + "wood.jpg", DownloadTexture);
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kStarted);
    EXPECT_EQ(s.browser.requests.size(), 1u);
}

TEST(DownloadSlot, WithoutABrowserNothingStartsAndNothingIsCached)
{
    Slot s;
    // With no browser, or with no instance, the request never starts: the state stays kIdle and
    // nothing enters the cache.
    s.player.SetBrowser(nullptr);
    s.player.DownloadFile("http://example.test/room.kub", DownloadScene);
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kIdle);
    EXPECT_TRUE(s.player.cache.empty());
    s.player.SetBrowser(&s.browser);
    s.player.SetInstance(nullptr);
    s.player.DownloadFile("http://example.test/room.kub", DownloadScene);
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kIdle);
    EXPECT_TRUE(s.player.cache.empty());
    EXPECT_TRUE(s.browser.requests.empty());
}

TEST(DownloadSlot, TheExtraHeaderTurnsRequestsIntoPostsAndRefusesLineBreaks)
{
    Slot s;
    s.player.AddHeader("X-Session: abc");
    // Both headers with line breaks are refused, and a refused header leaves the earlier accepted
    // one in place, which the find below checks.
    s.player.AddHeader("X-Evil: 1\r\nCookie: stolen");
    s.player.AddHeader("X-Evil: 1\nHost: elsewhere");
    s.player.DownloadFile("http://example.test/room.kub", DownloadScene);
    ASSERT_EQ(s.browser.requests.size(), 1u);
    EXPECT_EQ(s.browser.requests[0].method, "POST");
    EXPECT_NE(s.browser.requests[0].postBlock.find("\r\nX-Session: abc\r\n"), std::string::npos);
    EXPECT_EQ(s.browser.requests[0].postBlock.find("Evil"), std::string::npos);
    s.browser.Pump();
    s.Complete();

    // A null header clears the stored one, so the next request goes back to GET.
    s.player.AddHeader(nullptr);
    s.player.DownloadFile("http://example.test/wood.jpg", DownloadTexture);
    EXPECT_EQ(s.browser.requests[1].method, "GET");
}

TEST(DownloadSlot, StreamDataReachesTheDownloaderOnlyWhileATransferRuns)
{
    Slot s;
    // With no transfer running, stream data, the save step and an abort all leave the downloader
    // kIdle.
    s.player.AppendData(3, 3, "abc");
    s.player.SaveDataAsFile();
    s.player.AbortProcessing();
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kIdle);

    // A transfer that fails midway must also leave its buffer empty, not half filled.
    s.browser.SetAnswer("http://example.test/room.kub", FakeBrowser::Answer::FailMidway);
    s.player.DownloadFile("http://example.test/room.kub", DownloadScene);
    s.browser.Pump();
    EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kFailed);
    EXPECT_TRUE(s.loader().buffer.empty());
}

// Each kind of download carries its cap; a stream that declares more than it fails at its first block without
// holding anything, so even a declared 4 GiB costs no memory.
TEST(DownloadSlot, EachKindCapsItsStream)
{
    const struct {
        DownloadKind kind;
        uint32_t cap;
    } cases[] = {
        {DownloadScene, kMostSceneDownloadBytes},     {DownloadListedScene, kMostSceneDownloadBytes},
        {DownloadPackage, kMostSceneDownloadBytes},   {DownloadDocument, kMostFileDownloadBytes},
        {DownloadTexture, kMostFileDownloadBytes},    {DownloadBackground, kMostFileDownloadBytes},
        {DownloadBkImage, kMostFileDownloadBytes},    {DownloadBackdrop, kMostFileDownloadBytes},
        {DownloadGuide, kMostFileDownloadBytes},      {DownloadPrintForm, kMostFileDownloadBytes},
        {DownloadRoute, kMostFileDownloadBytes},      {DownloadPartSound, kMostFileDownloadBytes},
        {DownloadSceneSound, kMostFileDownloadBytes},
    };
    // 256u << 20 is 268435456 bytes, that is 256 MiB.
    EXPECT_EQ(kMostSceneDownloadBytes, 256u << 20);
    EXPECT_LT(kMostFileDownloadBytes, kMostSceneDownloadBytes) << "an image needs less than a scene";
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadLimit(c.kind), c.cap) << c.kind;
        // Each kind is tried with a declared size one byte over its cap and with the largest
        // 32-bit value; c.cap + 1 cannot wrap, since both caps are below 4 GiB.
        for (uint32_t declared : {c.cap + 1, 0xFFFFFFFFu}) {
            Slot s;
            s.player.DownloadFile("http://example.test/room.kub", c.kind);
            ASSERT_EQ(s.loader().state, CNetscapeHelperObject::kStarted) << c.kind;
            EXPECT_TRUE(s.loader().Takes(c.cap, 1)) << c.kind;
            EXPECT_TRUE(s.loader().Takes(0, c.cap)) << c.kind;
            // Adding 1ul makes the sum unsigned long, so the value passed is exactly one byte past
            // the cap.
            EXPECT_FALSE(s.loader().Takes(0, c.cap + 1ul)) << c.kind << ": more bytes than the cap";
            s.player.AppendData(declared, 3, "KUB");
            EXPECT_EQ(s.loader().state, CNetscapeHelperObject::kFailed) << c.kind << ", declared " << declared;
            // A capacity of zero shows that the declared size reserved no memory before the stream
            // was refused.
            EXPECT_EQ(s.loader().buffer.capacity(), 0u) << c.kind;
        }
    }
}
