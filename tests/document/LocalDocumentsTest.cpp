// Opening and saving local documents through the file panels (answered by the panel stand-in): what is proposed,
// which path is used, that a save writes exactly the document's bytes or nothing at all, and that an opened file
// is loaded at the next tick as the document it holds.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"
#include "Panels.h"

namespace
{

using namespace kubwriter;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0;
}

struct LocalPage : WebPageRig {
    LocalPage()
    {
        ResetPanels();
        served.Write("furn_a.kub", MinimalScene().File());
        player.SetDocumentBase(("file://" + served.path()).c_str());
        player.renderer = new FakeThreeDLib;
        player.SetProperty("onload", "loaded");
    }
    ~LocalPage() { ResetPanels(); }
    void Tick(int count = 3)
    {
        for (int i = 0; i < count; ++i)
            player.OnTimer(0, 0, 0);
    }
    std::string Document()
    {
        char* text = nullptr;
        player.GetSceneInfo(&text);
        const std::unique_ptr<char[]> owned(text);
        return text ? std::string(text) : std::string();
    }
    std::string Dir() const { return served.path(); }
    std::string Moved()
    {
        return "//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=0\nfilename=\"" + served.path() +
               "/furn_a.kub\"\n\tobjid=0\n\t\tpos=10.000,0.000,-20.000\n";
    }
};

TEST(LocalDocuments, SavingWritesExactlyTheDocumentAndOpeningLoadsIt)
{
    LocalPage page;
    page.player.SetSceneInfo(page.Moved().c_str());
    page.Tick();
    const std::string document = page.Document();
    ASSERT_EQ(document, page.Moved());

    // The save is deferred to the next tick; the panel proposes the default name's file name.
    char result[kOrvPathResultSize] = "x";
    QueuePanelPath(page.Dir() + "/saved.orv");
    page.player.SaveOrvLocal("/Users/a/plans/kitchen.orv", result);
    EXPECT_STREQ(result, "");
    page.Tick(1);
    ASSERT_FALSE(ShownPanels().empty());
    EXPECT_TRUE(ShownPanels().back().save);
    EXPECT_EQ(ShownPanels().back().name, "kitchen.orv");
    EXPECT_EQ(ShownPanels().back().allowedType, "orv");
    EXPECT_EQ(ReadAll(page.Dir() + "/saved.orv"), document);
    EXPECT_FALSE(Exists(page.Dir() + "/saved.orv.part"));

    // An empty scene, then the saved file opened: the same document again.
    page.player.SetSceneInfo("//ORV file v1.00\nnofile=0\nnoobj=0\nnoatr=0\n");
    page.Tick();
    ASSERT_NE(page.Document(), document);
    QueuePanelPath(page.Dir() + "/saved.orv");
    page.player.LoadOrvLocalProc(result);
    EXPECT_EQ(std::string(result), page.Dir() + "/saved.orv");
    EXPECT_FALSE(ShownPanels().back().save);
    page.Tick();
    EXPECT_EQ(page.Document(), document);
}

TEST(LocalDocuments, ThePathGetsTheDocumentExtensionItLacks)
{
    struct Case {
        const char* answer;
        const char* used;
    };
    const Case cases[] = {
        {"plan", "plan.ORV"},       {"room.orv", "room.orv"}, {"ROOM.ORV", "ROOM.ORV"},
        {"room.Orv", "room.Orv"},   {"notes.txt", "notes.txt.ORV"},
    };
    for (const Case& c : cases) {
        LocalPage page;
        char result[kOrvPathResultSize] = "x";
        QueuePanelPath(page.Dir() + "/" + c.answer);
        page.player.SaveOrvLocalProc(result);
        const std::string used = page.Dir() + "/" + c.used;
        EXPECT_EQ(std::string(result), used) << c.answer;
        EXPECT_EQ(ReadAll(used), page.Document()) << c.answer;

        // Opened by the same answer, the file with the extension is read.
        QueuePanelPath(page.Dir() + "/" + c.answer);
        page.player.LoadOrvLocalProc(result);
        EXPECT_EQ(std::string(result), used) << c.answer;
    }
}

TEST(LocalDocuments, NothingIsWrittenOrReadWithoutAWholePath)
{
    LocalPage page;
    char result[kOrvPathResultSize] = "x";

    // Cancelled, with and without a proposed name.
    page.player.docs.defaultSaveName = "kitchen.orv";
    QueuePanelCancel();
    page.player.SaveOrvLocalProc(result);
    EXPECT_STREQ(result, "");
    page.player.docs.defaultSaveName.clear();
    page.player.SaveOrvLocalProc(result);
    EXPECT_STREQ(result, "");
    EXPECT_EQ(ShownPanels().back().name, "");
    page.player.LoadOrvLocalProc(result);
    EXPECT_STREQ(result, "");

    // A path the panel may have cut, or one the extension would push past the slot, is refused.
    const std::string longName = page.Dir() + "/" + std::string(300, 'a');
    const std::string nearlyFull = page.Dir() + "/" + std::string(257 - page.Dir().size() - 1, 'b');
    ASSERT_EQ(nearlyFull.size(), 257u);
    for (const std::string& answer : {longName, nearlyFull}) {
        QueuePanelPath(answer);
        page.player.SaveOrvLocalProc(result);
        EXPECT_STREQ(result, "") << answer.size();
    }
    EXPECT_EQ(page.served.Files().size(), 1u) << "only the furniture file";

    // A folder that does not exist: the save fails and leaves nothing behind.
    QueuePanelPath(page.Dir() + "/missing/plan.orv");
    page.player.SaveOrvLocalProc(result);
    EXPECT_STREQ(result, "");
    // A file that does not exist, and a folder, are not opened.
    for (const std::string& answer : {page.Dir() + "/absent.orv", page.Dir()}) {
        QueuePanelPath(answer);
        page.player.LoadOrvLocalProc(result);
        EXPECT_STREQ(result, "") << answer;
    }
    EXPECT_EQ(page.player.load.reloadPending, 0);
}

TEST(LocalDocuments, AShortWriteFailsAndKeepsTheFileThatWasThere)
{
    LocalPage page;
    page.player.SetSceneInfo(page.Moved().c_str());
    page.Tick();
    const std::string path = page.Dir() + "/plan.orv";
    {
        std::ofstream(path) << "old";
    }
    // Files may grow to 16 bytes only: the document's write comes up short.
    struct rlimit before {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    char result[kOrvPathResultSize] = "x";
    QueuePanelPath(path);
    page.player.SaveOrvLocalProc(result);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_STREQ(result, "");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(Exists(path + ".part"));
}

} // namespace
