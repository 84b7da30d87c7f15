// The command line read into options, and the page a scene is embedded in.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using kubhost::HostOptions;
using kubhost::PageSetup;

namespace
{

bool Parse(std::vector<std::string> args, HostOptions& options, std::string& error)
{
    return kubhost::ParseCommandLine(args, options, error);
}

TEST(HostCommandLine, ReadsEveryOption)
{
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--size",
                       "320x240",
                       "--site",
                       "/srv",
                       "--base",
                       "http://kub.test",
                       "--attr",
                       "uienable=0",
                       "--attr",
                       "onload=loaded",
                       "--until",
                       "onerrorloadingdata",
                       "--max-ticks",
                       "50",
                       "--call",
                       "GetVersion()",
                       "--snapshot",
                       "v.png",
                       "--call",
                       "Stop()",
                       "--print-dir",
                       "pages",
                       "--report-placeholders",
                       "--page",
                       "about:blank",
                       "scene.kub"},
                      o, error))
        << error;
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 240);
    EXPECT_EQ(o.site, "/srv");
    EXPECT_EQ(o.base, "http://kub.test");
    ASSERT_EQ(o.attributes.size(), 2u);
    EXPECT_EQ(o.attributes[1].first, "onload");
    EXPECT_EQ(o.attributes[1].second, "loaded");
    EXPECT_EQ(o.until, "onerrorloadingdata");
    EXPECT_EQ(o.maxTicks, 50);
    EXPECT_EQ(o.scene, "scene.kub");
    EXPECT_EQ(o.printDir, "pages");
    EXPECT_TRUE(o.reportPlaceholders);
    EXPECT_EQ(o.page, "about:blank");
    // The calls in their order, the snapshot last.
    ASSERT_EQ(o.steps.size(), 3u);
    EXPECT_EQ(o.steps[0].text, "GetVersion()");
    EXPECT_EQ(o.steps[1].text, "Stop()");
    EXPECT_EQ(o.steps[2].kind, kubhost::Step::Snapshot);
}

