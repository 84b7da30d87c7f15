// The downloader on its own: requests through the browser, the stream's bytes and progress, the HTML refusal, the
// temporary files and their folder, and notifications that come in the wrong state.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FakeBrowser.h"
#include "KubWriter.h"
#include "NetscapeHelperObject.h"

namespace
{

using kubwriter::TempFolder;

// Exercises CNetscapeHelperObject through a Rig that points it at a FakeBrowser and routes the
// browser's data, done and abort callbacks back into AppendData, SaveDataAsFile and Fail. Most
// tests call StartAsyncDownload and then those three by hand, walking the loader through kIdle,
// kReceiving, kDone and kFailed and checking buffer, percentage, fileName and requestCount; one
// test lets PumpAll drive the same calls. Each Rig owns a TempFolder, and the tests check that the
// download folder inside it is 0700, holds 0600 files and is gone once the Rig is destroyed. A
// request may also carry a byte cap, mostBytes, which is checked as blocks arrive.
const char* const kBase = "http://example.test/";

// A downloader wired to a fake browser whose streams go straight to it.
struct Rig {
    TempFolder temp;
    // The second argument is the folder the fake serves files from, as the scratch-folder test
    // shows; here it names no real folder, because these tests push bytes into the loader by hand.
    FakeBrowser browser{kBase, "/nonexistent"};
    CNetscapeHelperObject loader;
    // Only its address matters: the loader keeps the pointer, and each request must carry that
    // same pointer, as the first test checks.
    int instance = 0;

    Rig()
    {
        // StartAsyncDownload asks for nothing while either pointer is null, so both are set before
        // any test starts a download.
        loader.instance = &instance;
        loader.browser = &browser;
        // The lambdas capture this, so they stay bound to this Rig's loader; the scratch-folder
        // test copies them onto a second browser for that reason.
        browser.onData = [this](unsigned long total, unsigned long size, const void* data) {
            loader.AppendData(total, size, data);
        };
        browser.onDone = [this] { loader.SaveDataAsFile(); };
        browser.onAbort = [this] { loader.Fail(); };
    }
};

// An unopenable file reads as an empty string, so a missing file and an empty one compare the same
// here.
std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

// lstat, not stat, so a link is examined itself and still counts as existing even when its target
// is gone.
bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Everything before the last slash: "/t/d/KUB0.kub" gives "/t/d". With no slash, rfind gives npos
// and substr returns the whole path.
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// Sends the same declared total with every piece, and the last piece is shorter: 11 bytes in
// blocks of 4 go as 4, 4 and 3. An empty string sends nothing.
void Feed(CNetscapeHelperObject& loader, const std::string& bytes, unsigned long total, std::size_t block)
{
    for (std::size_t at = 0; at < bytes.size(); at += block) {
        const std::size_t n = std::min(block, bytes.size() - at);
        loader.AppendData(total, n, bytes.data() + at);
    }
}

} // namespace

TEST(Downloader, AsksWithGetUntilAHeaderIsSetThenPostsTheHeaderBlock)
{
    Rig rig;
    // This request goes out before extraHeader is set, so it is a GET; the next, sent after, is a
    // POST whose block puts the header between the fixed form lines and the no-cache lines and
    // ends with an empty line plus one more CRLF.
    rig.loader.StartAsyncDownload("http://example.test/a.kub");
    rig.loader.extraHeader = "X-Token: 42";
    rig.loader.StartAsyncDownload("http://example.test/b.kub");

    ASSERT_EQ(rig.browser.requests.size(), 2u);
    EXPECT_EQ(rig.browser.requests[0].method, "GET");
    EXPECT_EQ(rig.browser.requests[0].notifyData, "KUBPlayer");
    EXPECT_EQ(rig.browser.requests[0].instance, &rig.instance);
    EXPECT_EQ(rig.browser.requests[1].method, "POST");
    EXPECT_EQ(rig.browser.requests[1].notifyData, "KUBPlayer");
    EXPECT_EQ(rig.browser.requests[1].postBlock, "Content-Type: application/x-www-form-urlencoded\r\n"
                                                 "Content-Length: 0\r\n"
                                                 "X-Token: 42\r\n"
                                                 "Cache-Control: no-store\r\n"
                                                 "Pragma: no-cache\r\n"
                                                 "\r\n"
                                                 "\r\n");
}

TEST(Downloader, WithoutInstanceOrBrowserNothingIsAsked)
{
    Rig rig;
    // Either pointer missing on its own stops the request before the state leaves kIdle, so
    // neither attempt reaches the browser or moves requestCount.
    rig.loader.instance = nullptr;
    rig.loader.StartAsyncDownload("http://example.test/a.kub");
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kIdle);
    rig.loader.instance = &rig.instance;
    rig.loader.browser = nullptr;
    rig.loader.StartAsyncDownload("http://example.test/a.kub");
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kIdle);
    EXPECT_TRUE(rig.browser.requests.empty());
    EXPECT_EQ(rig.loader.requestCount, 0);
}

