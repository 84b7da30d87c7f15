// Full screen in the layer model: the renderer's context moves into the full-screen window at the best display
// mode for the size asked, and back. What entering saves belongs to the player that entered; a full screen that
// cannot be had leaves the player as it was.
#include "PlyrCtrl.h"

#include "CocoaBridge.h"
#include "Screen.h"
#include "ThreeDLib.h"

namespace
{

int ForwardFullScreenEvent(void* player, void* event)
{
    return fullScreenCallback(player, static_cast<NPCocoaEvent*>(event));
}

} // namespace

int fullScreenCallback(void* player, NPCocoaEvent* event)
{
    if (!player) return 0;
    return static_cast<CPlyrCtrl*>(player)->HandleCocoaEvent(event);
}

void CPlyrCtrl::FullScreenMode(int on, int width, int height)
{
    // The legacy model would take the screen through QuickTime, which this system does not have.
    if (!host.initialized || !renderer || !layerModel()) return;
    if ((on != 0) == (host.fullScreen != 0)) return;
    Screen& screen = Screen::Main();
    FullScreenSaved& saved = fullScreenSaved;
    void* context = renderer->getContext();

    if (!on) {
        const int32_t sw = saved.screenWidth, sh = saved.screenHeight;
        CocUnbindFromFullScreen(context);
        CocSetDrawable(context, saved.oldDrawable);
        screen.SwitchToMode(DisplayMode{saved.oldModeWidth, saved.oldModeHeight, saved.oldModeDepth});
        renderer->setCurrent(0);
        renderer->setViewport(saved.oldView[0], saved.oldView[1], saved.oldView[2], saved.oldView[3]);
        saved.oldDrawable = nullptr;
        finishFullScreen(on, saved.oldView[2], saved.oldView[3], sw, sh);
        return;
    }

    FullScreenSaved entering;
    entering.screenWidth = screen.Width();
    entering.screenHeight = screen.Height();
    if (width == 0 || height == 0) {
        width = entering.screenWidth;
        height = entering.screenHeight;
    }
    renderer->setCurrent(0);
    CocGetDrawable(context, &entering.oldDrawable);
    renderer->getViewport(&entering.oldView[0], &entering.oldView[1], &entering.oldView[2], &entering.oldView[3]);
    const DisplayMode oldMode = screen.CurrentMode();
    entering.oldModeWidth = oldMode.width;
    entering.oldModeHeight = oldMode.height;
    entering.oldModeDepth = oldMode.bitsPerPixel;
    screen.SwitchToMode(screen.BestMode(32, width, height));
    const int32_t sw = screen.Width(), sh = screen.Height();
    if (!CocBindToFullScreen(context, ForwardFullScreenEvent, this)) {
        screen.SwitchToMode(oldMode);
        renderer->setCurrent(0);
        return;
    }
    saved = entering;
    renderer->setCurrent(0);
    renderer->setViewport(0, 0, sw, sh);
    finishFullScreen(on, sw, sh, sw, sh);
}

void CPlyrCtrl::finishFullScreen(int on, int32_t bufferWidth, int32_t bufferHeight, int32_t sw, int32_t sh)
{
    allocateFrameBuffers(bufferWidth, bufferHeight);
    host.fullScreen = on;
    controlPanel.screenWidth = bufferWidth;
    controlPanel.screenHeight = bufferHeight;
    Redraw();
    Fire_OnDisplayChanged(on, sw, sh);
}
