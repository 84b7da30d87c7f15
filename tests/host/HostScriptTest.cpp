// Script lines read into steps, and the lines that are not steps.
#include "HostScript.h"

#include <gtest/gtest.h>

using kubhost::Step;

namespace
{

TEST(HostScript, ReadsEachKindOfStep)
{
    const struct {
        const char* line;
        Step::Kind kind;
        Step::Action action;
        int32_t count, x, y, button;
        uint32_t modifiers;
        const char* text;
    } cases[] = {
        {"call GetVersion()", Step::Call, Step::Down, 1, 0, 0, 0, 0, "GetVersion()"},
        {"tick", Step::Tick, Step::Down, 1, 0, 0, 0, 0, ""},
        {"tick 30", Step::Tick, Step::Down, 30, 0, 0, 0, 0, ""},
        {"wait onload", Step::Wait, Step::Down, 300, 0, 0, 0, 0, "onload"},
        {"wait onclick 12", Step::Wait, Step::Down, 12, 0, 0, 0, 0, "onclick"},
        {"mouse down 10 20", Step::Mouse, Step::Down, 1, 10, 20, 0, 0, ""},
        {"mouse click 5 6 right shift option clicks=2", Step::Mouse, Step::Click, 2, 5, 6, 1, 0xA0000, ""},
        {"mouse up 1 2 middle control", Step::Mouse, Step::Up, 1, 1, 2, 2, 0x40000, ""},
        {"mouse move -3 4", Step::Mouse, Step::Move, 1, -3, 4, 0, 0, ""},
        {"key press 126 shift", Step::Key, Step::Press, 1, 0, 0, 0, 0x20000, ""},
        {"resize 320x200", Step::Resize, Step::Down, 1, 320, 200, 0, 0, ""},
        {"snapshot out dir/view.png", Step::Snapshot, Step::Down, 1, 0, 0, 0, 0, "out dir/view.png"},
        {"expect-js javascript:onload()", Step::ExpectJs, Step::Down, 1, 0, 0, 0, 0, "javascript:onload()"},
        {"expect-result 1.5,2,3", Step::ExpectResult, Step::Down, 1, 0, 0, 0, 0, "1.5,2,3"},
        {"expect-result", Step::ExpectResult, Step::Down, 1, 0, 0, 0, 0, ""},
        {"hotkey 1 shift control option", Step::HotKey, Step::Down, 1, 0, 0, 0, 0xE0000, ""},
        {"keep chair", Step::Keep, Step::Down, 1, 0, 0, 0, 0, "chair"},
        {"expect-near chair 0.01", Step::ExpectNear, Step::Down, 1, 0, 0, 0, 0, "chair"},
        {"expect-far chair 20", Step::ExpectFar, Step::Down, 1, 0, 0, 0, 0, "chair"},
    };
    for (const auto& c : cases) {
        std::vector<Step> steps;
        std::string error;
        ASSERT_TRUE(kubhost::ParseStepLine(c.line, steps, error)) << c.line << ": " << error;
        ASSERT_EQ(steps.size(), 1u) << c.line;
        const Step& s = steps[0];
        EXPECT_EQ(s.kind, c.kind) << c.line;
        if (s.kind == Step::Mouse || s.kind == Step::Key) {
            EXPECT_EQ(s.action, c.action) << c.line;
        }
        EXPECT_EQ(s.count, c.count) << c.line;
        EXPECT_EQ(s.x, c.x) << c.line;
        EXPECT_EQ(s.y, c.y) << c.line;
        EXPECT_EQ(s.button, c.button) << c.line;
        EXPECT_EQ(s.modifiers, c.modifiers) << c.line;
        EXPECT_EQ(s.text, c.text) << c.line;
    }
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(kubhost::ParseStepLine("wheel -2.5 7 8", steps, error)) << error;
    EXPECT_EQ(steps[0].delta, -2.5);
    EXPECT_EQ(steps[0].x, 7);
    ASSERT_TRUE(kubhost::ParseStepLine("hotkey 38", steps, error)) << error;
    EXPECT_EQ(steps[1].code, 38);
    ASSERT_TRUE(kubhost::ParseStepLine("expect-near chair 0.5", steps, error)) << error;
    EXPECT_EQ(steps[2].delta, 0.5);
}

TEST(HostScript, RefusesMalformedLines)
{
    for (const char* line : {"jump 3",
                             "tick x",
                             "tick -1",
                             "tick 1 2",
                             "wait",
                             "mouse 1 2",
                             "mouse down 1",
                             "mouse down 1 2 sideways",
                             "mouse move 1 2 left",
                             "mouse click 1 2 clicks=9",
                             "key down",
                             "key press A",
                             "key down 70000",
                             "hotkey",
                             "keep",
                             "keep two words",
                             "expect-near chair",
                             "expect-near chair near",
                             "expect-far chair -1",
                             "hotkey J",
                             "hotkey 5 left",
                             "wheel",
                             "wheel 1 2",
                             "resize 0x10",
                             "resize 10",
                             "resize 9000x10",
                             "snapshot",
                             "expect-js",
                             "call Missing(",
                             "call NoParens",
                             "panel",
                             "panel choose",
                             "panel choose   ",
                             "panel choosex.jpg",
                             "panel cancel now",
                             "panel open x.jpg",
                             "clipboard",
                             "embed",
                             "embed anew",
                             "expect-file"}) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(kubhost::ParseStepLine(line, steps, error)) << line;
        EXPECT_TRUE(steps.empty()) << line;
    }
}