TEST(Downloader, ARefusedRequestFailsAtOnce)
{
    Rig rig;
    rig.browser.SetAnswer("http://example.test/a.kub", FakeBrowser::Answer::Refuse);
    // The refusal comes back inside StartAsyncDownload itself, so the state is kFailed before any
    // stream notification could arrive.
    rig.loader.StartAsyncDownload("http://example.test/a.kub");
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kFailed);
}

TEST(Downloader, TemporaryNamesCountRequestsAndKeepOnlySafeCharactersOfTheUrlEnd)
{
    struct Case {
        const char* url;
        const char* nameEnd;
    };
    // Each name is KUB, the request counter, then the URL's last four characters with the
    // disallowed ones removed: "/x/a" loses both slashes and gives "KUB2xa", and "2F.." keeps its
    // dots. Because no slash survives, every name stays a single entry in the one folder.
    const Case cases[] = {
        {"http://example.test/room.kub", "KUB0.kub"},
        {"http://example.test/image.jpeg", "KUB1jpeg"},
        {"http://x/a", "KUB2xa"},                       // "/x/a": the separators are dropped
        {"http://example.test/f?p=/../etc", "KUB3etc"}, // "/etc"
        {"http://example.test/a%2F..", "KUB42F.."},
    };
    // One Rig serves all cases, so the counter in the names runs from 0 to 4 in table order.
    Rig rig;
    std::string folder;
    for (const Case& c : cases) {
        rig.loader.StartAsyncDownload(c.url);
        const std::string& name = rig.loader.fileName;
        EXPECT_EQ(name.substr(name.rfind('/') + 1), c.nameEnd) << c.url;
        // The first name fixes the folder; each later request must reuse it instead of making
        // another.
        if (folder.empty()) folder = FolderOf(name);
        EXPECT_EQ(FolderOf(name), folder) << c.url;
    }
    // The one folder is a fresh one in the temporary folder.
    EXPECT_EQ(rig.temp.Files().size(), 1u);
    EXPECT_EQ(rig.loader.requestCount, 5);
}

TEST(Downloader, TheFolderIsPrivateAndGoesWithItsFiles)
{
    std::string folder, file;
    {
        Rig rig;
        rig.loader.StartAsyncDownload("http://example.test/room.kub");
        // Total 0 means the length is unknown; the 11 bytes arrive as 4, 4 and 3.
        Feed(rig.loader, "scene bytes", 0, 4);
        rig.loader.SaveDataAsFile();
        ASSERT_EQ(rig.loader.state, CNetscapeHelperObject::kDone);
        file = rig.loader.fileName;
        folder = FolderOf(file);
        EXPECT_EQ(ReadAll(file), "scene bytes");
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        // Only the permission bits are compared: the owner alone may list the folder or read the
        // file.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(folder));
}

TEST(Downloader, ALinkPlantedAtTheFileNameIsNotFollowed)
{
    Rig rig;
    kubwriter::ScratchDir elsewhere;
    const std::string victim = elsewhere.Write("victim.txt", kubwriter::Bytes{'o', 'l', 'd'});
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    // The link to a file outside the download folder is planted after the request has chosen its
    // name and before any data arrives.
    ASSERT_EQ(symlink(victim.c_str(), rig.loader.fileName.c_str()), 0);
    Feed(rig.loader, "new", 0, 3);
    rig.loader.SaveDataAsFile();
    // The target still holds "old" and lstat finds a regular file at the name, so the save did not
    // write through the link.
    EXPECT_EQ(ReadAll(victim), "old");
    struct stat info;
    ASSERT_EQ(lstat(rig.loader.fileName.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST(Downloader, AFileThatCannotBeWrittenIsAFailure)
{
    Rig rig;
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    // The folder goes away under the transfer.
    const std::string folder = FolderOf(rig.loader.fileName);
    // rmdir succeeds only on an empty folder, so at this point the loader has written nothing to
    // disk.
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    Feed(rig.loader, "bytes", 0, 5);
    rig.loader.SaveDataAsFile();
    // The save does not recreate the missing folder; it ends in kFailed instead.
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kFailed);
    // The next request makes a new folder.
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    Feed(rig.loader, "bytes", 0, 5);
    rig.loader.SaveDataAsFile();
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kDone);
    EXPECT_EQ(ReadAll(rig.loader.fileName), "bytes");
}

TEST(Downloader, ProgressFollowsTheExpectedLength)
{
    Rig rig;
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    const std::string body(400, 'k');
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // The declared total is 400 and blocks are 100, so the percentage runs 25, 50, 75, 100.
        // Reaching 100 does not finish the transfer: only SaveDataAsFile leaves kReceiving.
        rig.loader.AppendData(400, 100, body.data() + 100 * i);
        seen.push_back(rig.loader.percentage);
    }
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kReceiving);

    // Starting a new request on the same loader begins again from zero; with total 0 the
    // percentage stays 0 until the save sets it to 100.
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    Feed(rig.loader, body, 0, 100);
    EXPECT_EQ(rig.loader.percentage, 0);
    rig.loader.SaveDataAsFile();
    EXPECT_EQ(rig.loader.percentage, 100);

    // A stream longer than announced never shows more than 100.
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    // The declared 200 is reached at the second block of 100; the two later blocks would give 150
    // and 200 but are held at 100.
    Feed(rig.loader, body, 200, 100);
    EXPECT_EQ(rig.loader.percentage, 100);
}

