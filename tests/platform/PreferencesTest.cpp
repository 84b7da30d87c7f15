// Preferences kept in a file: round trip, a missing file, damaged contents, changes laid over another writer's,
// and a file that is never half-written.
#include "Preferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Points XDG_CONFIG_HOME at a fresh temporary folder, so the domain test.domain maps to
// folder/test.domain.prefs; Read and Write touch that file directly, as another writer would.
class PreferencesFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/kubprefstestXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override
    {
        std::remove((folder + "/test.domain.prefs").c_str());
        // rmdir removes only an empty folder, so each test deletes any other file it made.
        rmdir(folder.c_str());
    }
    std::string Read() const
    {
        std::ifstream in(folder + "/test.domain.prefs");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& text) const { std::ofstream(folder + "/test.domain.prefs") << text; }
    std::string folder;
};

TEST_F(PreferencesFile, ValuesRoundTripThroughTheFile)
{
    {
        Preferences prefs("test.domain");
        EXPECT_EQ(prefs.Path(), folder + "/test.domain.prefs");
        int32_t i = 42;
        // No file yet: GetInt returns false and leaves the caller's 42 as it was.
        EXPECT_FALSE(prefs.GetInt("KUBGamma", i)) << "missing file";
        EXPECT_EQ(i, 42);
        prefs.SetInt("KUBGamma", -80);
        prefs.SetFloat("KUBSeparation", 7.25f);
        prefs.SetInt("KUBRay", 1);
        // A key that is set and then removed before Synchronize is absent after the reload.
        prefs.Remove("KUBRay");
        ASSERT_TRUE(prefs.Synchronize());
    }
    Preferences again("test.domain");
    int32_t i = 0;
    float f = 0;
    EXPECT_TRUE(again.GetInt("KUBGamma", i));
    EXPECT_EQ(i, -80);
    EXPECT_TRUE(again.GetFloat("KUBSeparation", f));
    EXPECT_FLOAT_EQ(f, 7.25f);
    EXPECT_FALSE(again.GetInt("KUBRay", i));
}

TEST_F(PreferencesFile, DamagedValuesKeepTheDefault)
{
    // Rejected: text after a number, a value past the int32 range, an empty value and a NaN float;
    // lines with no separator or an empty key are skipped. E shows that a space before the digits
    // is accepted.
    Write("A=12abc\nB=99999999999\nC=\nno separator\n=7\nD=nan\nE= 5\nF=3\n");
    Preferences prefs("test.domain");
    struct Case {
        const char* key;
        bool isInt, found;
    } cases[] = {{"A", true, false}, {"B", true, false}, {"C", true, false}, {"D", false, false},
                 {"F", true, true},  {"E", true, true},  {"", true, false}};
    for (const Case& c : cases) {
        int32_t i = -1;
        float f = -1;
        EXPECT_EQ(c.isInt ? prefs.GetInt(c.key, i) : prefs.GetFloat(c.key, f), c.found) << c.key;
    }
}

TEST_F(PreferencesFile, SynchronizeLaysChangesOverAnotherWritersFile)
{
    Preferences mine("test.domain");
    int32_t ignored = 0;
    // The file is read here, before the other writer's Write, so Synchronize must read it again
    // and lay only this object's changes over it; the key that holds = is dropped.
    mine.GetInt("X", ignored); // loads the (missing) file
    Write("Other=5\nShared=1\n");
    mine.SetInt("Shared", 2);
    mine.SetInt("bad=key", 3);
    ASSERT_TRUE(mine.Synchronize());
    EXPECT_EQ(Read(), "Other=5\nShared=2\n");
}

TEST_F(PreferencesFile, AFailedWriteLeavesTheOldFile)
{
    Write("Kept=1\n");
    // A leftover temporary file of a crashed writer is not the file.
    std::ofstream(folder + "/test.domain.prefs.abcdef") << "Kept=2\nHalf";
    Preferences prefs("test.domain");
    int32_t v = 0;
    EXPECT_TRUE(prefs.GetInt("Kept", v));
    EXPECT_EQ(v, 1);
    std::remove((folder + "/test.domain.prefs.abcdef").c_str());

    // The file's place is taken by a folder: the rename fails and nothing is lost.
    std::remove((folder + "/test.domain.prefs").c_str());
    // A non-empty folder in the file's place makes Synchronize fail; once the folder is gone the
    // pending New is written, and it stands alone because the old file was removed.
    ASSERT_EQ(mkdir((folder + "/test.domain.prefs").c_str(), 0700), 0);
    std::ofstream(folder + "/test.domain.prefs/inside") << "x";
    prefs.SetInt("New", 1);
    EXPECT_FALSE(prefs.Synchronize());
    std::remove((folder + "/test.domain.prefs/inside").c_str());
    rmdir((folder + "/test.domain.prefs").c_str());
    EXPECT_TRUE(prefs.Synchronize()) << "the change stayed pending";
    EXPECT_EQ(Read(), "New=1\n");
}

TEST(Preferences, DomainsThatCannotNameAFileHaveNoPath)
{
    // Empty, dot, dot-dot and slashed domains give no path, and Synchronize on such a domain
    // fails.
    for (const char* domain : {"", ".", "..", "a/b"})
        EXPECT_EQ(Preferences(domain).Path(), "") << domain;
    EXPECT_FALSE(Preferences("..").Synchronize());
}

} // namespace
