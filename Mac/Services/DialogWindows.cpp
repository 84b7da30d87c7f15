// The player's modal windows, run by the platform's dialog responder. Each window keeps its controls by name with
// their values, texts and enabled states; the user's actions (from the responder) go through the same handlers as
// a click would.
//
// Sections: controls | the modal road | alert and confirm | settings | C interface
#include "DialogWindows.h"

#include "Bundle.h"
#include "CocoaBridge.h"
#include "CocoaLocalization.h"
#include "Dialogs.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{

// ---- Controls -----------------------------------------------------------------------------------------------------

struct Control {
    // The number a control holds: 0 or 1 for a box, the position for a slider, the selected row
    // for the table (-1 for none).
    int32_t value = 0;
    std::string text;
    bool enabled = true;
    bool visible = true;
};

// A number with no entry in the strings table comes back as its own digits, because
// CocGetStringResource falls back to the key; the buffer matches the 260 bytes that call copies at
// most.
std::string LocalizedString(int number)
{
    char text[260];
    return CocGetStringResource(number, text) ? std::string(text) : std::string();
}

class DialogWindow : public ModalWindow
{
public:
    // A control is reported enabled only when it is both enabled and visible, so a hidden control
    // shows as disabled.
    std::vector<DialogControl> Controls() const override
    {
        std::vector<DialogControl> list;
        for (const auto& [name, c] : controls)
            list.push_back({name, c.value, c.text, c.enabled && c.visible});
        return list;
    }
    // "close" is checked before the named controls, so a closable window aborts even when no
    // control of that name exists. On a window that is not closable it falls through to the lookup
    // and is refused.
    bool UserAction(const std::string& name, int32_t value) override
    {
        // With no run in progress, session is null: the close is still accepted but has no effect.
        if (name == "close" && closable) {
            if (session) session->Abort();
            return true;
        }
        auto c = controls.find(name);
        // Disabled or hidden controls refuse the action, so a control that setup disabled cannot
        // be changed by the user.
        if (c == controls.end() || !c->second.enabled || !c->second.visible) return false;
        return Act(name, c->second, value);
    }

    // Runs the window modally; poll (when given) is asked on each turn for a button for the selected row.
    int32_t RunModal(int (*poll)())
    {
        // session points at this local run only while the loop lasts, so StopWith and the close
        // box reach it; it is reset before the run goes out of scope.
        ModalSession run(*this);
        session = &run;
        int32_t result = kModalContinues;
        while ((result = run.RunOnce()) == kModalContinues)
            if (poll) Polled(poll());
        session = nullptr;
        return result;
    }

    // Like std::map::operator[], this adds an empty, enabled, visible control when the name is
    // new.
    Control& operator[](const std::string& name) { return controls[name]; }

protected:
    // A click on a button, a box or a slider; false when the control takes no user action.
    virtual bool Act(const std::string& name, Control& c, int32_t value) = 0;
    virtual void Polled(int) {}
    void StopWith(int32_t code)
    {
        // Outside RunModal there is no session, and the call does nothing.
        if (session) session->Stop(code);
    }

    std::map<std::string, Control> controls;
    ModalSession* session = nullptr;
    bool closable = false; // the close box or the cancel key aborts the run
};

// ---- Alert and confirm --------------------------------------------------------------------------------------------

class MessageWindow : public DialogWindow
{
public:
    explicit MessageWindow(bool question) : question(question)
    {
        controls["title"].text = "KUB Player";
        // The map's operator[] alone creates these controls with default values; only the question
        // gets a cancel button.
        controls["lblMessage"];
        controls["btnOK"];
        if (question) controls["btnCancel"];
        // The alert's cancel key aborts it; the question ends only through its buttons.
        closable = !question;
    }
    std::string Kind() const override { return question ? "ConfirmWindow" : "AlertWindow"; }
    std::string DefaultPress() const override { return question ? "btnCancel" : "btnOK"; }
    void SetValue(int index, int value)
    {
        // The value is a string number, for example 141 loads that entry of the strings table as
        // the message.
        if (index == 0) controls["lblMessage"].text = LocalizedString(value);
    }
    void SetText(int index, const char* text)
    {
        if (index == -1) controls["title"].text = text ? text : "";
        if (index == 0) controls["lblMessage"].text = text ? text : "";
    }

private:
    bool Act(const std::string& name, Control&, int32_t) override
    {
        // These codes become RunModal's result: 1 for OK, 0 for Cancel.
        if (name == "btnOK") StopWith(1);
        else if (name == "btnCancel") StopWith(0);
        else return false;
        return true;
    }
    bool question;
};

