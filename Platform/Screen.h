// The main display as the host sets it up (its modes and the current one) and the one full-screen window that can
// cover it. Process-wide; the host and tests change it with the Set calls and read what was shown from it.
//
// The full-screen window holds a drawable of the display's size (the view a GL context draws into while in full
// screen) and a handler that the host's input reaches through DeliverToFullScreenWindow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GLDrawable;

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;
};

// An input event of a window, as the window system reports it. Types: 1 left down, 2 left up, 3 right down,
// 4 right up, 10 key down, 11 key up, 22 scroll wheel, 25 other down, 26 other up. Positions are screen
// coordinates with the origin at the bottom-left of the main display, y upwards.
struct WindowEvent {
    int32_t type = 0;
    double x = 0, y = 0;
    int32_t buttonNumber = 0;
    int32_t clickCount = 0;
    uint32_t modifierFlags = 0; // shift 0x20000, control 0x40000, option 0x80000, command 0x100000
    double deltaY = 0;
    uint16_t keyCode = 0;
    bool isARepeat = false;
    std::string characters;
};

using WindowEventHandler = void (*)(void* owner, const WindowEvent& event);

class Screen
{
public:
    static Screen& Main();

    uint32_t DisplayId() const { return 1; }
    DisplayMode CurrentMode() const { return modes[current]; }
    int32_t Width() const { return modes[current].width; }
    int32_t Height() const { return modes[current].height; }
    // The mode of that depth whose size is nearest (exact first, then the smallest that holds width x height,
    // then the largest); the current mode when no mode has that depth.
    DisplayMode BestMode(int32_t bitsPerPixel, int32_t width, int32_t height) const;
    // False (nothing changes) when the display has no such mode.
    bool SwitchToMode(const DisplayMode& mode);
    int SwitchCount() const { return switches; }

    // ---- The full-screen window ----
    // Opens it over the display with a drawable of the display's size; false (nothing opened) when one is already
    // open or full screen is refused.
    bool OpenFullScreenWindow(WindowEventHandler handler, void* owner);
    void CloseFullScreenWindow();
    bool FullScreenWindowOpen() const { return view != nullptr; }
    GLDrawable* FullScreenView() const { return view.get(); } // null when closed
    void* FullScreenOwner() const { return view ? owner : nullptr; }
    int32_t FullScreenLevel() const { return level; }
    void SetFullScreenLevel(int32_t value) { level = value; }
    // Host: hands an event to the full-screen window; false when none is open.
    bool DeliverToFullScreenWindow(const WindowEvent& event);

    // ---- Host set-up ----
    // The display's modes and the index of the current one (an empty list or a bad index gives 1024 x 768 x 32).
    void SetModes(std::vector<DisplayMode> list, size_t currentIndex);
    // Full screen refused (a display that cannot be captured).
    void SetFullScreenAllowed(bool allowed) { fullScreenAllowed = allowed; }
    // Back to the default display, no full-screen window.
    void Reset();

private:
    Screen();
    std::vector<DisplayMode> modes;
    size_t current = 0;
    int switches = 0;
    bool fullScreenAllowed = true;
    std::unique_ptr<GLDrawable> view;
    WindowEventHandler handler = nullptr;
    void* owner = nullptr;
    int32_t level = 0;
};