TEST(Downloader, AnHtmlPageIsRefusedOnlyWhereTheUrlDoesNotAskForOne)
{
    struct Case {
        const char* url;
        const char* body;
        int32_t state;
    };
    // Lowercase "<html" and "<!doctype html" bodies fail under URLs that carry a query; the same
    // kind of page ends in kDone when the URL ends in .htm or .html, and a five-byte body is too
    // short to be checked at all.
    const Case cases[] = {
        {"http://example.test/page.htm?x=1", "<html><body>x</body></html>", CNetscapeHelperObject::kFailed},
        {"http://example.test/get.htm?f=room.kub", "<!doctype html><p>404", CNetscapeHelperObject::kFailed},
        {"http://example.test/page.html", "<html><body>x</body></html>", CNetscapeHelperObject::kDone},
        {"http://example.test/page.htm", "<HTML><body>x</body></HTML>", CNetscapeHelperObject::kDone},
        {"http://example.test/room.kub", "<HTML><body>x</body></HTML>", CNetscapeHelperObject::kDone},
        {"http://example.test/page.htm?x=1", "<html", CNetscapeHelperObject::kDone}, // five bytes: not tested
        {"http://example.test/page.htm?x=1", "KUB data", CNetscapeHelperObject::kDone},
    };
    Rig rig;
    for (const Case& c : cases) {
        rig.loader.StartAsyncDownload(c.url);
        // Blocks of 7 split "<!doctype html" exactly across two pieces, so the check has to see
        // bytes from more than one block.
        Feed(rig.loader, c.body, 0, 7);
        rig.loader.SaveDataAsFile();
        EXPECT_EQ(rig.loader.state, c.state) << c.url << " " << c.body;
    }
}

TEST(Downloader, NotificationsInTheWrongStateAreIgnored)
{
    Rig rig;
    // Idle: nothing moves.
    rig.loader.AppendData(0, 3, "abc");
    rig.loader.SaveDataAsFile();
    rig.loader.Fail();
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kIdle);
    EXPECT_TRUE(rig.loader.buffer.empty());

    // Saved: later bytes are dropped, a late error does not undo the save.
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    Feed(rig.loader, "abc", 0, 3);
    rig.loader.SaveDataAsFile();
    // Once the state is kDone, the saved file keeps "abc": the late bytes, the error and the
    // second save change neither the file nor the state.
    rig.loader.AppendData(0, 3, "def");
    rig.loader.Fail();
    rig.loader.SaveDataAsFile();
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kDone);
    EXPECT_EQ(ReadAll(rig.loader.fileName), "abc");

    // Failed: a save that follows the error (the URL notification) changes nothing.
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    Feed(rig.loader, "abc", 0, 1);
    // Fail lets go of the buffered bytes at once, and in kFailed later bytes are not kept either.
    rig.loader.Fail();
    EXPECT_TRUE(rig.loader.buffer.empty());
    rig.loader.AppendData(0, 3, "def");
    rig.loader.SaveDataAsFile();
    EXPECT_EQ(rig.loader.state, CNetscapeHelperObject::kFailed);
    EXPECT_TRUE(rig.loader.buffer.empty());
}

