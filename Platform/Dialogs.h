// Modal dialogs without a user: the host or a test queues answers, and each dialog shown takes the next one. An
// answer is what a user would do: change controls by name (tick a box, move a slider, select a row), then press a
// button. Every dialog shown is recorded with its controls as the player filled them and as they were left.
//
// A modal run turns until the window stops it: each turn first waits about one tick on the run loop's clock
// (without firing timers, as a modal loop waits for its window's events), then does the user's part of the answer
// (the changes on the first turn, the button on the last). A dialog with no answer queued is dismissed with the
// window's safe default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kModalContinues = -1002; // the run goes on
constexpr int32_t kModalAborted = -1001;   // the run was aborted (a close box, the cancel key)
constexpr uint64_t kModalTurnMicroseconds = 33000;

struct DialogControl {
    std::string name; // the window's name for it ("chkHAL", "sldInterval", "tblAssign", "title", ...)
    int32_t value = 0;
    std::string text;
    bool enabled = true;
};

// One thing the user does; "applied" says whether the window took it (an unknown or disabled control does not).
struct DialogChange {
    std::string control;
    int32_t value = 0;
    bool applied = false;
};

struct DialogAnswer {
    std::vector<DialogChange> changes; // done on the first turn
    std::string press;                 // the control pressed on the last turn ("btnOK", "btnCancel", "close", ...)
    int32_t turns = 2;                 // turns the dialog stays up, at least 1
};

struct DialogRecord {
    std::string window;                 // the window's kind ("AlertWindow", "ConfirmWindow", "ConfigWindow")
    std::vector<DialogControl> shown;   // as the player filled it
    std::vector<DialogControl> left;    // as the run ended
    std::vector<DialogChange> changes;  // what the user did
    std::string press;                  // "" when the run ended with no button (a default)
    int32_t result = kModalContinues;
    int32_t turns = 0;
    bool answered = false; // an answer was queued for it
};

// ---- Host and tests ----
void QueueDialogAnswer(const DialogAnswer& answer);
void ResetDialogs(); // no answers queued, no dialogs recorded
size_t QueuedDialogAnswers();
const std::vector<DialogRecord>& ShownDialogs(); // oldest first, each once its run ended

// ---- The platform ----
// What a modal window offers the user.
class ModalWindow
{
public:
    virtual ~ModalWindow() = default;
    virtual std::string Kind() const = 0;
    virtual std::vector<DialogControl> Controls() const = 0;
    // The user changes a control or presses a button; false when the window has no such control or it is
    // disabled. A button may stop the run (StopModal).
    virtual bool UserAction(const std::string& control, int32_t value) = 0;
    // The button pressed when no answer was queued.
    virtual std::string DefaultPress() const = 0;
};

// One modal run of a window. The window stops it through Stop (a button's code) or Abort.
class ModalSession
{
public:
    explicit ModalSession(ModalWindow& window);
    ~ModalSession(); // records the run
    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;

    // One turn: answers kModalContinues while the run goes on, else the code it was stopped with.
    int32_t RunOnce();
    void Stop(int32_t code) { stopped = code; }
    void Abort() { stopped = kModalAborted; }
    int32_t Stopped() const { return stopped; }

private:
    ModalWindow& window;
    DialogRecord record;
    DialogAnswer answer;
    int32_t stopped = kModalContinues;
};
