// The dialog responder: answers taken in order, the user's part done over the turns, a run that always ends, and
// the wait of each turn on the run loop's clock.
#include <gtest/gtest.h>

#include "Clock.h"
#include "Dialogs.h"

namespace
{

// A window with one box and two buttons; "stay" is a button that does not end the run.
class Window : public ModalWindow
{
public:
    std::string Kind() const override { return "TestWindow"; }
    std::vector<DialogControl> Controls() const override { return {{"box", box, "", true}}; }
    // Handles one named control: box stores the value, ok and no stop the session with 1 and 0,
    // stay is accepted without stopping, and any other name returns false.
    bool UserAction(const std::string& control, int32_t value) override
    {
        if (control == "box") {
            box = value;
            // Records the turn only while the session still runs and -1 otherwise, so the test can
            // tell that the changes came before the press ended the run.
            boxTurn = session->Stopped() == kModalContinues ? turn : -1;
        } else if (control == "ok") {
            session->Stop(1);
        } else if (control == "no") {
            session->Stop(0);
        } else {
            return control == "stay";
        }
        return true;
    }
    std::string DefaultPress() const override { return defaultPress; }

    int32_t Run()
    {
        ModalSession run(*this);
        session = &run;
        int32_t result;
        // One RunOnce per turn, counted from 1; turn is left at the turn whose result was
        // something other than kModalContinues.
        for (turn = 1; (result = run.RunOnce()) == kModalContinues; ++turn)
            ;
        return result;
    }

    ModalSession* session = nullptr;
    int32_t box = 0;
    int turn = 0, boxTurn = 0;
    std::string defaultPress = "no";
};

class DialogResponderTest : public ::testing::Test
{
protected:
    // Clears the shown records and queued answers, then installs the virtual clock so that each
    // turn's wait moves it; TearDown puts the system clock back before clearing again.
    void SetUp() override
    {
        ResetDialogs();
        SetCurrentRunLoopClock(&clock);
    }
    void TearDown() override
    {
        SetCurrentRunLoopClock(nullptr);
        ResetDialogs();
    }
    VirtualRunLoopClock clock;
};

TEST_F(DialogResponderTest, AnswersAreTakenInOrderAndDoneOverTheTurns)
{
    DialogAnswer first;
    first.changes = {{"box", 7, false}, {"nothing", 1, false}};
    first.press = "ok";
    first.turns = 3;
    DialogAnswer second;
    second.press = "no";
    QueueDialogAnswer(first);
    QueueDialogAnswer(second);

    Window w;
    // The first answer sets box on turn 1 and presses ok on turn 3, giving 1; the second answer is
    // left for the next window, whose no press ends it with 0.
    EXPECT_EQ(w.Run(), 1);
    EXPECT_EQ(w.box, 7);
    EXPECT_EQ(w.boxTurn, 1) << "changes come on the first turn";
    EXPECT_EQ(w.turn, 3);
    EXPECT_EQ(Window().Run(), 0);
    EXPECT_EQ(QueuedDialogAnswers(), 0u);

    ASSERT_EQ(ShownDialogs().size(), 2u);
    const DialogRecord& r = ShownDialogs()[0];
    EXPECT_EQ(r.window, "TestWindow");
    EXPECT_TRUE(r.answered);
    // shown holds the control values when the window appeared, and left holds them when it closed.
    EXPECT_EQ(r.shown[0].value, 0);
    EXPECT_EQ(r.left[0].value, 7);
    ASSERT_EQ(r.changes.size(), 2u);
    EXPECT_TRUE(r.changes[0].applied);
    EXPECT_FALSE(r.changes[1].applied) << "the window has no such control";
    EXPECT_EQ(r.press, "ok");
    EXPECT_EQ(r.turns, 3);
}

TEST_F(DialogResponderTest, EveryRunEnds)
{
    Window unanswered;
    // With nothing queued, the window's default press, no, ends the run on the first turn.
    EXPECT_EQ(unanswered.Run(), 0) << "no answer: the window's default";
    EXPECT_FALSE(ShownDialogs().back().answered);
    EXPECT_EQ(ShownDialogs().back().turns, 1);

    DialogAnswer stay;
    stay.press = "stay";
    QueueDialogAnswer(stay);
    EXPECT_EQ(Window().Run(), 0) << "a press that does not end the run is followed by the default";

    QueueDialogAnswer(stay);
    Window stubborn;
    stubborn.defaultPress = "stay";
    EXPECT_EQ(stubborn.Run(), kModalAborted) << "and when that does not end it either, the run is aborted";
}

TEST_F(DialogResponderTest, EachTurnWaitsATickWithoutFiringTimers)
{
    int fired = 0;
    clock.AddTimer(33, [](void* n) { ++*static_cast<int*>(n); }, &fired);
    DialogAnswer answer;
    answer.press = "ok";
    answer.turns = 4;
    QueueDialogAnswer(answer);
    Window().Run();
    // Each of the four turns moves the clock by one tick but fires no timer; only the Advance
    // after the run fires the timers that fell due.
    EXPECT_EQ(clock.Now(), 4 * kModalTurnMicroseconds);
    EXPECT_EQ(fired, 0);
    clock.Advance(1);
    EXPECT_GE(fired, 1) << "the timers that fell due fire once the loop is over";
}

} // namespace
