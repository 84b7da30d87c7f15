// Which file a URL reaches, from a remote page and from a local one.
#include "SiteMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using kubhost::Resource;
using kubhost::SiteMap;

namespace
{

class SiteMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("kubsite" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "site" / "sub");
        std::ofstream(root / "site" / "room.kub") << "kub";
        std::ofstream(root / "site" / "sub" / "a b.jpg") << "jpg";
        std::ofstream(root / "secret.txt") << "local";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string Site() const { return (root / "site").string(); }
    std::string Secret() const { return (root / "secret.txt").string(); }

    std::filesystem::path root;
};

TEST_F(SiteMapTest, LookupFromRemoteAndLocalPages)
{
    const std::string secretUrl = SiteMap::FileUrlOfPath(Secret());
    const SiteMap remote(Site(), "http://kub.test/", "http://kub.test/index.html");
    const SiteMap local(Site(), "http://kub.test/", SiteMap::FileUrlOfPath(root.string()) + "/index.html");
    const struct {
        const char* name;
        const SiteMap& map;
        std::string url;
        Resource::Kind kind;
        std::string path;
    } cases[] = {
        {"site file", remote, "http://kub.test/room.kub", Resource::Found, Site() + "/room.kub"},
        {"query and fragment ignored", remote, "http://kub.test/room.kub?v=2#x", Resource::Found, Site() + "/room.kub"},
        {"percent-encoded name", remote, "http://kub.test/sub/a%20b.jpg", Resource::Found, Site() + "/sub/a b.jpg"},
        {"missing site file", remote, "http://kub.test/none.kub", Resource::Missing, ""},
        {"a folder is no file", remote, "http://kub.test/sub", Resource::Missing, ""},
        {"climbing out of the site", remote, "http://kub.test/../secret.txt", Resource::Missing, ""},
        {"encoded climb", remote, "http://kub.test/sub/%2e%2e/%2E%2E/secret.txt", Resource::Missing, ""},
        {"encoded NUL", remote, "http://kub.test/room.kub%00.jpg", Resource::Missing, ""},
        {"remote page, local file", remote, secretUrl, Resource::Refused, ""},
        {"remote page, FILE: in capitals", remote, "FILE://" + Secret(), Resource::Refused, ""},
        {"other host", remote, "http://elsewhere.test/room.kub", Resource::Offline, ""},
        {"local page, local file", local, secretUrl, Resource::Found, Secret()},
        {"local page, localhost form", local, "file://localhost" + Secret(), Resource::Found, Secret()},
        {"local page, another machine", local, "file://server" + Secret(), Resource::Missing, ""},
        {"local page, site file", local, "http://kub.test/room.kub", Resource::Found, Site() + "/room.kub"},
    };
    for (const auto& c : cases) {
        const Resource r = c.map.Lookup(c.url);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.path, c.path) << c.name;
    }
}

TEST(SiteMapResolve, LinksResolveAgainstThePage)
{
    const SiteMap page("", "", "http://kub.test/rooms/index.html?x=1");
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"room.kub", "http://kub.test/rooms/room.kub"}, {"tex/a.png", "http://kub.test/rooms/tex/a.png"},
        {"/top.kub", "http://kub.test/top.kub"},        {"http://other.test/x.kub", "http://other.test/x.kub"},
        {"file:///tmp/x.kub", "file:///tmp/x.kub"},     {"javascript:f()", "javascript:f()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.Resolve(c.url), c.expected) << c.url;
}

TEST(SiteMapFileUrls, PathsRoundTripThroughFileUrls)
{
    for (const std::string path :
         {"/tmp/plain.kub", "/tmp/with space/#hash?.kub", "/tmp/%25 percent", "/t/\xe9t\xe9"}) {
        const std::string url = SiteMap::FileUrlOfPath(path);
        EXPECT_EQ(url.find_first_of(" #?"), std::string::npos) << path;
        EXPECT_EQ(SiteMap::LocalPathOfFileUrl(url), path) << url;
    }
    EXPECT_EQ(SiteMap::LocalPathOfFileUrl("file:relative.kub"), "");
    EXPECT_EQ(SiteMap::LocalPathOfFileUrl("http://kub.test/x"), "");
}

} // namespace
