// The player's dialogs as the user meets them: what the settings dialog shows, what OK takes back and what Cancel
// and the close box keep, the game pad's button assignment while it is up, and the message and question windows.
#include "PlyrCtrlFixture.h"

#include <cmath>

#include "Dialogs.h"
#include "GamePad.h"
#include "ThreeDLib.h"

namespace
{

class DialogsTest : public PlyrCtrlFixture
{
protected:
    void SetUp() override
    {
        PlyrCtrlFixture::SetUp();
        ResetDialogs();
        joystickShutdown();
        ResetVirtualDevices();
    }
    void TearDown() override
    {
        PlyrCtrlFixture::TearDown();
        joystickShutdown();
        ResetVirtualDevices();
        ResetDialogs();
    }

    // A game pad plugged in before the player starts, so the player has one.
    void connectPadBeforeStart()
    {
        ConnectVirtualDevice(StandardGamePad());
        StartPlayer();
        ASSERT_EQ(player->pad.gamepad, 1);
    }
    static void Answer(const std::string& press, std::vector<DialogChange> changes = {}, int turns = 2)
    {
        DialogAnswer answer;
        answer.press = press;
        answer.changes = std::move(changes);
        answer.turns = turns;
        QueueDialogAnswer(answer);
    }
    static const DialogControl* Find(const std::vector<DialogControl>& controls, const std::string& name)
    {
        for (const DialogControl& c : controls)
            if (c.name == name) return &c;
        return nullptr;
    }
    static int32_t Shown(const std::string& name)
    {
        const DialogControl* c = Find(ShownDialogs().back().shown, name);
        return c ? c->value : -999;
    }
};

// ---- Settings: what it shows ----

TEST_F(DialogsTest, TheSlidersShowTheStereoSettingsHeldToTheirRanges)
{
    StartPlayer();
    const struct {
        float separation, convergence;
        int32_t interval, parallax;
    } cases[] = {{7.0f, 500.0f, 8, 9}, {2.0f, 75.0f, 0, 0}, {12.5f, 2000.0f, 16, 18}, {NAN, NAN, 0, 0},
                 {3.9f, 99.0f, 1, 0}};
    for (const auto& c : cases) {
        player->display.stereoseparation = c.separation;
        player->display.stereoconvergence = c.convergence;
        player->Configure();
        EXPECT_EQ(Shown("sldInterval"), c.interval) << c.separation;
        EXPECT_EQ(Shown("sldParallax"), c.parallax) << c.convergence;
    }
    EXPECT_EQ(player->display.stereoseparation, 3.9f) << "no answer: the dialog is cancelled";
}

TEST_F(DialogsTest, TheSettingsShowThePlayersValuesAndVersion)
{
    StartPlayer();
    player->host.versionMajor = 1, player->host.versionMinor = 2, player->host.versionRelease = 3;
    player->host.versionBuild = 4;
    player->renderer->setHAL(0);
    player->nav.useRay = 1;
    player->display.mipmap = 1;
    player->pad.gamepadButtons[4] = 9;
    player->pad.ffbEnable = 1;
    player->Configure();
    const DialogRecord& shown = ShownDialogs().back();
    EXPECT_EQ(shown.window, "ConfigWindow");
    EXPECT_EQ(Find(shown.shown, "title")->text, "Settings (KUB Player v.1.2.3.4)");
    EXPECT_EQ(Find(shown.shown, "txtVersion")->text, "1.2.3.4");
    EXPECT_EQ(Shown("row4"), 9);
    EXPECT_EQ(Shown("chkFFB"), 1);
    EXPECT_EQ(Shown("chkHAL"), 0);
    EXPECT_FALSE(Find(shown.shown, "chkTurbo")->enabled) << "turbo needs the hardware renderer";
    EXPECT_EQ(Shown("chkRay"), 1);
    EXPECT_FALSE(Find(shown.shown, "chkSelection")->enabled) << "selection is for picking without rays";
    EXPECT_EQ(Shown("chkMipmap"), 1);
    EXPECT_EQ(Find(shown.shown, "row0")->text, "Turn left");
    EXPECT_EQ(Find(shown.shown, "row5")->text, Find(shown.shown, "row7")->text);
    EXPECT_FALSE(Find(shown.shown, "tblAssign")->enabled) << "no game pad: its controls are off";
    EXPECT_FALSE(Find(shown.shown, "txtTeam")->enabled) << "the credits hide behind their button";
    EXPECT_EQ(player->host.configWindow, nullptr);
}

TEST_F(DialogsTest, WithThePageDefiningTheButtonsEveryRowSaysSo)
{
    StartPlayer();
    player->pad.gamepadmode = 1;
    player->Configure();
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(Find(ShownDialogs().back().shown, "row" + std::to_string(row))->text, "Set by the web page") << row;
}

// ---- Settings: what the user's answer does ----

TEST_F(DialogsTest, OkTakesTheChangedValuesBack)
{
    StartPlayer();
    Answer("btnOK", {{"chkQuad", 1},
                     {"sldInterval", 5},
                     {"sldParallax", 18},
                     {"chkHAL", 0},
                     {"chkRay", 0},
                     {"chkSelection", 0},
                     {"chkMipmap", 1},
                     {"chkSwap", 1}});
    player->Configure();
    EXPECT_EQ(player->display.stereoseparation, 5.5f);
    EXPECT_EQ(player->display.stereoconvergence, 950.0f);
    EXPECT_EQ(player->renderer->getHAL(), 0u);
    EXPECT_EQ(player->renderer->getSelection(), 0u) << "selection came free when ray picking went off";
    EXPECT_EQ(player->nav.useRay, 0);
    EXPECT_EQ(player->display.mipmap, 1);
    EXPECT_EQ(player->pad.swapLStickButton, 0) << "the game-pad controls are off without a game pad";
    const DialogRecord& run = ShownDialogs().back();
    EXPECT_EQ(run.result, 1);
    EXPECT_FALSE(run.changes.back().applied) << "chkSwap";
    EXPECT_TRUE(run.changes[1].applied) << "the sliders follow the stereo box";
}

TEST_F(DialogsTest, TheSlidersCannotMoveWhileStereoIsOff)
{
    StartPlayer();
    Answer("btnOK", {{"sldInterval", 0}});
    player->Configure();
    EXPECT_EQ(player->display.stereoseparation, 7.0f);
    EXPECT_FALSE(ShownDialogs().back().changes[0].applied);
}

TEST_F(DialogsTest, CancelAndTheCloseBoxKeepEverySetting)
{
    connectPadBeforeStart();
    for (const char* press : {"btnCancel", "close"}) {
        SetVirtualElement(LastVirtualDevice(), kHidPageButton, 8, 1);
        Answer(press, {{"tblAssign", 2}, {"chkMipmap", 1}, {"chkSwap", 1}});
        player->Configure();
        EXPECT_EQ(Find(ShownDialogs().back().left, "row2")->value, 7) << press << ": the pad assigned button 8";
        EXPECT_EQ(player->pad.gamepadButtons[2], 2) << press;
        EXPECT_EQ(player->display.mipmap, 0) << press;
        EXPECT_EQ(player->pad.swapLStickButton, 0) << press;
    }
    EXPECT_EQ(ShownDialogs()[0].result, 0);
    EXPECT_EQ(ShownDialogs()[1].result, -1001);
}

TEST_F(DialogsTest, TheGamePadAssignsItsButtonToTheSelectedRow)
{
    connectPadBeforeStart();
    const uint32_t pad = LastVirtualDevice();
    SetVirtualElement(pad, kHidPageButton, 3, 1);
    SetVirtualElement(pad, kHidPageButton, 9, 1);
    Answer("btnOK", {{"tblAssign", 4}});
    player->Configure();
    EXPECT_EQ(player->pad.gamepadButtons[4], 8) << "the highest button held";
    for (int row = 0; row < 12; ++row)
        if (row != 4) {
            EXPECT_EQ(player->pad.gamepadButtons[row], row) << row;
        }

    Answer("btnOK"); // no row selected: the pad's buttons go nowhere
    player->Configure();
    EXPECT_EQ(player->pad.gamepadButtons[4], 8);
    EXPECT_EQ(player->pad.gamepadButtons[8], 8);
}

TEST_F(DialogsTest, InTheOverviewWalkModesTheDialogOffersNoGamePad)
{
    connectPadBeforeStart();
    player->nav.walkthroughmode = 4;
    SetVirtualElement(LastVirtualDevice(), kHidPageButton, 9, 1);
    Answer("btnOK", {{"tblAssign", 1}, {"chkFFB", 1}});
    player->Configure();
    EXPECT_FALSE(ShownDialogs().back().changes[0].applied);
    EXPECT_EQ(player->pad.gamepadButtons[1], 1);
    EXPECT_EQ(player->pad.ffbEnable, 0);
}

// ---- The modal loop ----

TEST_F(DialogsTest, EachModalTurnWaitsATickWithoutRunningTheTimer)
{
    StartPlayer();
    Tick(3);
    int fired = 0;
    const uint32_t timer = clock.AddTimer(33, [](void* count) { ++*static_cast<int*>(count); }, &fired);
    const uint64_t before = clock.Now();
    Answer("btnOK", {}, 5);
    player->Configure();
    EXPECT_EQ(clock.Now() - before, 5u * kModalTurnMicroseconds);
    EXPECT_EQ(ShownDialogs().back().turns, 5);
    EXPECT_EQ(fired, 0) << "no timer runs under a modal dialog";
    clock.RemoveTimer(timer);
}

// ---- Messages ----

TEST_F(DialogsTest, MessagesAnswerWithTheirButtons)
{
    StartPlayer();
    const struct {
        const char* name;
        bool question;
        const char* press; // null: no answer queued
        int result;
    } cases[] = {{"alert, no answer", false, nullptr, 1},      {"alert, ok", false, "btnOK", 1},
                 {"alert, cancel key", false, "close", -1001}, {"question, no answer", true, nullptr, 0},
                 {"question, ok", true, "btnOK", 1},          {"question, cancel", true, "btnCancel", 0},
                 {"question, no close box", true, "close", 0}};
    for (const auto& c : cases) {
        if (c.press) Answer(c.press);
        const int result = c.question ? player->Confirm("Title", "Go on?") : player->Alert("Title", "Done");
        EXPECT_EQ(result, c.result) << c.name;
        const DialogRecord& shown = ShownDialogs().back();
        EXPECT_EQ(shown.window, c.question ? "ConfirmWindow" : "AlertWindow") << c.name;
        EXPECT_EQ(Find(shown.shown, "title")->text, "Title") << c.name;
        EXPECT_EQ(Find(shown.shown, "lblMessage")->text, c.question ? "Go on?" : "Done") << c.name;
    }
    int answer = -5;
    Answer("btnOK");
    player->MessageBox("T", "Sure?", 4, &answer);
    EXPECT_EQ(answer, 1);
}

TEST_F(DialogsTest, NumberedMessagesShowTheirLocalizedText)
{
    StartPlayer();
    EXPECT_EQ(player->Alert(128), 1);
    EXPECT_NE(Find(ShownDialogs().back().shown, "lblMessage")->text.find("still downloading"), std::string::npos);
    Answer("btnOK");
    EXPECT_EQ(player->Confirm(99999), 1);
    EXPECT_EQ(Find(ShownDialogs().back().shown, "lblMessage")->text, "99999") << "a missing string shows its number";
}

TEST_F(DialogsTest, AnEmptyStringShowsAnEmptyMessage)
{
    StartPlayer();
    const StringTable strings(configFolder, "\"7\" = \"\";\n");
    EXPECT_EQ(player->Alert(7), 1);
    EXPECT_EQ(Find(ShownDialogs().back().shown, "lblMessage")->text, "");
}

} // namespace
