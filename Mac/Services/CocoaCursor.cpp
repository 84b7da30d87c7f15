// Cursors and the input state of the Cocoa bridge: the mouse buttons and modifier keys held, the mouse position,
// cursors made from bitmaps and the cursor shown.
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include "Cursor.h"
#include "GLContext.h"
#include "Screen.h"

#include <cmath>
#include <limits>

namespace
{

struct CocCursor : CocObject {
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0;
    float hotX = 0, hotY = 0;
};

int32_t Truncated(double value)
{
    if (!std::isfinite(value)) return 0;
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

} // namespace

uint32_t CocGetCurrentMouseButtons()
{
    return PointerButtons();
}

uint32_t CocGetCurrentKeyModifiers()
{
    return ModifierFlags();
}

void CocGetMouse(void* view, int32_t* x, int32_t* y, int32_t offsetX, int32_t offsetY)
{
    // The only window with a view of its own is the full-screen one, which covers the main display from its
    // top-left corner: its coordinates are the screen's.
    const double px = PointerX(), py = PointerY();
    if (view) {
        if (x) *x = Truncated(px);
        if (y) *y = Truncated(py);
        return;
    }
    if (x) *x = Truncated(px - offsetX);
    if (y) *y = Truncated(py - offsetY);
}

void* CocCreateCursorWithImage(void* image, float hotX, float hotY)
{
    const CocBitmap* b = AsBitmap(image);
    if (!b) return nullptr;
    auto* cursor = new CocCursor;
    cursor->pixels.assign(b->pixels, b->pixels + size_t(b->width) * b->height * 4);
    cursor->width = b->width;
    cursor->height = b->height;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    return static_cast<CocObject*>(cursor);
}

void CocSetCursor(void* cursor)
{
    SetCurrentCursor(cursor);
}
