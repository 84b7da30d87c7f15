// Process and system facts of the bridge: the system's version from its version text, the process's name, and the
// user's localization chosen from the bundle's folders (Japanese or not, and the strings that go with it).
#include "CocoaBridge.h"

#include "SystemInfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Creates one folder under the test's temporary folder; mkdir's result is ignored, so a folder
// left by an earlier case or run is reused, and only the last path component is made.
std::string TempFolder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + "/" + name;
    mkdir(folder.c_str(), 0755);
    return folder;
}

// The temporary stream truncates the file and is closed at the end of the statement, so the text
// is on disk before the next call reads it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CocoaProcess, SystemVersionNeedsExactlyThreeParts)
{
    const std::string file = TempFolder("version") + "/os-release";
    // Each dot-separated part is read for its leading digits, so "11.2b.x" has three parts giving
    // 11, 2 and 0, whereas two or four parts give all zeros however well formed.
    struct Case {
        const char* name;
        const char* contents; // null: no file
        std::array<int32_t, 3> expected;
    } cases[] = {
        {"three parts", "NAME=\"X\"\nVERSION_ID=\"10.6.8\"\n", {10, 6, 8}},
        {"unquoted", "VERSION_ID=10.9.5\n", {10, 9, 5}},
        {"two parts", "VERSION_ID=\"10.7\"\n", {0, 0, 0}},
        {"four parts", "VERSION_ID=\"10.7.1.2\"\n", {0, 0, 0}},
        {"one part", "VERSION_ID=\"12\"\n", {0, 0, 0}},
        {"each part's leading number", "VERSION_ID=\"11.2b.x\"\n", {11, 2, 0}},
        {"no version line", "NAME=\"X\"\n", {0, 0, 0}},
        {"no file", nullptr, {0, 0, 0}},
    };
    // The file is removed first so each case sees only its own contents and the "no file" case
    // really finds none.
    for (const Case& c : cases) {
        std::remove(file.c_str());
        if (c.contents) WriteText(file, c.contents);
        SetSystemVersionFile(file);
        // Starting at -1 shows that every component is written, zeros included, when the version
        // text is rejected.
        std::array<int32_t, 3> got{-1, -1, -1};
        CocGetSystemVersion(&got[0], &got[1], &got[2]);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // An empty path returns the bridge to its default file; null outputs are then tolerated.
    SetSystemVersionFile("");
    CocGetSystemVersion(nullptr, nullptr, nullptr);
}

// The expectations show a case-insensitive substring test against the program's name: "sTeS" is
// inside "CocoaProcessTest", while "CocoaProcessTests" is one letter longer and is not; an empty
// name and null both answer 0.
TEST(CocoaProcess, ProcessNameMatchesAnywhereWithoutRegardToCase)
{
    // This program is CocoaProcessTest.
    struct Case {
        const char* name;
        int32_t expected;
    } cases[] = {
        {"cocoaprocesstest", 1}, {"PROCESS", 1}, {"sTeS", 1}, {"test", 1},
        {"Chrome", 0},           {"Opera", 0},   {"", 0},     {"CocoaProcessTests", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CocCheckProcessName(c.name), c.expected) << c.name;
    EXPECT_EQ(CocCheckProcessName(nullptr), 0);
}

TEST(CocoaProcess, ModuleStartAndEndKeepNoPool)
{
    // The pool starts pointing at itself so the check proves CocInitialize wrote null into it;
    // terminating with that null and initializing with no pointer must both be harmless.
    void* pool = &pool;
    CocInitialize(&pool);
    EXPECT_EQ(pool, nullptr);
    CocTerminate(pool);
    CocInitialize(nullptr);
}

// The language variables for one case, restored afterwards.
class LanguageSettings
{
public:
    // Saves each variable's current value, then applies values in kNames order, where a null entry
    // unsets the variable; the destructor puts the saved values back.
    explicit LanguageSettings(const std::array<const char*, 4>& values)
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            const char* old = std::getenv(kNames[i]);
            // The flag tells "unset" apart from "set to empty", so the destructor can restore
            // either exactly.
            saved[i] = old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }
    ~LanguageSettings()
    {
        for (size_t i = 0; i < kNames.size(); ++i)
            if (saved[i].first)
                setenv(kNames[i], saved[i].second.c_str(), 1);
            else
                unsetenv(kNames[i]);
    }
    // The order matches Case::settings, and the cases show the precedence: a LANGUAGE list first,
    // then LC_ALL, LC_MESSAGES and LANG.
    static constexpr std::array<const char*, 4> kNames = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::array<std::pair<bool, std::string>, 4> saved;
};

// A bundle's resources with one string table per localization folder; string 1 names the folder.
std::string Resources(const std::string& name, const std::vector<std::string>& localizations)
{
    const std::string folder = TempFolder(name);
    for (const std::string& l : localizations) {
        // Folders are named "<localization>.lproj"; for "ja" the table holds the line "1" = "ja";.
        mkdir((folder + "/" + l + ".lproj").c_str(), 0755);
        WriteText(folder + "/" + l + ".lproj/Localizable.strings", "\"1\" = \"" + l + "\";\n");
    }
    return folder;
}

TEST(CocoaProcess, JapaneseFollowsTheFirstPreferredLocalization)
{
    const std::string codes = Resources("codes", {"en", "ja"});
    const std::string oldNames = Resources("oldnames", {"English", "Japanese"});
    const std::string noJapanese = Resources("nojapanese", {"de", "en"});
    struct Case {
        const char* name;
        std::string resources;
        std::array<const char*, 4> settings; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        // string1 is the folder the bridge picked: a language the bundle lacks is skipped, "C"
        // names none, and with no Japanese folder the choice falls to the English one.
        int32_t japanese;
        const char* string1;
    } cases[] = {
        {"LANG Japanese", codes, {nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, 1, "ja"},
        {"LANG English", codes, {nullptr, nullptr, nullptr, "en_US.UTF-8"}, 0, "en"},
        {"nothing set", codes, {nullptr, nullptr, nullptr, nullptr}, 0, "en"},
        {"language list skips what the bundle lacks", codes, {"fr:ja", nullptr, nullptr, "en_US"}, 1, "ja"},
        {"language list first", codes, {"en", nullptr, nullptr, "ja_JP"}, 0, "en"},
        {"LC_MESSAGES over LANG", codes, {nullptr, nullptr, "ja_JP.eucJP", "en_US"}, 1, "ja"},
        {"LC_ALL over the others", codes, {nullptr, "en_GB", "ja_JP", "ja_JP"}, 0, "en"},
        {"the C locale names no language", codes, {nullptr, "C", nullptr, "ja_JP"}, 0, "en"},
        {"old folder names", oldNames, {nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, 1, "Japanese"},
        {"old folder names, English", oldNames, {nullptr, nullptr, nullptr, "de_DE"}, 0, "English"},
        {"no Japanese folder", noJapanese, {nullptr, nullptr, nullptr, "ja_JP"}, 0, "en"},
    };
    // All four are null, so the final check runs with every language variable unset.
    const std::array<const char*, 4> none{};
    for (const Case& c : cases) {
        // Constructed per case and destroyed at the end of each iteration, so every case starts
        // from the environment the test began with.
        LanguageSettings settings(c.settings);
        // Points the bridge at the bundle; it stays set across cases and is unset only at the end.
        setenv("KUB_RESOURCES_DIR", c.resources.c_str(), 1);
        EXPECT_EQ(CocCheckIsJapanese(), c.japanese) << c.name;
        // Filled beforehand so a string that was never written would show as "untouched".
        char text[260] = "untouched";
        ASSERT_NE(CocGetStringResource(1, text), nullptr) << c.name;
        EXPECT_STREQ(text, c.string1) << c.name;
    }
    LanguageSettings cleared(none);
    setenv("KUB_RESOURCES_DIR", TempFolder("empty").c_str(), 1);
    EXPECT_EQ(CocCheckIsJapanese(), 0) << "a bundle without localizations";
    unsetenv("KUB_RESOURCES_DIR");
}

TEST(CocoaProcess, AStringWithoutAnEntryIsItsNumberAndAnEmptyOneIsNothing)
{
    const std::string table = TempFolder("table");
    mkdir((table + "/en.lproj").c_str(), 0755);
    // String 2 exists but is empty, the case that yields null.
    WriteText(table + "/en.lproj/Localizable.strings", "\"1\" = \"one\";\n\"2\" = \"\";\n");
    const std::string bare = TempFolder("bare");
    struct Case {
        const char* name;
        std::string resources;
        // A key with no entry comes back as its decimal text, all eleven characters for INT32_MIN.
        int32_t number;
        const char* text; // null: no text, the destination untouched
    } cases[] = {
        {"an entry", table, 1, "one"},
        {"a key without an entry", table, 141, "141"},
        {"a negative key without an entry", table, -7, "-7"},
        {"the lowest key", table, INT32_MIN, "-2147483648"},
        {"an entry with an empty text", table, 2, nullptr},
        {"a bundle without localizations", bare, 1, "1"},
    };
    // LANGUAGE alone selects en.lproj in the table; the bare folder has no localization, so its
    // string 1 falls back to "1".
    LanguageSettings english({"en", nullptr, nullptr, nullptr});
    for (const Case& c : cases) {
        setenv("KUB_RESOURCES_DIR", c.resources.c_str(), 1);
        char text[260] = "untouched";
        // On success the answer is the destination buffer itself, which the pointer comparison
        // checks.
        const char* answer = CocGetStringResource(c.number, text);
        if (c.text) {
            EXPECT_EQ(answer, text) << c.name;
            EXPECT_STREQ(text, c.text) << c.name;
        } else {
            EXPECT_EQ(answer, nullptr) << c.name;
            EXPECT_STREQ(text, "untouched") << c.name;
        }
    }
    unsetenv("KUB_RESOURCES_DIR");
}

} // namespace
