// The 2-D overlays and on-screen controls: banner pixels and their drawing contexts, which UI the page asked
// for, and the window positions of the handles, the camera icon and the selection box that hit tests read.
#pragma once

#include <cstdint>

// The three event icons (sound, hand, movie; bitmap handles or null) that the platform layer loads once for every
// player and the event banner draws; indexed by eventBanner.
extern void* g_EventImages[3];

struct OverlayState {
    uint8_t* statusPixels = nullptr; // 200 x 22 RGBA, status message overlay
    uint8_t* eventPixels = nullptr;  // 256 x 64 RGBA, event banner
    void* statusBitmap = nullptr;
    void* eventBitmap = nullptr;
    uint8_t* sizePixels = nullptr; // 256 x 32 RGBA, size label
    void* sizeBitmap = nullptr;
    int32_t showOverviewAxis = 0;
    int32_t controllerRects[12] = {}; // also: handleScreenPos
    int32_t showexchangeicon = 0;     // also: showExchangeIcon
    int32_t camIconRects[6] = {};
    int32_t extraui = 0;        // also: extraUI
    float selectionBox[6] = {}; // also: selectionBoxMin, selectionBoxMax
    uint8_t hidecopyicon = 0;   // also: hideCopyIcon
    int32_t boundingbox = 1;
    int32_t eventBanner = -1;
    int32_t blinkCounter = -1; // also: blinkTicks
};
