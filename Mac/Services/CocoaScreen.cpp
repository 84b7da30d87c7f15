// The main display and full screen of the Cocoa bridge: the display's identifier, moving a GL context's drawable
// into the full-screen window and back, the window's level, and the window's mouse and key events turned into
// Cocoa event records for the player.
#include "CocoaBridge.h"

#include "Cursor.h"
#include "GLContext.h"
#include "KubNPAPI.h"
#include "Screen.h"

namespace
{

constexpr int32_t kNormalWindowLevel = 0;
constexpr int32_t kAboveMainMenuLevel = 24 + 1;

// Who the one full-screen window's events go to.
struct FullScreenTarget {
    CocFullScreenCallback callback = nullptr;
    void* userData = nullptr;
};
FullScreenTarget g_target;

bool IsMouseDown(int32_t type)
{
    return type == 1 || type == 3 || type == 25;
}

bool IsMouseUp(int32_t type)
{
    return type == 2 || type == 4 || type == 26;
}

// One window event as the player's Cocoa event record. The position is the mouse on the screen, which the window
// covers from its top-left corner: it becomes plug-in coordinates with y downwards, as the browser gives them.
void Deliver(void*, const WindowEvent& e)
{
    if (!g_target.callback) return;
    NPCocoaEvent event{};
    if (IsMouseDown(e.type) || IsMouseUp(e.type) || e.type == 22) {
        if (e.type == 22 && e.deltaY == 0) return;
        event.type = e.type == 22          ? NPCocoaEventScrollWheel
                     : IsMouseDown(e.type) ? NPCocoaEventMouseDown
                                           : NPCocoaEventMouseUp;
        event.data.mouse.modifierFlags = e.modifierFlags;
        event.data.mouse.pluginX = e.x;
        event.data.mouse.pluginY = double(Screen::Main().Height()) - e.y;
        event.data.mouse.buttonNumber = e.buttonNumber;
        if (e.type == 22)
            event.data.mouse.deltaY = e.deltaY;
        else
            event.data.mouse.clickCount = e.clickCount;
    } else if (e.type == 10 || e.type == 11) {
        event.type = e.type == 10 ? NPCocoaEventKeyDown : NPCocoaEventKeyUp;
        event.data.key.modifierFlags = ModifierFlags();
        event.data.key.isARepeat = e.isARepeat ? 1 : 0;
        event.data.key.keyCode = e.keyCode;
    } else {
        return;
    }
    g_target.callback(g_target.userData, &event);
}

} // namespace

uint32_t CocGetMainDisplayID()
{
    return Screen::Main().DisplayId();
}

bool CocBindToFullScreen(void* context, CocFullScreenCallback callback, void* userData)
{
    if (!context) return false;
    Screen& screen = Screen::Main();
    if (!screen.OpenFullScreenWindow(Deliver, nullptr)) return false;
    screen.SetFullScreenLevel(kAboveMainMenuLevel);
    g_target = {callback, userData};
    auto* gl = static_cast<GLContext*>(context);
    gl->SetDrawable(screen.FullScreenView());
    return true;
}

void CocUnbindFromFullScreen(void* context)
{
    if (context) {
        auto* gl = static_cast<GLContext*>(context);
        gl->MakeCurrent();
        if (gl->Drawable() == Screen::Main().FullScreenView()) gl->SetDrawable(nullptr);
    }
    Screen::Main().CloseFullScreenWindow();
    g_target = {};
}

void CocSetHighWindowLevel(void* context, int32_t high)
{
    if (!context) return;
    static_cast<GLContext*>(context)->MakeCurrent();
    if (Screen::Main().FullScreenWindowOpen())
        Screen::Main().SetFullScreenLevel(high ? kAboveMainMenuLevel : kNormalWindowLevel);
}
