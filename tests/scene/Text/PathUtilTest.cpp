#include "PathUtil.h"

#include "Volumes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const std::string kSjisHyo = "\x95\x5c"; // "表" in Shift-JIS; second byte '\'

// Volumes named as a test wants them, put in place for the life of the object.
class FakeVolumes : public VolumeProvider
{
public:
    explicit FakeVolumes(std::vector<std::string> names) : names_(std::move(names)) { SetVolumeProvider(this); }
    ~FakeVolumes() override { SetVolumeProvider(nullptr); }
    bool VolumeName(int index, std::string& name) const override
    {
        if (index < 1 || index > static_cast<int>(names_.size())) return false;
        name = names_[index - 1];
        return true;
    }

private:
    std::vector<std::string> names_;
};

} // namespace

TEST(PathUtil, HasProtocolString)
{
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"http://h/a", true},  {"https://h/a", true},     {"ftp://h", true},
                          {"file:///a", true},   {"javascript:go()", true}, {"see http:x", true},
                          {"HTTP://h/a", false}, {"mailto:a@b", false},     {"room.kub", false},
                          {"", false},           {"/tmp/file.kub", false}};
    for (const Case& c : cases)
        EXPECT_EQ(HasProtocolString(c.text), c.expected) << c.text;
}

TEST(PathUtil, SchemesAsWrittenAndAsABrowserReadsThem)
{
    struct Case {
        const char* name;
        std::string text;
        std::string scheme, linkScheme;
    };
    const Case cases[] = {
        {"lower case", "http://h/", "http", "http"},
        {"any case", "FiLe:///a", "file", "file"},
        {"letters, digits, plus, minus, dot", "a1+b-c.d:x", "a1+b-c.d", "a1+b-c.d"},
        {"a drive letter", "C:/dir", "", ""},
        {"no colon", "file", "", ""},
        {"empty", "", "", ""},
        {"a digit first", "1http://h/", "", ""},
        {"a path before the colon", "/tmp/a:b", "", ""},
        {"blanks and controls before it",
         " \x01\x1f\t"
         "file:///a",
         "", "file"},
        {"tabs and line breaks inside it", "fi\tl\re\n:///a", "", "file"},
        {"a blank inside it", "fi le:///a", "", ""},
        {"a byte above 0x7F before it",
         "\x80"
         "file:///a",
         "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSchemeString(c.text), c.scheme) << c.name;
        EXPECT_EQ(GetLinkSchemeString(c.text), c.linkScheme) << c.name;
        EXPECT_EQ(IsFileUrlString(c.text), c.linkScheme == "file") << c.name;
    }
}

TEST(PathUtil, PartsOfAPath)
{
    struct Case {
        const char* name;
        std::string path;
        std::string fileName, folder, ext;
    };
    const Case cases[] = {
        {"slash path", "/tmp/rooms/a.kub", "a.kub", "/tmp/rooms/", ".kub"},
        {"backslash path", "dir\\sub\\b.jpeg", "b.jpeg", "dir\\sub\\", "jpeg"},
        {"mixed separators", "a/b\\c.png", "c.png", "a/b\\", ".png"},
        {"bare name", "room.kub", "room.kub", "", ".kub"},
        {"ends with a separator", "/tmp/rooms/", "", "/tmp/rooms/", "oms/"},
        {"short", "a.b", "a.b", "", ""},
        {"empty", "", "", "", ""},
        {"Shift-JIS second byte is no separator", "d/" + kSjisHyo + ".kub", kSjisHyo + ".kub", "d/", ".kub"},
        {"Shift-JIS name alone", kSjisHyo + ".kub", kSjisHyo + ".kub", "", ".kub"},
        // "\xe3\x81\x82" (a hiragana in UTF-8) read as Shift-JIS pairs would swallow the backslash after it.
        {"UTF-8 name before a backslash", "\xe3\x81\x82\\b.kub", "b.kub", "\xe3\x81\x82\\", ".kub"},
        {"UTF-8 folder and name", "d\xe3\x81\x82/\xe3\x81\x82.kub", "\xe3\x81\x82.kub", "d\xe3\x81\x82/", ".kub"},
        {"Shift-JIS pair beside UTF-8-looking bytes", "d\\" + kSjisHyo + "\xe3\x81.kub", kSjisHyo + "\xe3\x81.kub",
         "d\\", ".kub"},
        {"URL", "http://h/p/x.kub?v=1", "x.kub?v=1", "http://h/p/", "?v=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNameString(c.path), c.fileName) << c.name;
        EXPECT_EQ(GetPathString(c.path), c.folder) << c.name;
        EXPECT_EQ(GetFileExtString(c.path), c.ext) << c.name;
    }
}

TEST(PathUtil, IsRelativeStringOnThisMachine)
{
    struct Case {
        const char* path;
        bool relative;
    };
    const Case cases[] = {
        {"room.kub", true},
        {"sub/room.kub", true},
        {"./room.kub", true},
        {"../room.kub", true},
        {".hidden:x", true},
        {"/tmp/room.kub", false},
        {"/", false},
        {"//server/share", false},
        {"http://h/a.kub", false},
        {"C:\\rooms\\a.kub", false},
        {"file:///tmp/a", false},
        {"", true},
        {"Macintosh HD/rooms/a.kub", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRelativeString(c.path), c.relative) << c.path;
}

TEST(PathUtil, IsRelativeStringComparesMountedVolumeNames)
{
    FakeVolumes volumes({"Macintosh HD", "Data"});
    struct Case {
        const char* path;
        bool relative;
    };
    const Case cases[] = {{"Macintosh HD/rooms/a.kub", false},
                          {"Data/a.kub", false},
                          {"data/a.kub", true},
                          {"Dat/a.kub", true},
                          {"/tmp/a.kub", true},
                          {"Data", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsRelativeString(c.path), c.relative) << c.path;
}

TEST(PathUtil, MakeAbsolutePathString)
{
    struct Case {
        const char* name;
        std::string base, relative, expected;
    };
    const Case cases[] = {
        {"plain name", "/tmp/rooms/", "a.kub", "/tmp/rooms/a.kub"},
        {"base without slash", "/tmp/rooms", "a.kub", "/tmp/rooms/a.kub"},
        {"leading dot slash", "/tmp/rooms/", "./a.kub", "/tmp/rooms/a.kub"},
        {"subfolder", "http://h/p/", "tex/a.jpg", "http://h/p/tex/a.jpg"},
        {"one level up", "/tmp/rooms/", "../a.kub", "/tmp/a.kub"},
        {"two levels up", "http://h/p/q/", "../../a.kub", "http://h/a.kub"},
        {"up then dot", "/tmp/rooms/", ".././a.kub", "/tmp/a.kub"},
        {"dots before a name dropped", "/tmp/", "..a.kub", "/tmp/a.kub"},
        {"only dots", "/tmp/rooms/", "..", "/tmp/rooms"},
        {"up past an absolute path stays at the root", "/tmp/", "../../../a.kub", "/a.kub"},
        {"up past a URL stays at its host", "http://h/p/", "../../../a.kub", "http://h/a.kub"},
        {"up past a file URL", "file:///tmp/", "../../a.kub", "file:///a.kub"},
        {"up past a relative base", "rooms/sub", "../../../a.kub", ""},
        {"base without slash climbs out", "rooms", "../a.kub", ""},
        {"relative base one up", "rooms/sub/", "../a.kub", "rooms/a.kub"},
        {"empty base", "", "a.kub", ""},
        {"empty relative", "/tmp/", "", ""},
        {"Shift-JIS names", "/d/" + kSjisHyo + "/", "../" + kSjisHyo + ".kub", "/d/" + kSjisHyo + ".kub"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeAbsolutePathString(c.base, c.relative), c.expected) << c.name;
}

namespace
{

// A fresh folder for the files a test makes, removed with its contents afterwards.
class TempDir
{
public:
    TempDir()
    {
        char pattern[] = "/tmp/kubpathXXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir()
    {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }
    bool Touch(const std::string& name) const
    {
        FILE* f = std::fopen((path_ + name).c_str(), "wb");
        if (f) std::fclose(f);
        return f != nullptr;
    }

private:
    std::string path_;
};

} // namespace

TEST(PathUtil, HandleFileProtocolStringFindsLocalFiles)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(dir.Touch("a b.kub"));
    ASSERT_TRUE(dir.Touch("表.kub"));
    ASSERT_TRUE(dir.Touch("表示.kub"));
    const std::string d = dir.path();

    struct Case {
        const char* name;
        std::string url, expected;
    };
    const Case cases[] = {
        {"percent-encoded space", "file://" + d + "a%20b.kub", d + "a b.kub"},
        {"localhost", "file://localhost" + d + "a%20b.kub", d + "a b.kub"},
        {"single slash", "file:" + d + "a%20b.kub", d + "a b.kub"},
        {"fragment ignored", "file://" + d + "a%20b.kub#top", d + "a b.kub"},
        {"UTF-8 name", "file://" + d + "%E8%A1%A8.kub", d + "表.kub"},
        {"Shift-JIS name stays Shift-JIS", "file://" + d + "%95%5C.kub", d + kSjisHyo + ".kub"},
        {"Shift-JIS second byte unencoded", "file://" + d + "%95\\.kub", d + kSjisHyo + ".kub"},
        {"EUC-JP name given as UTF-8", "file://" + d + "%C9%BD%BC%A8.kub", d + "表示.kub"},
        {"folder", "file://" + d, d},
        {"missing pseudo file", "file://" + d + "x/SetSceneInfo.orv", d + "x/SetSceneInfo.orv"},
        {"missing JSON pseudo file", "file://" + d + "x/UnmapJSON.orv", d + "x/UnmapJSON.orv"},
    };
    for (const Case& c : cases) {
        std::string output = "unset";
        EXPECT_EQ(HandleFileProtocolString(c.url, output), 1) << c.name;
        EXPECT_EQ(output, c.expected) << c.name;
    }
}

TEST(PathUtil, HandleFileProtocolStringLeavesUnusableUrls)
{
    TempDir dir;
    ASSERT_TRUE(dir.Touch("a.kub"));
    const std::string d = dir.path();
    const std::string cases[] = {
        "file://" + d + "missing.kub",
        "file://" + d + "%95%5Cmissing.kub",
        "file://otherhost" + d + "a.kub",
        "file://" + d + "a%2.kub",
        "file://" + d + "a.kub%",
        "file://" + d + "a.kub%00",
        "file://" + d + "%zza.kub",
        "file:a.kub",
        "file://",
        "file:",
    };
    for (const std::string& url : cases) {
        std::string output = "unchanged";
        EXPECT_EQ(HandleFileProtocolString(url, output), 1) << url;
        EXPECT_EQ(output, "unchanged") << url;
    }
}

TEST(PathUtil, HandleFileProtocolStringCopiesOtherNames)
{
    struct Case {
        const char* input;
        int local;
    };
    const Case cases[] = {
        {"http://h/a.kub", 0},   {"javascript:f()", 0}, {"/tmp/a.kub", 1}, {"rooms/a.kub", 1}, {"", 1},
        {"FILE:///tmp/a.kub", 1}};
    for (const Case& c : cases) {
        std::string output = "old";
        EXPECT_EQ(HandleFileProtocolString(c.input, output), c.local) << c.input;
        EXPECT_EQ(output, c.input) << c.input;
    }
}
