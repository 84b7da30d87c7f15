// The references of events, settings and load error codes in docs/ are generated output: each must be what the
// tables give today. And the tables they come from must say what the player does.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PageReference.h"
#include "SourceFiles.h"
#include "TestPlayer.h"

namespace
{

TEST(PageReference, CheckedInPagesAreCurrent)
{
    const TestPlayer fresh;
    const struct {
        const char* page;
        std::string text;
    } pages[] = {
        {"docs/events.md", kub_page_reference::EventReferenceMarkdown()},
        {"docs/settings.md", kub_page_reference::SettingsReferenceMarkdown(fresh)},
        {"docs/load-errors.md", kub_page_reference::LoadErrorReferenceMarkdown()},
    };
    for (const auto& p : pages)
        EXPECT_EQ(SourceFile(p.page), p.text)
            << p.page << " is out of date: rebuild and copy the build folder's " << p.page << " over it";
}

// Every setting key of the listing is one SetProperty takes and GetProperty reads back, in any case.
TEST(PageReference, ListedSettingsAreTheKeysThePlayerTakes)
{
    TestPlayer player;
    const std::vector<EmbedSettingInfo> settings = EmbedSettingsList();
    ASSERT_EQ(settings.size(), 75u);
    for (const EmbedSettingInfo& s : settings) {
        EXPECT_NE(std::strlen(s.about), 0u) << s.key;
        std::string upper = s.key;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string kind = s.kind;
        const char* value = kind == "bool" ? "true" : kind == "text" ? "png" : "1";
        char after[kPropertyTextSize];
        player.SetProperty(upper.c_str(), value);
        player.GetProperty(s.key, after);
        if (kind == "text") {
            EXPECT_STREQ(after, "png") << s.key;
        } else if (kind == "float") {
            EXPECT_STREQ(after, "1.000000") << s.key;
        } else {
            EXPECT_STRNE(after, "") << s.key;
        }
    }
    // Handler keys are not settings: they read back empty.
    char out[kPropertyTextSize];
    player.SetProperty("onload", "loaded");
    player.GetProperty("onload", out);
    EXPECT_STREQ(out, "");
}

// "readonlymode" is a mask of what the user may do: the player selects only with bit 1, moves and turns only with
// bit 2, offers the delete handle only with 4 and the copy handle only with 8. The listing says so, not the reverse.
TEST(PageReference, ReadOnlyModeBitsSayWhatTheUserMayDo)
{
    std::string about;
    for (const EmbedSettingInfo& s : EmbedSettingsList())
        if (std::string(s.key) == "readonlymode") about = s.about;
    ASSERT_FALSE(about.empty());
    for (const char* allowed : {"what the user may do", "1 select", "2 move and turn", "4 use the delete handle",
                                "8 use the copy handle", "-1 (the default) allows everything"})
        EXPECT_NE(about.find(allowed), std::string::npos) << allowed << " in: " << about;
    for (const char* wrong : {"refused", "hidden"})
        EXPECT_EQ(about.find(wrong), std::string::npos) << wrong << " in: " << about;
}

TEST(PageReference, LoadErrorMeaningsCoverTheCodesSent)
{
    for (int code : {kLoadErrorRoomBuild, kLoadErrorSceneDownload, kLoadErrorDocumentDownload,
                     kLoadErrorSceneUnreadable, kLoadErrorLocalRefused})
        EXPECT_NE(LoadErrorMeaning(code), nullptr) << code;
    EXPECT_EQ(kLoadErrorRoomBuild, 256);
    EXPECT_EQ(kLoadErrorSceneDownload, 0x200);
    EXPECT_EQ(kLoadErrorLocalRefused, 0x203);
    EXPECT_EQ(LoadErrorMeaning(0), nullptr);
    EXPECT_EQ(LoadErrorMeaning(0x204), nullptr);
}

// A document names a local file from a web page: 0x203 and, as for every failed load, "onload" after it.
TEST(PageReference, ARefusedLocalSceneStillEndsWithOnload)
{
    TestPlayer player;
    player.SetProperty("onload", "loaded");
    player.SetProperty("onerrorloadingdata", "failed");
    player.SetDocumentBase("http://example.test/index.html");
    player.Filename("file:///tmp/room.kub");
    EXPECT_EQ(player.Urls(), std::vector<std::string>{"javascript:failed(515)"});
    EXPECT_EQ(player.scene.onLoadPending, 1) << "the next tick tells the page the load is over";
}

} // namespace