TEST(HostScript, ReadsPanelAnswersAndClipboardFiles)
{
    const struct {
        const char* line;
        Step::Kind kind;
        Step::Action action;
        const char* text;
    } cases[] = {
        {"panel choose /home/u/view one.jpg", Step::Panel, Step::Choose, "/home/u/view one.jpg"},
        {"panel choose\tcancel", Step::Panel, Step::Choose, "cancel"},
        {"panel cancel", Step::Panel, Step::Cancel, ""},
        {"clipboard out/copy.png", Step::Clipboard, Step::Down, "out/copy.png"},
        {"embed again", Step::EmbedAgain, Step::Down, ""},
        {"expect-file saved plan.orv", Step::ExpectFile, Step::Down, "saved plan.orv"},
    };
    for (const auto& c : cases) {
        std::vector<Step> steps;
        std::string error;
        ASSERT_TRUE(kubhost::ParseStepLine(c.line, steps, error)) << c.line << ": " << error;
        ASSERT_EQ(steps.size(), 1u) << c.line;
        EXPECT_EQ(steps[0].kind, c.kind) << c.line;
        if (c.kind == Step::Panel) {
            EXPECT_EQ(steps[0].action, c.action) << c.line;
        }
        EXPECT_EQ(steps[0].text, c.text) << c.line;
    }
}

TEST(HostScript, SkipsBlanksAndCommentsAndNamesTheBadLine)
{
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(kubhost::ParseScript("# a comment\n\n  tick 2\r\ncall F()\n", steps, error)) << error;
    EXPECT_EQ(steps.size(), 2u);

    steps.clear();
    EXPECT_FALSE(kubhost::ParseScript("tick\ntick\nbogus\n", steps, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(HostScript, ReadsGamePadDialogAndHotKeySteps)
{
    std::vector<Step> steps;
    std::string error;
    for (const char* line : {"gamepad connect ffb", "gamepad axis rz -100", "gamepad hat down-left",
                             "gamepad button 12 down", "dialog close chkHAL=0 tblAssign=4 turns=3",
                             "hotkey 38 shift control option"})
        ASSERT_TRUE(kubhost::ParseStepLine(line, steps, error)) << line << ": " << error;
    EXPECT_TRUE(steps[0].forceFeedback);
    EXPECT_EQ(steps[1].action, Step::Axis);
    EXPECT_EQ(steps[1].usage, 0x35u);
    EXPECT_EQ(steps[1].x, -100);
    EXPECT_EQ(steps[2].x, 6) << "the hat's value for down-left";
    EXPECT_EQ(steps[3].code, 12);
    EXPECT_EQ(steps[3].x, 1);
    EXPECT_EQ(steps[4].text, "close");
    EXPECT_EQ(steps[4].count, 3);
    ASSERT_EQ(steps[4].controlChanges.size(), 2u);
    EXPECT_EQ(steps[4].controlChanges[1], (std::pair<std::string, int32_t>("tblAssign", 4)));
    EXPECT_EQ(steps[5].code, 38);
    EXPECT_EQ(steps[5].modifiers, 0xE0000u);

    for (const char* line : {"gamepad", "gamepad axis w 10", "gamepad axis x 101", "gamepad hat north",
                             "gamepad button 13 down", "gamepad button 1 pressed", "gamepad connect wireless",
                             "dialog", "dialog maybe", "dialog ok chkHAL", "dialog ok =1", "dialog ok turns=0",
                             "hotkey", "hotkey J", "hotkey 38 command"})
        EXPECT_FALSE(kubhost::ParseStepLine(line, steps, error)) << line;
}

} // namespace
