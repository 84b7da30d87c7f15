// The on-screen control panel drawn over the view. Only what the player core uses so far is declared here; the
// rendering code completes it.
#pragma once

#include <cstdint>

class TextureManager;

class ControlPanel
{
public:
    ControlPanel() = default;
    virtual ~ControlPanel() = default;

    void SetTextureManager(TextureManager* cache) { textureManager = cache; }
    void Clear();                                 // removes all pages and buttons
    void SetMode(int32_t value) { mode = value; } // 1 window, 2 full screen
    void SetState(int32_t id, int32_t state);     // state of the button with that id on the visible pages

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t mode = 3;
    int32_t viewMask = 1;
    int32_t version = -1;
    bool useUndoRedo = false;
    bool useOverview = false;
    int32_t showThreshold = 0;
    int32_t supportedViewModes = 7;
    bool useBackdropUI = false;
    int32_t pageCount = 0;
    TextureManager* textureManager = nullptr;
};
