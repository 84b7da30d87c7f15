/*
 * Tests the compatibility shims: ToMacPath normalising slash and backslash paths in both its
 * string and fixed-buffer forms, opening and removing files under Shift-JIS names, GetTempPath
 * from TMPDIR, the debug log, itoa and the Japanese check on locale variables. ScopedEnv and
 * TempDir set up the environment and the file system for each case and undo them on destruction,
 * so cases in one loop never see each other's values. ExpectToMacPath runs every path case through
 * both ToMacPath forms, so the two forms must agree on each expected result.
 */
#include "WinShims.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// "表" in Shift-JIS: its second byte is '\'.
const std::string kSjisHyo = "\x95\x5c";

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv
{
public:
    // Remembers whether the variable was set, and its text, before changing it; a null value
    // unsets it, and the destructor restores the old text or unsets the variable again.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        // Copied, since the text getenv returns may be overwritten by the setenv below.
        if (old) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (hadOld_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

// A fresh folder for the files a test makes, removed with its contents afterwards.
class TempDir
{
public:
    // mkdtemp replaces the Xs in place; on failure path_ stays empty, which the tests check before
    // use. The path ends in a slash so that names append directly.
    TempDir()
    {
        char pattern[] = "/tmp/kubshimsXXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir()
    {
        // Skipped when mkdtemp failed, so an empty path never reaches rm.
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct PathCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Both forms of ToMacPath; the buffer form only where the path fits a path slot.
void ExpectToMacPath(const PathCase& c)
{
    std::string text = c.input;
    ToMacPath(text);
    EXPECT_EQ(text, c.expected) << c.name;
    // An input of kMaxPathSlot bytes or more leaves no room for the terminator, so only the string
    // form is checked.
    if (c.input.size() >= kMaxPathSlot) return;

    // Zeroed so that the bytes after the copied terminator are defined.
    char buffer[kMaxPathSlot] = {};
    std::memcpy(buffer, c.input.c_str(), c.input.size() + 1);
    ToMacPath(buffer);
    EXPECT_EQ(std::string(buffer), c.expected) << c.name << " (buffer form)";
}

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(ToMacPath, NormalisesSlashPaths)
{
    // Slash and backslash both separate, and runs of them collapse to one; a dot element is
    // dropped; .. removes the element before it, is kept when a relative path has none left, and
    // is dropped at an absolute root. A 0x5C that is a Shift-JIS second byte stays part of its
    // character.
    const PathCase cases[] = {
        {"plain path unchanged", "dir/sub/file.kub", "dir/sub/file.kub"},
        {"backslash", "dir\\file", "dir/file"},
        {"doubled separator", "dir//file", "dir/file"},
        {"mixed run of separators", "dir/\\/file", "dir/file"},
        {"dot element", "dir/./file", "dir/file"},
        {"leading dot element", "./file", "file"},
        {"one level up", "a/b/../c", "a/c"},
        {"two levels up", "a/b/c/../../d", "a/d"},
        {"backslash level up", "a\\b\\..\\c", "a/c"},
        {"up past a relative start", "a/../../c", "../c"},
        {"leading up stays", "../x", "../x"},
        {"repeated leading ups", "../../x", "../../x"},
        {"absolute root has no parent", "/../x", "/x"},
        {"absolute path", "/abs//x/./y", "/abs/x/y"},
        {"dots inside a name", "a../b", "a../b"},
        {"dots before a name", "..foo/x", "..foo/x"},
        {"trailing dots kept", "a/..", "a/.."},
        {"colon is an ordinary byte", "vol:dir:file", "vol:dir:file"},
        {"Shift-JIS second byte backslash kept", kSjisHyo + "/x", kSjisHyo + "/x"},
        {"Shift-JIS element removed whole", "a/" + kSjisHyo + "/../b", "a/b"},
        {"UTF-8 before a separator", "\xe3\x81\x82/./b", "\xe3\x81\x82/b"},
        {"empty", "", ""},
    };
    for (const PathCase& c : cases)
        ExpectToMacPath(c);
}

// Climbs, dot elements and separator runs in their combinations, with the results the player has always given.
TEST(ToMacPath, KeepsItsResultsOnCombinedElements)
{
    // Traced: a/b/../ removes b and keeps the separator, giving a/; in a/..//b the up empties the
    // path and the separator run then leaves /b; a .. with no separator after it, as in a/b/.., is
    // kept as a name.
    const PathCase cases[] = {
        {"dot element then up", "a/./../b", "b"},
        {"dot element then up from the start", "./../x", "../x"},
        {"three ups from two elements", "a/b/../../../c", "../c"},
        {"four ups from two elements", "a/b/../../../../c", "../../c"},
        {"up past the root of an absolute path", "/a/../../b", "/b"},
        {"leading doubled separator", "//x", "/x"},
        {"backslash server path", "\\\\server\\share", "/server/share"},
        {"up at the end without separator", "a/b/..", "a/b/.."},
        {"up at the end with separator", "a/b/../", "a/"},
        {"up after a leading up", "../a/../b", "../b"},
        {"ups stack onto leading ups", "../../a/b/../../../c", "../../../c"},
        {"three dots are a name", ".../x", ".../x"},
        {"three dots inside", "a/.../b", "a/.../b"},
        {"hidden name", "a/.hidden/b", "a/.hidden/b"},
        {"up with a backslash after", "a/..\\b", "b"},
        {"backslash ups", "a/b\\..\\..\\c", "c"},
        {"only a dot element", "./", ""},
        {"only an up", "../", "../"},
        {"only the root", "/", "/"},
        {"trailing separator", "a/", "a/"},
        {"single dot", ".", "."},
        {"two dots", "..", ".."},
        {"dot element before a separator run", ".//x", "/x"},
        {"up to the start before a separator run", "a/..//b", "/b"},
        {"up after a separator run", "a//../b", "b"},
        {"dots after a dot element", "./..x", "..x"},
        {"Shift-JIS 0x5C trail then backslash", kSjisHyo + "\\x", kSjisHyo + "/x"},
        {"two Shift-JIS characters removed", "dir/" + kSjisHyo + kSjisHyo + "/../f", "dir/f"},
        {"Shift-JIS element first", "\x83\x5c/../x", "x"},
        {"Shift-JIS up kept in name", "\x83\x5c../x", "\x83\x5c../x"},
        {"lead byte before a separator", "\x81/x", "\x81/x"},
        {"lead byte before a dot", "\x81./x", "\x81./x"},
        {"lead byte element removed", "\x95/../x", "x"},
        {"lead byte at the end", "a/\x95", "a/\x95"},
        {"UTF-8 element removed", "a/\xe3\x81\x82/../b", "a/b"},
        {"colon path up", "vol:dir/../x", "x"},
        {"up over an earlier up", "a/../../b/../c", "../c"},
        {"dot element after the root", "/./a", "/a"},
        {"absolute ups at the root", "/../../a/./b/../c", "/a/c"},
    };
    for (const PathCase& c : cases)
        ExpectToMacPath(c);
}

// Long paths far beyond a path slot: each climb must still remove exactly its own element.
TEST(ToMacPath, LongPathsClimbTheirOwnElements)
{
    // 60000 d elements and 60000 ups leave only f; 1000 elements and 1500 ups leave 500 ups; at an
    // absolute root the 1000 surplus ups vanish.
    const PathCase cases[] = {
        {"deep chain climbed back to the start", Repeat("d/", 60000) + Repeat("../", 60000) + "f", "f"},
        {"deep chain climbed one short", Repeat("d/", 60000) + Repeat("../", 59999) + "f", "d/f"},
        {"climbs past the start keep their ups", Repeat("d/", 1000) + Repeat("../", 1500), Repeat("../", 500)},
        {"element and climb pairs", "a/" + Repeat("x/../", 50000) + "b", "a/b"},
        {"absolute root absorbs extra climbs", "/" + Repeat("s/", 2000) + Repeat("..\\", 3000) + "z", "/z"},
        {"long Shift-JIS element removed whole", "a/" + Repeat(kSjisHyo, 40000) + "/../b", "a/b"},
    };
    for (const PathCase& c : cases)
        ExpectToMacPath(c);
}

TEST(ToPOSIXPath, LeavesPlayerPathsAsTheyAre)
{
    // A path already in slash form, spaces included, comes back byte for byte.
    char buffer[kMaxPathSlot] = "/tmp/a b/c.kub";
    ToPOSIXPath(buffer);
    EXPECT_STREQ(buffer, "/tmp/a b/c.kub");
}

TEST(FileShims, OpenAndRemoveUtf8AndShiftJisNames)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string utf8Name = dir.path() + "表.txt";
    const std::string sjisName = dir.path() + kSjisHyo + ".txt";

    // fsopen converts a Shift-JIS name to UTF-8 before creating the file, so only the UTF-8 name
    // exists; either name then opens the file.
    FILE* written = fsopen(sjisName.c_str(), "wb");
    ASSERT_NE(written, nullptr) << "a Shift-JIS name is created under its UTF-8 name";
    std::fputs("data", written);
    std::fclose(written);
    EXPECT_TRUE(Exists(utf8Name));
    EXPECT_FALSE(Exists(sjisName)) << "no file under the raw Shift-JIS bytes";

    for (const std::string& name : {sjisName, utf8Name}) {
        FILE* f = fsopen(name.c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        char text[8] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof(text) - 1, f), 4u);
        EXPECT_STREQ(text, "data");
        std::fclose(f);
    }

    // fsunlink converts the name the same way; the second call fails with -1 because the file is
    // gone.
    EXPECT_EQ(fsunlink(sjisName.c_str()), 0);
    EXPECT_FALSE(Exists(utf8Name));
    EXPECT_EQ(fsunlink(sjisName.c_str()), -1) << "already removed";
    EXPECT_EQ(fsopen(utf8Name.c_str(), "rb"), nullptr);
}

TEST(FileShims, RefuseNullAndEmptyPaths)
{
    // A null or empty path and a null mode are refused with nullptr or -1.
    EXPECT_EQ(fsopen(nullptr, "rb"), nullptr);
    EXPECT_EQ(fsopen("", "rb"), nullptr);
    EXPECT_EQ(fsopen("/tmp/x", nullptr), nullptr);
    EXPECT_EQ(fsunlink(nullptr), -1);
    EXPECT_EQ(fsunlink(""), -1);
}

TEST(GetTempPath, EndsInExactlyOneSlash)
{
    struct Case {
        const char* name;
        const char* tmpdir;
        const char* expected;
    };
    // An unset or empty TMPDIR falls back to /tmp/; trailing slashes collapse to one, and the root
    // stays a single /.
    const Case cases[] = {
        {"unset", nullptr, "/tmp/"},
        {"empty", "", "/tmp/"},
        {"without slash", "/var/kubtmp", "/var/kubtmp/"},
        {"with slashes", "/var/kubtmp//", "/var/kubtmp/"},
        {"root", "/", "/"},
    };
    for (const Case& c : cases) {
        ScopedEnv env("TMPDIR", c.tmpdir);
        EXPECT_EQ(GetTempPath(), c.expected) << c.name;
        char buffer[kMaxPathSlot];
        // The buffer form must give the same text as the string form.
        GetTempPath(sizeof(buffer), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.name << " (buffer form)";
    }
}

TEST(GetTempPath, BufferTooSmallIsLeftAsItWas)
{
    ScopedEnv env("TMPDIR", "/var/kubtmp");
    // A size that is too small, 12 or 0, leaves the buffer as it was; 13 fits, and a null buffer
    // is ignored.
    char buffer[16] = "unchanged";
    GetTempPath(12, buffer); // "/var/kubtmp/" needs 13 bytes
    EXPECT_STREQ(buffer, "unchanged");
    GetTempPath(0, buffer);
    EXPECT_STREQ(buffer, "unchanged");
    GetTempPath(13, buffer);
    EXPECT_STREQ(buffer, "/var/kubtmp/");
    GetTempPath(13, nullptr);
}

TEST(OutputDebugString, LogsTextVerbatim)
{
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    // Text is logged as data, never as a format; Shift-JIS is converted to UTF-8 and gets the
    // prefix and a newline, and text that converts from no known encoding writes nothing.
    const Case cases[] = {
        {"format characters stay literal", "%d %s %n", "KubPlayer: %d %s %n\n"},
        {"Shift-JIS converted for the log", kSjisHyo, "KubPlayer: 表\n"},
        {"text in no known encoding logs nothing", "\x80\xff", ""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        OutputDebugString(c.text.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged) << c.name;
    }
    testing::internal::CaptureStderr();
    // A null text writes nothing.
    OutputDebugString(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Itoa, AlwaysDecimal)
{
    // 12 bytes hold the longest result, -2147483648, plus its terminator; itoa returns the buffer
    // it wrote.
    char buffer[12];
    EXPECT_EQ(itoa(255, buffer, 16), buffer);
    EXPECT_STREQ(buffer, "255") << "the radix is ignored";
    EXPECT_STREQ(itoa(-42, buffer, 10), "-42");
    EXPECT_STREQ(itoa(INT_MIN, buffer, 2), "-2147483648");
}

TEST(IsJapanese, FollowsTheLanguageEnvironment)
{
    struct Case {
        const char* name;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    };
    // LC_ALL, LC_MESSAGES and LANG are tried in that order, and the first non-empty one decides;
    // in these cases the ja_JP values and Japanese count as Japanese, and the English values do
    // not.
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, 0},
        {"LANG Japanese", nullptr, nullptr, "ja_JP.UTF-8", 1},
        {"LANG English", nullptr, nullptr, "en_US.UTF-8", 0},
        {"LC_MESSAGES overrides LANG", nullptr, "en_GB", "ja_JP", 0},
        {"LC_ALL overrides all", "ja_JP.eucJP", "en_GB", "en_US", 1},
        {"empty values are skipped", "", "", "Japanese", 1},
    };
    for (const Case& c : cases) {
        // Each case sets all three variables, unsetting those given as null; the destructors
        // restore them in reverse order at the end of the iteration.
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(IsJapanese(), c.expected) << c.name;
    }
}
