// The player's dialogs: the settings dialog, which hands the player's settings to the window and takes them back
// on OK, and the message and question windows. Each lowers the full-screen window while it is up.
//
// Sections: the bracket | settings | messages
#include "PlyrCtrl.h"

#include <cmath>

#include "CocoaBridge.h"
#include "DialogWindows.h"
#include "ThreeDLib.h"

namespace
{

// ---- The bracket --------------------------------------------------------------------------------------------------

// A dialog over the layer's full-screen window: the window goes to the normal level for the dialog's span.
class DialogOverFullScreen
{
public:
    explicit DialogOverFullScreen(const CPlyrCtrl& p)
    {
        const bool layer = p.host.window && p.host.window->legacyModel == 0;
        if (!layer || !p.host.fullScreen || !p.renderer) return;
        context = p.renderer->getContext();
        CocSetHighWindowLevel(context, 0);
    }
    ~DialogOverFullScreen()
    {
        if (context) CocSetHighWindowLevel(context, 1);
    }
    DialogOverFullScreen(const DialogOverFullScreen&) = delete;
    DialogOverFullScreen& operator=(const DialogOverFullScreen&) = delete;

private:
    void* context = nullptr;
};

// ---- Settings -----------------------------------------------------------------------------------------------------

constexpr int kPadWords = 14; // twelve button assignments, the left-stick swap and force feedback

// The slider's step for a setting held to [low, high], truncated; anything not above low (a NaN too) is low.
int SliderStep(float value, float low, float high, float unit)
{
    const float held = value > low ? std::fmin(value, high) : low;
    return static_cast<int>((held - low) / unit);
}

int32_t& PadWord(GamePadState& pad, int index)
{
    if (index < 12) return pad.gamepadButtons[index];
    return index == 12 ? pad.swapLStickButton : pad.ffbEnable;
}

} // namespace

void CPlyrCtrl::Configure()
{
    DialogOverFullScreen bracket(*this);
    const bool padUsable = pad.gamepad != 0 && nav.walkthroughmode <= 3;
    const int flags = (padUsable ? kConfigGamePad : 0) | (pad.gamepadmode != 0 ? kConfigPageButtons : 0);
    void* window = CreateConfigWindow(flags);
    host.configWindow = window;

    for (int i = 0; i < kPadWords; ++i)
        SetConfigValue(window, i, PadWord(pad, i));
    SetConfigValue(window, 14, renderer ? int(renderer->getHAL()) : 0);
    SetConfigValue(window, 15, renderer ? int(renderer->getTurbo()) : 0);
    SetConfigValue(window, 16, renderer ? int(renderer->getSelection()) : 0);
    SetConfigValue(window, 17, nav.useRay);
    SetConfigValue(window, 18, display.mipmap);
    SetConfigValue(window, 19, SliderStep(display.stereoseparation, 3.0f, 11.0f, 0.5f));
    SetConfigValue(window, 20, SliderStep(display.stereoconvergence, 50.0f, 950.0f, 50.0f));
    char version[48];
    GetVersion(version);
    SetConfigText(window, 21, version);
    SetConfigText(window, -1, version);

    if (ShowConfigWindow(window, padUsable ? JoystickCallback : nullptr) == 1) {
        for (int i = 0; i < kPadWords; ++i)
            PadWord(pad, i) = GetConfigValue(window, i);
        if (renderer) {
            renderer->setHAL(static_cast<uint32_t>(GetConfigValue(window, 14)));
            renderer->setTurbo(static_cast<uint32_t>(GetConfigValue(window, 15)));
            renderer->setSelection(static_cast<uint32_t>(GetConfigValue(window, 16)));
        }
        nav.useRay = GetConfigValue(window, 17);
        display.mipmap = GetConfigValue(window, 18);
        display.stereoseparation = float(GetConfigValue(window, 19)) * 0.5f + 3.0f;
        display.stereoconvergence = float(GetConfigValue(window, 20) * 50 + 50);
    }
    RemoveConfigWindow(window);
    host.configWindow = nullptr;
}

// ---- Messages -----------------------------------------------------------------------------------------------------

namespace
{

int ShowMessage(bool question, int id, const char* title, const char* text)
{
    void* window = question ? CreateConfirmWindow() : CreateAlertWindow();
    if (title || text) {
        SetAlertText(window, -1, title);
        SetAlertText(window, 0, text);
    } else {
        SetAlertValue(window, 0, id);
    }
    const int result = question ? ShowConfirmWindow(window) : ShowAlertWindow(window);
    if (question)
        RemoveConfirmWindow(window);
    else
        RemoveAlertWindow(window);
    return result;
}

} // namespace

int CPlyrCtrl::Alert(int id)
{
    DialogOverFullScreen bracket(*this);
    return ShowMessage(false, id, nullptr, nullptr);
}

int CPlyrCtrl::Alert(const char* title, const char* text)
{
    DialogOverFullScreen bracket(*this);
    return ShowMessage(false, 0, title ? title : "", text ? text : "");
}

int CPlyrCtrl::Confirm(int id)
{
    DialogOverFullScreen bracket(*this);
    return ShowMessage(true, id, nullptr, nullptr);
}

int CPlyrCtrl::Confirm(const char* title, const char* text)
{
    DialogOverFullScreen bracket(*this);
    return ShowMessage(true, 0, title ? title : "", text ? text : "");
}
