// File panels of the bridge answered by the platform's scripted answers: how a panel is preset from the path
// buffer, what is written back, and that the 260-byte buffer is never overrun.
#include "CocoaBridge.h"

#include "Panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// A 260-byte path buffer between guard bytes.
struct PathBuffer {
    char before[16];
    char path[260];
    char after[16];

    explicit PathBuffer(const char* text)
    {
        std::memset(this, 0x5A, sizeof(*this));
        std::memset(path, 0, sizeof(path));
        std::strcpy(path, text);
    }
    bool GuardsIntact() const
    {
        for (size_t i = 0; i < sizeof(before); ++i)
            if (before[i] != 0x5A || after[i] != 0x5A) return false;
        return true;
    }
};

class CocoaPanels : public ::testing::Test
{
protected:
    void SetUp() override { ResetPanels(); }
    void TearDown() override { ResetPanels(); }
};

TEST_F(CocoaPanels, SuggestedPathPresetsNameAndFolder)
{
    struct Case {
        const char* suggested;
        const char* name;
        const char* folder;
    } cases[] = {
        {"ZevuZedu.jpg", "ZevuZedu.jpg", ""},
        {"/home/user/plans/room.orv", "room.orv", "/home/user/plans"},
        {"/top.orv", "top.orv", "/"},
        {"plans/room.orv", "room.orv", "plans"},
        {"/home/user/plans/", "plans", "/home/user"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        PathBuffer buffer(c.suggested);
        CocSaveFileDialog(buffer.path, "jpg");
        const PanelRecord& shown = ShownPanels().back();
        EXPECT_EQ(shown.name, c.name) << c.suggested;
        EXPECT_EQ(shown.folder, c.folder) << c.suggested;
    }
    ASSERT_EQ(ShownPanels().size(), std::size(cases));
    const PanelRecord& first = ShownPanels().front();
    EXPECT_TRUE(first.save);
    EXPECT_EQ(first.allowedType, "jpg");
    EXPECT_TRUE(first.floating);
    EXPECT_TRUE(first.showsExtensions);
}

TEST_F(CocoaPanels, ChosenPathIsWrittenAndCancelLeavesTheBuffer)
{
    QueuePanelPath("/home/user/Pictures/view one.jpg");
    PathBuffer saved("ZevuZedu.jpg");
    CocSaveFileDialog(saved.path, "jpg");
    EXPECT_STREQ(saved.path, "/home/user/Pictures/view one.jpg");
    EXPECT_TRUE(ShownPanels().back().chosen);

    // A cancel queued, then none queued at all: both leave every byte as it came.
    QueuePanelCancel();
    for (int round = 0; round < 2; ++round) {
        PathBuffer buffer("suggested.orv");
        const PathBuffer before = buffer;
        CocOpenFileDialog(buffer.path, "orv");
        EXPECT_EQ(std::memcmp(&buffer, &before, sizeof(buffer)), 0) << "round " << round;
        EXPECT_FALSE(ShownPanels().back().chosen);
        EXPECT_FALSE(ShownPanels().back().save);
    }
    EXPECT_EQ(QueuedPanelAnswers(), 0u);

    // Answers are taken in order; a panel with no type allows any file; a null buffer only takes its answer.
    QueuePanelPath("/a.orv");
    QueuePanelPath("/b.orv");
    CocOpenFileDialog(nullptr, nullptr);
    EXPECT_EQ(ShownPanels().back().allowedType, "");
    PathBuffer second("");
    CocOpenFileDialog(second.path, "");
    EXPECT_STREQ(second.path, "/b.orv");
}

TEST_F(CocoaPanels, OverlongAnswersAreCutInsideTheBuffer)
{
    const std::string ascii(400, 'a');
    std::string twoByte;
    for (int i = 0; i < 200; ++i)
        twoByte += "\xC3\xA9"; // é
    struct Case {
        const char* name;
        std::string answer;
        size_t kept;
    } cases[] = {
        {"259 bytes fit whole", std::string(259, 'b'), 259},
        {"260 bytes are cut to 259", std::string(260, 'c'), 259},
        {"far too long", ascii, 259},
        {"never half a character", twoByte, 258},
    };
    for (const Case& c : cases) {
        QueuePanelPath(c.answer);
        PathBuffer buffer("x.jpg");
        CocSaveFileDialog(buffer.path, "jpg");
        EXPECT_TRUE(buffer.GuardsIntact()) << c.name;
        EXPECT_EQ(std::strlen(buffer.path), c.kept) << c.name;
        EXPECT_EQ(std::string(buffer.path), c.answer.substr(0, c.kept)) << c.name;
    }
}

} // namespace
