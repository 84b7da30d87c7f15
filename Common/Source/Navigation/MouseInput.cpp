// Reading the mouse and the modifier keys for the handlers and the navigation step, and the double-click time.

#include "QenPlyr.h"

#include "CocoaBridge.h"
#include "InputSteps.h"
#include "PluginWindow.h"
#include "ThreeDLib.h"

namespace
{

// The system's double-click time in ticks of 1/60 s; the platform offers no setting, so the system default.
constexpr int kDoubleClickTicks = 30;

constexpr uint32_t kShiftFlag = 0x20000, kControlFlag = 0x40000, kOptionFlag = 0x80000;

} // namespace

void CQenPlyr::GetMouseCoords(int& x, int& y)
{
    int32_t mx = 0, my = 0;
    const bool legacy = host.window && host.window->legacyModel != 0;
    if (host.fullScreen) {
        // The full-screen view covers the main display from its top-left corner.
        CocGetMouse(renderer ? renderer->getDC() : nullptr, &mx, &my, 0, 0);
    } else if (legacy) {
        // The port's origin sits at minus the plug-in area's place in the window.
        CocGetMouse(nullptr, &mx, &my, host.window->x, host.window->y);
    } else {
        CocGetMouse(nullptr, &mx, &my, input.mouseOriginX, input.mouseOriginY);
    }
    x = mx;
    y = my;
}

int CQenPlyr::GetDblClickInterval() const
{
    return static_cast<int>(kDoubleClickTicks * 1000.0 / 60.0);
}

namespace input_steps
{

bool ShiftAlone()
{
    return (CocGetCurrentKeyModifiers() & (kShiftFlag | kControlFlag | kOptionFlag)) == kShiftFlag;
}

} // namespace input_steps