// ---- Settings -----------------------------------------------------------------------------------------------------

constexpr int kRows = 12;
// Indices 12 to 18 of SetValue and GetValue map to these boxes in order: 12 chkSwap up to 18
// chkMipmap. chkQuad has no index, so only the user's clicks change it.
const char* const kBoxes[] = {"chkSwap", "chkFFB", "chkHAL", "chkTurbo", "chkSelection", "chkRay", "chkMipmap"};
// The command string of each table row; rows 4 to 7 share string 136. With kConfigPageButtons
// every row uses string 141 instead.
const int kRowStrings[kRows] = {132, 133, 134, 135, 136, 136, 136, 136, 137, 138, 139, 140};
constexpr int kPageButtonsString = 141;

class ConfigWindow : public DialogWindow
{
public:
    explicit ConfigWindow(int flags) : optionFlag(flags)
    {
        for (int row = 0; row < kRows; ++row) {
            // Each row starts assigned to the button of its own number.
            buttons[row] = row;
            command[row] = LocalizedString(flags & kConfigPageButtons ? kPageButtonsString : kRowStrings[row]);
        }
        controls["title"].text = "Settings";
        for (const char* box : kBoxes)
            controls[box];
        for (const char* name : {"chkQuad", "sldInterval", "sldParallax", "txtInterval", "txtParallax", "txtVersion",
                                 "txtHowto", "tblAssign", "btnOK", "btnCancel", "btnTeam", "imvPad"})
            controls[name];
        controls["txtTeam"].visible = false;
        controls["tblAssign"].value = -1; // no row selected
        // The stereo controls follow the stereo box, which starts off.
        QuadClicked();
        closable = true;
        WindowDidLoad();
    }
    std::string Kind() const override { return "ConfigWindow"; }
    std::string DefaultPress() const override { return "btnCancel"; }
    std::vector<DialogControl> Controls() const override
    {
        std::vector<DialogControl> list = DialogWindow::Controls();
        for (int row = 0; row < kRows; ++row)
            list.push_back({"row" + std::to_string(row), buttons[row], command[row], false}); // the table's rows
        return list;
    }

