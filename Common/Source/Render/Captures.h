// What the off-screen images share: the size limit of an image asked for, zero-filled pixel buffers, the event
// model, and a file or print panel shown over the full-screen window.
#pragma once

#include <cstdint>
#include <vector>

class CQenPlyr;

namespace capture
{

// The largest image the player renders off screen.
constexpr int64_t kMaxWidth = 3200;
constexpr int64_t kMaxHeight = 3360;

// True for 1..kMaxWidth x 1..kMaxHeight.
bool SizeAllowed(int64_t width, int64_t height);

// width x height RGBA pixels, all zero; empty when the memory cannot be had (the operation then does nothing).
std::vector<uint8_t> NewPixels(int64_t width, int64_t height);

// Reads width x height RGBA bytes from (0, 0) of the frame buffer bound for reading, tightly packed.
void ReadPixels(int32_t width, int32_t height, uint8_t* out);

// True in the Cocoa event model: the window record's event-model flag is 0 (or there is no window record, as in
// a player drawn without a browser).
bool CocoaEventModel(const CQenPlyr& player);

// While it lives, a panel can come up over the full-screen window: that window is lowered in the Cocoa event
// model and raised again at the end.
class PanelOverFullScreen
{
public:
    explicit PanelOverFullScreen(const CQenPlyr& player);
    ~PanelOverFullScreen();
    PanelOverFullScreen(const PanelOverFullScreen&) = delete;
    PanelOverFullScreen& operator=(const PanelOverFullScreen&) = delete;

private:
    void* context = nullptr; // the lowered window's GL context; null when nothing was lowered
};

} // namespace capture