TEST(HostCommandLine, RefusesBadArguments)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.kub", "b.kub"},
        {"--size", "big", "a.kub"},
        {"--base", "ftp://x/", "--site", "/s", "a.kub"},
        {"--site", "/s", "a.kub"},
        {"--attr", "=v", "a.kub"},
        {"--max-ticks", "-1", "a.kub"},
        {"--call", "NotACall", "a.kub"},
        {"--script", "/nonexistent/script.txt", "a.kub"},
        {"--bogus", "1", "a.kub"},
        {"a.kub", "--until"},
    };
    for (const auto& args : cases) {
        HostOptions o;
        std::string error;
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_FALSE(Parse(args, o, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

TEST(HostCommandLine, HelpWinsOverEverythingElse)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--size", "10x10", "-h", "a.kub"}, {"a.kub", "--help"}}) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(Parse(args, o, error)) << args[0] << ": " << error;
        EXPECT_TRUE(o.help) << args[0];
    }
    const std::string usage = kubhost::UsageText();
    for (const char* part : {"usage: kubhost", "--help | -h", "default onload", "default 300", "Exit status: 0",
                             "1 it did not", "2 a bad command line", "# args:", "# probe:"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// A script that names its own command line runs as the test runner runs it; options given on the command line
// come after the script's and win.
TEST(HostCommandLine, ScriptArgsLineGivesTheRestOfTheCommandLine)
{
    const std::string script = ::testing::TempDir() + "kubhost_args.txt";
    std::ofstream(script) << "# A comment.\n"
                             "# args: --size 200x150 --attr \"title=a room\" --site {SITES}/one --base http://x.test/ "
                             "{SAMPLE}/room.kub\n"
                             "# probe: view.png 200x150\n"
                             "tick 2\n";
    const kubhost::ScriptPlaces places{"/sample", "/sites"};
    HostOptions o;
    std::string error;
    ASSERT_TRUE(kubhost::ParseCommandLine({"--size", "64x48", "--script", script}, o, error, places)) << error;
    EXPECT_EQ(o.scene, "/sample/room.kub");
    EXPECT_EQ(o.site, "/sites/one");
    EXPECT_EQ(o.width, 64) << "the command line's own option wins";
    ASSERT_EQ(o.attributes.size(), 1u);
    EXPECT_EQ(o.attributes[0].second, "a room") << "quotes keep spaces";
    ASSERT_EQ(o.steps.size(), 1u) << "the script's steps are read once";

    // A command line that names its scene keeps it, and the script's line is not read.
    ASSERT_TRUE(kubhost::ParseCommandLine({"--script", script, "other.kub"}, o, error, places)) << error;
    EXPECT_EQ(o.scene, "other.kub");
    EXPECT_EQ(o.width, 640);

    // A placeholder that this host does not know is refused.
    EXPECT_FALSE(kubhost::ParseCommandLine({"--script", script}, o, error, kubhost::ScriptPlaces()));
    EXPECT_NE(error.find("{SITES}"), std::string::npos) << error;
    std::ofstream(script) << "# args: \"open quote\n";
    EXPECT_FALSE(kubhost::ParseCommandLine({"--script", script}, o, error, places));
    std::remove(script.c_str());
}

class PageSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("kubpage" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "site" / "rooms");
        std::ofstream(root / "site" / "rooms" / "a room.kub") << "kub";
        std::ofstream(root / "alone.kub") << "kub";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string Attribute(const PageSetup& s, const std::string& name)
    {
        for (const auto& a : s.attributes)
            if (a.first == name) return a.second;
        return "<none>";
    }

    std::filesystem::path root;
};

TEST_F(PageSetupTest, PlacesTheSceneOnAPage)
{
    const std::string rootUrl = kubhost::SiteMap::FileUrlOfPath(root.string());
    const struct {
        const char* name;
        std::string site, base, scene;
        std::string page, src;
        std::string pageOption = "";
    } cases[] = {
        {"inside the site: over http", (root / "site").string(), "http://kub.test/",
         (root / "site" / "rooms" / "a room.kub").string(), "http://kub.test/index.html", "rooms/a%20room.kub"},
        {"outside the site: a local page", (root / "site").string(), "http://kub.test/", (root / "alone.kub").string(),
         rootUrl + "/index.html", "alone.kub"},
        {"a URL under the base", (root / "site").string(), "http://kub.test", "http://kub.test/rooms/x.kub",
         "http://kub.test/index.html", "rooms/x.kub"},
        {"a local file from a remote page", (root / "site").string(), "http://kub.test/", "file:///etc/x.kub",
         "http://kub.test/index.html", "file:///etc/x.kub"},
        {"a URL without a base", "", "", "http://other.test/a/b.kub", "http://other.test/a/index.html", "b.kub"},
        {"a frame without an address", (root / "site").string(), "http://kub.test/",
         (root / "site" / "rooms" / "a room.kub").string(), "about:blank", "http://kub.test/rooms/a%20room.kub",
         "about:blank"},
        {"a page given as data", "", "", "http://other.test/a/b.kub", "data:text/html,x", "http://other.test/a/b.kub",
         "data:text/html,x"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        o.site = c.site;
        o.base = c.base;
        o.scene = c.scene;
        o.page = c.pageOption;
        PageSetup s;
        std::string error;
        ASSERT_TRUE(kubhost::MakePageSetup(o, s, error)) << c.name << ": " << error;
        EXPECT_EQ(s.pageUrl, c.page) << c.name;
        ASSERT_FALSE(s.attributes.empty());
        EXPECT_EQ(s.attributes[0].first, "src") << c.name;
        EXPECT_EQ(s.attributes[0].second, c.src) << c.name;
    }
}

TEST_F(PageSetupTest, AttributesKeepTagOrderAndEveryEventGetsAHandler)
{
    HostOptions o;
    o.scene = (root / "alone.kub").string();
    o.attributes = {{"uienable", "0"}, {"OnLoad", "pageLoaded"}};
    PageSetup s;
    std::string error;
    ASSERT_TRUE(kubhost::MakePageSetup(o, s, error)) << error;
    ASSERT_GE(s.attributes.size(), 3u);
    EXPECT_EQ(s.attributes[1].first, "uienable");
    EXPECT_EQ(s.attributes[2].second, "pageLoaded");
    EXPECT_EQ(Attribute(s, "oninitialized"), "oninitialized");
    EXPECT_EQ(Attribute(s, "onload"), "<none>") << "the page's own handler is not doubled";
    EXPECT_EQ(s.attributes.size(), 3u + 31u) << "32 event keys, one named by the page";

    o.scene = (root / "missing.kub").string();
    EXPECT_FALSE(kubhost::MakePageSetup(o, s, error));
}

TEST_F(PageSetupTest, FoldersAndFilesThatAreNoScenesAreRefused)
{
    std::ofstream(root / "notes.txt") << "text";
    std::ofstream(root / "plan.ORV") << "orv";
    const struct {
        std::filesystem::path scene;
        bool placed;
        const char* message;
    } cases[] = {
        {root / "site", false, "is a folder, not a scene file"},
        {root / "notes.txt", false, "is not a scene file"},
        {root / "plan.ORV", true, ""},
        {root / "alone.kub", true, ""},
    };
    for (const auto& c : cases) {
        HostOptions o;
        o.scene = c.scene.string();
        PageSetup s;
        std::string error;
        EXPECT_EQ(kubhost::MakePageSetup(o, s, error), c.placed) << o.scene;
        EXPECT_NE(error.find(c.message), std::string::npos) << o.scene << ": " << error;
    }
}

} // namespace
