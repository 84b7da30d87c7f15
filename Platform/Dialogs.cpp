// Scripted dialog answers.
#include "Dialogs.h"

#include "Clock.h"

#include <deque>

namespace
{

// Answers wait in order and each new ModalSession takes the front one; a run's record joins shown
// only when its session is destroyed.
struct DialogState {
    std::deque<DialogAnswer> answers;
    std::vector<DialogRecord> shown;
};

DialogState g_dialogs;

} // namespace

void QueueDialogAnswer(const DialogAnswer& answer)
{
    g_dialogs.answers.push_back(answer);
}

void ResetDialogs()
{
    // Replaces both the queue and the records at once; a reference taken from ShownDialogs still
    // refers to the same, now empty, list.
    g_dialogs = DialogState();
}

size_t QueuedDialogAnswers()
{
    return g_dialogs.answers.size();
}

const std::vector<DialogRecord>& ShownDialogs()
{
    return g_dialogs.shown;
}

ModalSession::ModalSession(ModalWindow& w) : window(w)
{
    record.window = window.Kind();
    record.shown = window.Controls();
    // The answer is claimed here, at construction, so the order in which sessions are made decides
    // which dialog gets which answer; with none queued, the run lasts one turn and presses the
    // window's default.
    record.answered = !g_dialogs.answers.empty();
    if (record.answered) {
        answer = g_dialogs.answers.front();
        g_dialogs.answers.pop_front();
    } else {
        answer.turns = 1;
        answer.press = window.DefaultPress();
    }
    // A queued answer asking for 0 or fewer turns still runs one turn.
    if (answer.turns < 1) answer.turns = 1;
}

ModalSession::~ModalSession()
{
    record.left = window.Controls();
    // A session destroyed before any stop records kModalContinues as its result.
    record.result = stopped;
    g_dialogs.shown.push_back(record);
}

int32_t ModalSession::RunOnce()
{
    // Once stopped, later calls neither wait on the clock nor touch the window.
    if (stopped != kModalContinues) return stopped;
    CurrentRunLoopClock().Idle(kModalTurnMicroseconds);
    ++record.turns;
    // Changes are done on the first turn only; with turns 1, the changes and the press both happen
    // in that same call, changes first.
    if (record.turns == 1)
        for (DialogChange& change : answer.changes) {
            change.applied = window.UserAction(change.control, change.value);
            record.changes.push_back(change);
        }
    // With the default of 2 turns, the first call applies the changes and the second presses the
    // button.
    if (record.turns >= answer.turns && stopped == kModalContinues) {
        record.press = answer.press;
        window.UserAction(answer.press, 1);
        // A press that does not end the run (an unknown button) must not leave the player in the loop for good.
        if (stopped == kModalContinues) {
            record.press = window.DefaultPress();
            window.UserAction(record.press, 1);
        }
        if (stopped == kModalContinues) Abort();
    }
    return stopped;
}
