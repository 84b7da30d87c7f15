// The built module in the browser stand-in: an instance made, fed and scripted as a browser does, on the sample
// interior served over http.
#include "HostPage.h"
#include "HostRun.h"
#include "HostRuntime.h"
#include "PluginLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using kubhost::HostPage;
using kubhost::PageSetup;
using kubhost::UrlRequest;

namespace
{

class HostPageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The instances save their settings when destroyed: a gamma set here must not darken the user's player.
        char folder[] = "/tmp/kubhostprefsXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        configFolder = folder;
        setenv("XDG_CONFIG_HOME", folder, 1);
        library = new kubhost::PluginLibrary;
        std::string error;
        ASSERT_TRUE(library->Load(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(configFolder, ignored);
    }

    static std::string StoredPrefs()
    {
        std::ifstream in(configFolder + "/com.kub.player.prefs");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The sample interior embedded from a page at the http base, with every event handled by the page.
    static PageSetup SampleSetup(const std::string& site = KUB_SAMPLE_SITE)
    {
        kubhost::HostOptions options;
        options.site = site;
        options.base = "http://kub.test/";
        options.scene = site + "/room.kub";
        options.width = 240;
        options.height = 180;
        PageSetup setup;
        std::string error;
        EXPECT_TRUE(kubhost::MakePageSetup(options, setup, error)) << error;
        return setup;
    }

    static std::size_t IndexOf(const std::vector<std::string>& urls, const std::string& url)
    {
        return std::size_t(std::find(urls.begin(), urls.end(), url) - urls.begin());
    }

    static kubhost::PluginLibrary* library;
    static std::string configFolder;
};

kubhost::PluginLibrary* HostPageTest::library = nullptr;
std::string HostPageTest::configFolder;

TEST_F(HostPageTest, LoadsTheSceneOverHttpAndTellsThePageInOrder)
{
    HostPage page(*library, SampleSetup());
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    EXPECT_EQ(page.DrawingModel(), NPDrawingModelCoreAnimation);
    EXPECT_EQ(page.EventModel(), NPEventModelCocoa);
    ASSERT_TRUE(page.WaitFor("onload", 300));

    const auto& urls = page.JavascriptUrls();
    const std::size_t initialized = IndexOf(urls, "javascript:oninitialized()");
    const std::size_t loaded = IndexOf(urls, "javascript:onload()");
    ASSERT_LT(initialized, urls.size());
    EXPECT_LT(initialized, loaded) << "oninitialized comes before onload";

    // The browser's own stream of "src" first, then the module's requests through the downloader.
    const auto& requests = page.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_TRUE(requests[0].isSource);
    EXPECT_EQ(requests[0].url, "http://kub.test/room.kub");
    EXPECT_EQ(requests[0].outcome, UrlRequest::Delivered);
    const auto scene = std::find_if(requests.begin() + 1, requests.end(), [](const UrlRequest& r) {
        return r.url == "http://kub.test/room.kub" && r.notify;
    });
    ASSERT_NE(scene, requests.end()) << "the downloader asked for the scene itself";
    EXPECT_EQ(scene->method, "GET");
    EXPECT_EQ(scene->outcome, UrlRequest::Delivered);
    ASSERT_NE(scene->notifyData, nullptr);
    EXPECT_STREQ(static_cast<const char*>(scene->notifyData), "KUBPlayer");
    page.Destroy();
}

TEST_F(HostPageTest, TheViewHasThePlugInAreasSizeAndFollowsAResize)
{
    HostPage page(*library, SampleSetup());
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    ASSERT_TRUE(page.WaitFor("onload", 300));
    page.Tick(2);
    kubhost::RgbaImage view = page.View();
    EXPECT_EQ(view.width, 240u);
    EXPECT_EQ(view.height, 180u);

    page.Resize(160, 100);
    page.Tick(2);
    view = page.View();
    EXPECT_EQ(view.width, 160u);
    EXPECT_EQ(view.height, 100u);
    page.Destroy();
    EXPECT_TRUE(page.View().Empty());
}

TEST_F(HostPageTest, EveryObjectThePageHandsOutIsGivenBack)
{
    const long before = kubhost::runtime::LiveObjects();
    {
        HostPage page(*library, SampleSetup());
        std::string error;
        ASSERT_TRUE(page.Embed(error)) << error;
        ASSERT_TRUE(page.WaitFor("onload", 300));
        std::string result;
        ASSERT_TRUE(page.Call("GetGamma()", result, error)) << error;
        page.Destroy();
    }
    EXPECT_EQ(kubhost::runtime::LiveObjects(), before)
        << "the window, its location, the element and its style, and the instance's own object are released";
}

TEST_F(HostPageTest, CallsReachTheElementByNameOnly)
{
    HostPage page(*library, SampleSetup());
    std::string error, result;
    ASSERT_TRUE(page.Embed(error)) << error;
    EXPECT_FALSE(page.Call("setgamma(1)", result, error)) << "names are case-sensitive";
    EXPECT_NE(error.find("not a method"), std::string::npos) << error;
    ASSERT_TRUE(page.Call("SetGamma(0.5)", result, error)) << error;
    EXPECT_EQ(result, "undefined");
    ASSERT_TRUE(page.Call("GetGamma()", result, error)) << error;
    EXPECT_EQ(result, "0.5");
    ASSERT_TRUE(page.Call("SetGamma(0.25, 1)", result, error)) << error;
    ASSERT_TRUE(page.Call("GetGamma()", result, error)) << error;
    EXPECT_EQ(result, "0.5") << "a call with one argument too many does nothing";
    page.Destroy();
    EXPECT_NE(StoredPrefs().find("KUBGamma=50\n"), std::string::npos)
        << "the gamma is saved in the test's own settings: " << StoredPrefs();
}

TEST_F(HostPageTest, InputReachesTheInitialisedInstance)
{
    HostPage page(*library, SampleSetup());
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    ASSERT_TRUE(page.WaitFor("onload", 300));
    EXPECT_EQ(page.MouseDown(100, 80, 0, 0), 1);
    page.Tick(1);
    EXPECT_EQ(page.MouseUp(100, 80, 0, 0), 1);
    EXPECT_EQ(page.KeyDown(126, 0), 1);
    EXPECT_EQ(page.KeyUp(126, 0), 1);
    EXPECT_EQ(page.MouseMove(10, 10), 0) << "moves only record where the area sits";
    page.Tick(2);
    page.Destroy();
    EXPECT_EQ(page.MouseDown(1, 1, 0, 0), 0) << "no instance, no event";
}

TEST_F(HostPageTest, MethodCallsThatReachAPlaceholderAreReported)
{
    HostPage page(*library, SampleSetup());
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    kubhost::HostOptions options;
    for (const char* step : {"call MergeToRoom('room.orv', '')", "call GetVersion()", "call GetKubNames()",
                             "call SetObjectPosition(1, 2, 3)"})
        ASSERT_TRUE(kubhost::ParseStepLine(step, options.steps, error)) << error;
    kubhost::PlaceholderCalls reached;
    std::ostringstream out, err;
    EXPECT_EQ(kubhost::RunSteps(page, options, out, err, &reached), kubhost::kRunOk) << err.str();
    page.Destroy();
    EXPECT_TRUE(reached.empty()) << "every method is built";

    // The report names each method once, with the placeholders it reached.
    reached = {{"MergeToRoom", {"CQenPlyr::MergeToRoom"}}, {"SetObjectPosition", {"CQenPlyr::SetObjectPosition"}}};
    std::ostringstream report;
    kubhost::PrintPlaceholders(reached, report);
    EXPECT_NE(report.str().find("placeholders reached by methods:\n"
                                "  MergeToRoom: CQenPlyr::MergeToRoom\n"
                                "  SetObjectPosition: CQenPlyr::SetObjectPosition\n"),
              std::string::npos)
        << report.str();
}

TEST_F(HostPageTest, ARemotePageGetsNoLocalFile)
{
    PageSetup setup = SampleSetup();
    setup.attributes[0].second = kubhost::SiteMap::FileUrlOfPath(std::string(KUB_SAMPLE_SITE) + "/room.kub");
    HostPage page(*library, setup);
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    page.Tick(30);
    ASSERT_FALSE(page.Requests().empty());
    EXPECT_EQ(page.Requests()[0].outcome, UrlRequest::Refused);
    EXPECT_FALSE(page.Received("onload"));
    page.Destroy();
}

} // namespace
