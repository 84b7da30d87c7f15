// The on-screen control panel drawn over the view: pages (coloured or pictured rectangles placed by alignment rules)
// that carry buttons. The panel keeps states and answers ids; what an id does lives with the player's operations.
//
// Pictures belong to the texture cache; pages and buttons only point to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Texture;
class TextureManager;

// One button: rect is relative to its page's top-left corner, clientRect in view pixels as last drawn.
class ControlPanelItem
{
public:
    struct Rect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    struct MaskPoint {
        int32_t x = 0, y = 0;
    };
    enum Type : int32_t { Push = 0, Toggle = 1, Radio = 2, ThreeState = 3 };

    ControlPanelItem() = default;
    virtual ~ControlPanelItem() = default;
    ControlPanelItem(const ControlPanelItem&) = default;
    ControlPanelItem& operator=(const ControlPanelItem&) = default;
    ControlPanelItem(ControlPanelItem&&) = default;
    ControlPanelItem& operator=(ControlPanelItem&&) = default;

    int32_t id = -1;
    Rect rect;
    Rect clientRect;
    std::vector<MaskPoint> mask; // read from the layout; nothing uses it
    int32_t type = Push;
    int32_t state = 0; // 0 off, 1 on, 2 indeterminate
    bool enabled = true;
    int32_t mode = 3;            // display modes it counts in: 1 window, 2 full screen
    int32_t view = 7;            // view modes it is active in: bit 0 plan, bit 1 walk-through, bit 2 overview
    Texture* img = nullptr;      // state 0
    Texture* imgdown = nullptr;  // state 1
    Texture* imgindet = nullptr; // state 2
    std::string tten;
    std::string ttjp;
};

// One page: left/top/vint of -1 and align/valign of -1 mean "not set".
class ControlPanelPage
{
public:
    ControlPanelPage() = default;
    virtual ~ControlPanelPage() = default;
    ControlPanelPage(const ControlPanelPage&) = default;
    ControlPanelPage& operator=(const ControlPanelPage&) = default;
    ControlPanelPage(ControlPanelPage&&) = default;
    ControlPanelPage& operator=(ControlPanelPage&&) = default;

    std::string desc; // "undoredo", "ver2", "bkd", "overview" and "nooverview" gate the page
    int32_t left = -1;
    int32_t top = -1;
    int32_t vint = -1; // gap below the previous page shown
    int32_t width = 0;
    int32_t height = 0;
    int32_t align = -1;          // 0 left, 1 centre, 2 right
    int32_t valign = -1;         // 0 top, 1 centre, 2 bottom
    uint32_t color = 0xFFFFFFFF; // ARGB
    Texture* img = nullptr;
    std::vector<ControlPanelItem> buttons;
};

class ControlPanel
{
public:
    ControlPanel() = default;
    virtual ~ControlPanel() = default;

    // ---- Settings ----
    void SetTextureManager(TextureManager* cache) { textureManager = cache; }
    void SetScreenDimension(int32_t width, int32_t height)
    {
        screenWidth = width;
        screenHeight = height;
    }
    void SetMode(int32_t value) { mode = value; } // 1 window, 2 full screen
    void SetVersion(int32_t value) { version = value; }
    void SetUseUndoRedo(bool on) { useUndoRedo = on; }
    void SetUseOverview(bool on) { useOverview = on; }
    void SetUseBackDropUI(bool on) { useBackdropUI = on; }
    void SetShowCtrlThresh(int32_t value) { showThreshold = value; }
    int32_t GetShowCtrlThresh() const { return showThreshold; }
    void SetSupportedViewMode(int32_t value) { supportedViewModes = value; }
    int32_t GetSupportedViewMode() const { return supportedViewModes; }
    // The view mode (0 plan, 1 walk-through, 2 overview) buttons are checked against; other values are ignored.
    void SetView(int32_t viewMode)
    {
        if (viewMode >= 0 && viewMode < 31) viewMask = 1 << viewMode;
    }

    // ---- Layout (ControlPanelLayout.cpp) ----
    // Appends the pages of the bundle's layout ("control.xml" in "CONTROL" of the cache's resource folder) and
    // loads the pictures it names into the cache. A missing or damaged layout adds nothing and is logged.
    void CreateControlPanel();
    // Appends the pages of a layout document held in memory (the bytes stay the caller's); pictures are loaded only
    // when the panel has a texture cache. False, with why in reason (when given) and no page added, when the
    // document does not parse or has no "controlpanel" root.
    bool ReadLayout(const void* bytes, size_t size, std::string* reason = nullptr);
    // Removes every page and button; the pictures stay in the cache.
    void Clear();

    // ---- Pages and buttons ----
    // Whether the page shows now.
    bool CheckPage(const ControlPanelPage& page) const;
    // These act on the first button with the id on a page that shows; an id found nowhere does nothing and the
    // getters answer false, -1, "" and an all-zero rectangle.
    void SetEnabled(int32_t id, bool on);
    bool GetEnabled(int32_t id) const;
    void SetState(int32_t id, int32_t state); // push buttons stay 0
    int32_t GetState(int32_t id) const;
    void IncState(int32_t id);            // toggle and radio alternate 0/1, three-state cycles 0/1/2
    std::string GetTip(int32_t id) const; // the Japanese tip under a Japanese user interface, else English
    ControlPanelItem::Rect GetClientRect(int32_t id) const;

    // The id of the button under the point (view pixels from the top-left, edges included) as last drawn:
    // negative for a disabled button or one outside the current display or view mode, 0 when none.
    int32_t HitTest(int32_t x, int32_t y) const;
    // HitTest, then IncState on a positive answer; answers the HitTest result.
    int32_t Click(int32_t x, int32_t y);

    // ---- Drawing (ControlPanelDraw.cpp) ----
    // Draws the showing pages and their buttons over the view and records each button's clientRect; nothing while
    // the screen size is unknown. Needs the renderer's context current.
    void Draw();

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t mode = 3;
    int32_t viewMask = 1;
    int32_t version = -1;
    bool useUndoRedo = false;
    bool useOverview = false;
    int32_t showThreshold = 0; // -1 hides ordinary pages at every width
    int32_t supportedViewModes = 7;
    bool useBackdropUI = false;
    std::vector<ControlPanelPage> pages;
    int32_t pageCount = 0; // pages.size() as of the last change by the layout reader or Clear
    TextureManager* textureManager = nullptr;

private:
    ControlPanelItem* FindButton(int32_t id);
    const ControlPanelItem* FindButton(int32_t id) const;
};
