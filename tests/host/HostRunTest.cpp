// The command line read into options, and the page a scene is embedded in.
#include "HostRun.h"

#include <gtest/gtest.h>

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

} // namespace
