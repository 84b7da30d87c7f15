// The main display and its full-screen window.
#include "Screen.h"

#include "GLContext.h"

Screen& Screen::Main()
{
    static Screen screen;
    return screen;
}

Screen::Screen()
{
    // Reset gives the default 1024 x 768 x 32 mode before first use.
    Reset();
}

void Screen::Reset()
{
    // The window is closed first, since its drawable has the size of the mode being replaced.
    CloseFullScreenWindow();
    SetModes({}, 0);
    switches = 0;
    fullScreenAllowed = true;
}

void Screen::SetModes(std::vector<DisplayMode> list, size_t currentIndex)
{
    if (list.empty() || currentIndex >= list.size()) {
        list = {DisplayMode{1024, 768, 32}};
        currentIndex = 0;
    }
    modes = std::move(list);
    current = currentIndex;
}

DisplayMode Screen::BestMode(int32_t bitsPerPixel, int32_t width, int32_t height) const
{
    const DisplayMode* best = nullptr;
    auto area = [](const DisplayMode& m) { return int64_t(m.width) * m.height; };
    // An exact size returns at once; otherwise a mode that holds the request beats one that does
    // not, the smallest such wins, and among non-holders the largest wins. E.g. 800x600 among
    // 640x480, 1024x768 and 1280x1024 gives 1024x768. Ties keep the earlier mode.
    for (const DisplayMode& m : modes) {
        if (m.bitsPerPixel != bitsPerPixel) continue;
        if (m.width == width && m.height == height) return m;
        const bool holds = m.width >= width && m.height >= height;
        if (!best) {
            best = &m;
            continue;
        }
        const bool bestHolds = best->width >= width && best->height >= height;
        if ((holds && (!bestHolds || area(m) < area(*best))) || (!holds && !bestHolds && area(m) > area(*best)))
            best = &m;
    }
    return best ? *best : CurrentMode();
}

bool Screen::SwitchToMode(const DisplayMode& mode)
{
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayMode& m = modes[i];
        // The first mode matching in size and depth becomes current; switching to the current mode
        // still counts.
        if (m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel) {
            current = i;
            ++switches;
            return true;
        }
    }
    return false;
}

bool Screen::OpenFullScreenWindow(WindowEventHandler eventHandler, void* eventOwner)
{
    if (view || !fullScreenAllowed) return false;
    // The drawable takes the current mode's size at the time it opens.
    view = GLDrawable::Create(Width(), Height());
    if (!view) return false;
    handler = eventHandler;
    owner = eventOwner;
    return true;
}

void Screen::CloseFullScreenWindow()
{
    view.reset();
    handler = nullptr;
    owner = nullptr;
}

bool Screen::DeliverToFullScreenWindow(const WindowEvent& event)
{
    if (!view) return false;
    // Returns true when a window is open, even with no handler set.
    if (handler) handler(owner, event);
    return true;
}
