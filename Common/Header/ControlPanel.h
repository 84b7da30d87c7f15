// The on-screen control panel drawn over the view. Only what the player core uses so far is declared here; the
// rendering code completes it.
#pragma once

#include <cstdint>
#include <string>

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
    void SetEnabled(int32_t id, bool on);         // enables or disables the button with that id on the visible pages
    void CreateControlPanel();                    // reads the layout and appends its pages
    // The id of the button under the point: negative for a disabled or hidden one, 0 when none.
    int32_t HitTest(int32_t x, int32_t y) const;
    std::string GetTip(int32_t id) const; // the tooltip text of a button
    void Draw();                          // the showing pages and their buttons over the view
    void SetVersion(int32_t value) { version = value; }
    void SetUseUndoRedo(bool on) { useUndoRedo = on; }
    void SetUseOverview(bool on) { useOverview = on; }
    void SetUseBackDropUI(bool on) { useBackdropUI = on; }
    // The view mode (0 plan, 1 walk-through, 2 overview) buttons are checked against.
    void SetView(int32_t viewMode)
    {
        if (viewMode >= 0 && viewMode < 31) viewMask = 1 << viewMode;
    }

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
