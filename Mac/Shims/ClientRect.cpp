// The client rectangle of the plug-in window: the element's size.

#include "WinShims.h"

#include "PluginWindow.h"

void GetClientRect(const PluginWindow* window, tagRECT* rect)
{
    if (!window || !rect) return;
    // A size beyond the signed range (a browser's garbage) is held at the largest rectangle a caller can use.
    const auto clamp = [](uint32_t v) { return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v); };
    *rect = tagRECT{0, 0, clamp(window->width), clamp(window->height)};
}