TEST(Downloader, TheFakeBrowsersStreamsEndAsTheyAreTold)
{
    kubwriter::ScratchDir served;
    served.Write("room.kub", kubwriter::Bytes(5000, 7));
    struct Case {
        FakeBrowser::Answer how;
        int32_t state;
    };
    const Case cases[] = {
        {FakeBrowser::Answer::Serve, CNetscapeHelperObject::kDone},
        {FakeBrowser::Answer::Slow, CNetscapeHelperObject::kDone},
        {FakeBrowser::Answer::FailMidway, CNetscapeHelperObject::kFailed},
        {FakeBrowser::Answer::HtmlError, CNetscapeHelperObject::kDone}, // room.kub does not ask for a page
    };
    for (const Case& c : cases) {
        Rig rig;
        // This browser serves the scratch folder; the copied callbacks still point at rig.loader,
        // so its streams land there.
        FakeBrowser browser(kBase, served.path());
        browser.onData = rig.browser.onData;
        browser.onDone = rig.browser.onDone;
        browser.onAbort = rig.browser.onAbort;
        rig.loader.browser = &browser;
        browser.SetAnswer("http://example.test/room.kub", c.how);
        rig.loader.StartAsyncDownload("http://example.test/room.kub");
        // PumpAll runs each stream to its end, calling the copied callbacks along the way.
        browser.PumpAll();
        EXPECT_EQ(rig.loader.state, c.state) << static_cast<int>(c.how);
        // Only the answers that end in kDone with the served bytes have content worth comparing.
        if (c.how == FakeBrowser::Answer::Serve || c.how == FakeBrowser::Answer::Slow) {
            EXPECT_TRUE(ReadAll(rig.loader.fileName) == std::string(5000, 7)) << static_cast<int>(c.how);
        }
    }
}

TEST(Downloader, TheBufferGrowsGeometrically)
{
    Rig rig;
    rig.loader.StartAsyncDownload("http://example.test/room.kub");
    std::vector<std::size_t> capacities;
    const std::string block(8, 'x');
    // 4096 appends of 8 bytes make 32768 bytes. Growth by a factor passes through few capacities
    // (doubling from 8 needs 13), while growth to fit each block would record one capacity per
    // append.
    for (int i = 0; i < 4096; ++i) {
        rig.loader.AppendData(0, block.size(), block.data());
        if (capacities.empty() || capacities.back() != rig.loader.buffer.capacity())
            capacities.push_back(rig.loader.buffer.capacity());
    }
    EXPECT_EQ(rig.loader.buffer.size(), 4096u * 8u);
    EXPECT_LT(capacities.size(), 24u) << "one reallocation per block copies the whole stream every time";
}

// The whole stream is held in memory until it ends, so a request carries the most it may bring: a stream that
// declares more fails at its first block, one that brings more fails at the block that passes the cap, and neither
// leaves a file or holds the bytes.
TEST(Downloader, AStreamLongerThanItsCapFails)
{
    // "One byte over, declared" fails at its first block because 101 is already past the cap.
    // "Declared short, brings more" gets 40 and 80 in, then fails when the third block would make
    // 120.
    const struct {
        const char* name;
        unsigned long total; // declared length, 0 for unknown
        std::size_t length;  // bytes delivered
        std::size_t block;
        bool kept;
    } cases[] = {
        {"exactly the cap, declared", 100, 100, 30, true},   {"exactly the cap, undeclared", 0, 100, 30, true},
        {"one byte over, declared", 101, 3, 3, false},       {"one byte over, undeclared", 0, 101, 30, false},
        {"declared short, brings more", 50, 130, 40, false}, {"one block over the cap", 0, 101, 101, false},
    };
    for (const auto& c : cases) {
        Rig rig;
        // The second argument is the cap for this request alone, read back as mostBytes.
        rig.loader.StartAsyncDownload("http://example.test/room.kub", 100);
        EXPECT_EQ(rig.loader.mostBytes, 100u) << c.name;
        Feed(rig.loader, std::string(c.length, 'k'), c.total, c.block);
        // The buffer never grows past the cap, even in cases that fail partway through a block.
        EXPECT_LE(rig.loader.buffer.size(), 100u) << c.name;
        rig.loader.SaveDataAsFile();
        EXPECT_EQ(rig.loader.state, c.kept ? CNetscapeHelperObject::kDone : CNetscapeHelperObject::kFailed) << c.name;
        EXPECT_EQ(Exists(rig.loader.fileName), c.kept) << c.name;
        // Capacity 0 after the save, whether it was kept or failed, shows the memory is released
        // and not merely cleared.
        EXPECT_EQ(rig.loader.buffer.capacity(), 0u) << c.name << ": the bytes are let go";
    }
    // The cap goes with the request: the next one without a cap takes any 32-bit length.
    Rig rig;
    rig.loader.StartAsyncDownload("http://example.test/a.kub", 100);
    rig.loader.StartAsyncDownload("http://example.test/b.kub");
    // With no cap, Takes accepts kLongestStream as a declared total and refuses one byte more as a
    // length.
    EXPECT_TRUE(rig.loader.Takes(CNetscapeHelperObject::kLongestStream, 1));
    EXPECT_FALSE(rig.loader.Takes(0, CNetscapeHelperObject::kLongestStream + 1ul));
}
