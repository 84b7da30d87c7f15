// The client rectangle of the plug-in window: the instance's window record has the browser's window description's
// layout, so its size is read from there.

#include "WinShims.h"

#include "KubNPAPI.h"
#include "MathTypes.h"

#include <cstring>

void GetClientRect(void* window, tagRECT* rect)
{
    if (!window || !rect) return;
    NPWindow record;
    std::memcpy(&record, window, sizeof record);
    // A size beyond the signed range (a browser's garbage) is held at the largest rectangle a caller can use.
    const auto clamp = [](uint32_t v) { return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v); };
    *rect = tagRECT{0, 0, clamp(record.width), clamp(record.height)};
}