    void SetValue(int index, int value)
    {
        if (index >= 0 && index < kRows) {
            buttons[index] = value;
        } else if (index == -1) {
            // Index -1 assigns to the row selected in tblAssign, and does nothing while no row is
            // selected.
            const int row = controls["tblAssign"].value;
            if (row >= 0 && row < kRows) buttons[row] = value;
        } else if (index >= 12 && index <= 18) {
            Control& box = controls[kBoxes[index - 12]];
            box.value = value;
            // These mirror Act: chkHAL (14) on enables chkTurbo, and chkRay (17) on disables
            // chkSelection.
            if (index == 14) controls["chkTurbo"].enabled = value == 1;
            if (index == 17) controls["chkSelection"].enabled = value != 1;
        } else if (index == 19 || index == 20) {
            // Act keeps user values within 0..16 and 0..18; values given here are stored as they
            // are.
            controls[index == 19 ? "sldInterval" : "sldParallax"].value = value;
        }
    }
    int GetValue(int index)
    {
        if (index >= 0 && index < kRows) return buttons[index];
        if (index >= 12 && index <= 18) return controls[kBoxes[index - 12]].value;
        if (index == 19 || index == 20) return controls[index == 19 ? "sldInterval" : "sldParallax"].value;
        return 0;
    }
    void SetText(int index, const char* text)
    {
        if (index == 21) controls["txtVersion"].text = text ? text : "";
        if (index == -1) {
            Control& title = controls["title"];
            // Each call appends to the current title, so a text t gives "Settings (KUB Player
            // v.t)" the first time, and a second call appends again.
            title.text = title.text + " (KUB Player v." + (text ? text : "") + ")";
        }
    }

private:
    void WindowDidLoad()
    {
        const std::string picture = BundleResourcePath(CocResourcesFolder(), "img1", "png", "PICT");
        controls["imvPad"].text = picture;
        // Without the game-pad flag these controls are disabled, and UserAction then refuses the
        // user's actions on them.
        if (!(optionFlag & kConfigGamePad))
            for (const char* name : {"txtHowto", "tblAssign", "chkSwap", "chkFFB"})
                controls[name].enabled = false;
    }
    void QuadClicked()
    {
        const bool on = controls["chkQuad"].value == 1;
        for (const char* name : {"txtInterval", "sldInterval", "txtParallax", "sldParallax"})
            controls[name].enabled = on;
    }
    bool Act(const std::string& name, Control& c, int32_t value) override
    {
        if (name.compare(0, 3, "chk") == 0) {
            // Any nonzero value counts as checked, so box values are always 0 or 1.
            c.value = value != 0 ? 1 : 0;
            if (name == "chkQuad") QuadClicked();
            if (name == "chkHAL") controls["chkTurbo"].enabled = c.value == 1;
            if (name == "chkRay") controls["chkSelection"].enabled = c.value != 1;
        } else if (name == "sldInterval" || name == "sldParallax") {
            c.value = std::max(0, std::min(value, name == "sldInterval" ? 16 : 18));
        } else if (name == "tblAssign") {
            // An out-of-range row clears the selection rather than keeping the old one.
            c.value = value >= 0 && value < kRows ? value : -1;
        } else if (name == "btnTeam") {
            controls["txtTeam"].visible = true;
            // Hiding the button also makes UserAction refuse any further presses of it.
            c.visible = false;
        } else if (name == "btnOK" || name == "btnCancel") {
            StopWith(name == "btnOK" ? 1 : 0);
        } else {
            return false;
        }
        return true;
    }
    void Polled(int button) override
    {
        // -1 from poll means no button. Otherwise, for example with row 3 selected and poll giving
        // 5, buttons[3] becomes 5.
        if (button != -1) SetValue(-1, button);
    }

    int optionFlag;
    int buttons[kRows] = {};
    std::string command[kRows];
};

MessageWindow* Message(void* window)
{
    // Unchecked cast: the pointer must come from CreateAlertWindow or CreateConfirmWindow.
    return static_cast<MessageWindow*>(window);
}

ConfigWindow* Config(void* window)
{
    // Unchecked cast: the pointer must come from CreateConfigWindow.
    return static_cast<ConfigWindow*>(window);
}

} // namespace

// ---- C interface --------------------------------------------------------------------------------------------------

void* CreateAlertWindow()
{
    return new MessageWindow(false);
}

void* CreateConfirmWindow()
{
    return new MessageWindow(true);
}

void* CreateConfigWindow(int flags)
{
    return new ConfigWindow(flags);
}

void SetAlertValue(void* window, int index, int value)
{
    if (window) Message(window)->SetValue(index, value);
}

void SetConfirmValue(void* window, int index, int value)
{
    // Both alerts and confirms are MessageWindow, so the alert path serves both.
    SetAlertValue(window, index, value);
}

void SetConfigValue(void* window, int index, int value)
{
    if (window) Config(window)->SetValue(index, value);
}

void SetAlertText(void* window, int index, const char* text)
{
    if (window) Message(window)->SetText(index, text);
}

void SetConfirmText(void* window, int index, const char* text)
{
    SetAlertText(window, index, text);
}

void SetConfigText(void* window, int index, const char* text)
{
    if (window) Config(window)->SetText(index, text);
}

int GetConfigValue(void* window, int index)
{
    return window ? Config(window)->GetValue(index) : 0;
}

int ShowAlertWindow(void* window)
{
    return window ? Message(window)->RunModal(nullptr) : kModalAborted;
}

int ShowConfirmWindow(void* window)
{
    // A missing window gives 0, the same result as pressing Cancel.
    return window ? Message(window)->RunModal(nullptr) : 0;
}

int ShowConfigWindow(void* window, int (*poll)())
{
    return window ? Config(window)->RunModal(poll) : kModalAborted;
}

void RemoveAlertWindow(void* window)
{
    // Deleting a null window does nothing, as delete on null does.
    delete Message(window);
}

void RemoveConfirmWindow(void* window)
{
    delete Message(window);
}

void RemoveConfigWindow(void* window)
{
    delete Config(window);
}
