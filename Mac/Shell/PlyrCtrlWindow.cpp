// The platform player's window: following the browser's window, the drawing bracket, drawing on request, the
// control strip along the bottom of the plug-in area, the cursor and the tips.
//
// Sections: window | drawing bracket | control strip | cursor and tips
#include "PlyrCtrl.h"

#include <algorithm>

#include "CocoaBridge.h"
#include "ThreeDLib.h"

// ---- Window -------------------------------------------------------------------------------------------------------

bool CPlyrCtrl::layerModel() const
{
    // True only when a record exists and it uses the layer model (legacyModel 0); with no record
    // it answers false.
    return record() && record()->legacyModel == 0;
}

// True when the record now holds the browser's new geometry, and also in full screen, where the
// browser's window is not followed. False for a null argument, a zero width or height, an
// unchanged window, or a legacy window without a port.
bool CPlyrCtrl::UpdateWindow(PluginWindow* rec, const NPWindow* browserWindow)
{
    if (host.fullScreen) return true;
    if (!rec || !browserWindow || browserWindow->width == 0 || browserWindow->height == 0) return false;
    const bool sizeChanged = browserWindow->width != rec->width || browserWindow->height != rec->height;
    const NPRect& a = browserWindow->clipRect;
    const tagRECT& b = rec->clipRect;
    // Every position, size and clip field is compared, so a call with nothing new does no work and
    // answers false.
    if (browserWindow->x == rec->x && browserWindow->y == rec->y && !sizeChanged && a.top == b.top &&
        a.left == b.left && a.bottom == b.bottom && a.right == b.right)
        return false;
    // The legacy model draws into the browser's port, which comes with every window; the layer stays ours.
    if (rec->legacyModel != 0) {
        if (!browserWindow->window) return false;
        rec->window = browserWindow->window;
    }
    rec->x = browserWindow->x;
    rec->y = browserWindow->y;
    rec->width = browserWindow->width;
    rec->height = browserWindow->height;
    // NPRect keeps its fields as top, left, bottom, right; tagRECT is built as left, top, right,
    // bottom.
    rec->clipRect = tagRECT{a.left, a.top, a.right, a.bottom};
    // Resources are rebuilt only on a size change after initialization; a move or a new clip keeps
    // them.
    if (sizeChanged && host.initialized) UpdateSizeDependentResource(rec);
    return true;
}

void CPlyrCtrl::layOutDrawing(PluginWindow& rec) const
{
    // Unsigned sizes are capped at INT32_MAX before the cast, so a huge width cannot turn
    // negative.
    const int32_t width = static_cast<int32_t>(std::min<uint32_t>(rec.width, INT32_MAX));
    const int32_t height = static_cast<int32_t>(std::min<uint32_t>(rec.height, INT32_MAX));
    // With the strip on, it is taken off the bottom. An area shorter than kStripHeight gets a
    // drawing height of 0, not a negative one.
    rec.drawing = tagRECT{0, 0, width, nav.uienable ? std::max(0, height - kStripHeight) : height};
}

void CPlyrCtrl::UpdateSizeDependentResource(PluginWindow* rec)
{
    if (!rec || !renderer) return;
    areaWidth = static_cast<int32_t>(std::min<uint32_t>(rec->width, INT32_MAX));
    areaHeight = static_cast<int32_t>(std::min<uint32_t>(rec->height, INT32_MAX));
    if (nav.uienable) makeStripBitmap();
    layOutDrawing(*rec);
    // The drawing height excludes the strip; it becomes the control panel's screenHeight.
    const int32_t h = rec->drawing.bottom - rec->drawing.top;
    renderer->updateWindow(rec);
    int32_t vx = 0, vy = 0, vw = 0, vh = 0;
    renderer->getViewport(&vx, &vy, &vw, &vh);
    // The frame buffers follow the viewport the renderer chose in updateWindow, so updateWindow
    // must run first.
    allocateFrameBuffers(vw, vh);
    if (sceneDraw.bkImage && sceneDraw.bkImage->loaded) {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        CalcBgUV(sceneDraw.bkImage, u0, v0, u1, v1);
        renderer->sethdbguv(u0, v0, u1, v1);
    }
    controlPanel.screenWidth = areaWidth;
    controlPanel.screenHeight = h;
}

// ---- Drawing bracket ----------------------------------------------------------------------------------------------

bool CPlyrCtrl::startDraw()
{
    if (!record() || !host.initialized || !renderer) return false;
    if (host.fullScreen || layerModel()) return true;
    // The legacy model: the buffer and viewport follow the visible part of the plug-in area in the port.
    const PluginWindow& w = *record();
    int32_t t = w.clipRect.top, l = w.clipRect.left, b = w.clipRect.bottom, r = w.clipRect.right;
    // An empty clip (nothing visible) zeroes the buffer and answers false, so doDraw skips the
    // whole frame.
    if (l >= r || t >= b) {
        renderer->setBufferPos(0, 0, 0, 0);
        return false;
    }
    int32_t H = static_cast<int32_t>(std::min<uint32_t>(w.height, INT32_MAX));
    // For Opera the clip is shifted by the area's origin; other browsers' clip is used as given.
    if (host.isOpera) {
        t += w.y;
        b += w.y;
        l += w.x;
        r += w.x;
    }
    if (nav.uienable) {
        H -= kStripHeight;
        // The buffer's bottom is cut at the strip's top edge, so scene drawing never covers the
        // strip.
        b = std::min(b, H + w.y);
    }
    renderer->setBufferPos(l, t, r - l, b - t);
    // The viewport is placed relative to the buffer. With w.x=l=10, w.y=20 and H=200, a clip
    // bottom of 220 gives a y of 0. A clip bottom of 150 gives y=-70, so the hidden part lies
    // outside the buffer.
    renderer->setViewport(w.x - l, b - (H + w.y), static_cast<int32_t>(std::min<uint32_t>(w.width, INT32_MAX)), H);
    return true;
}

void CPlyrCtrl::doDraw()
{
    // endDraw runs only after a startDraw that answered true.
    if (!startDraw()) return;
    doUIDraw();
    OnPaint(0, 0, 0);
    endDraw();
}

// ---- Control strip ------------------------------------------------------------------------------------------------

namespace
{

struct StripRect {
    float x, y, w, h;
    // Half-open test: frame {6,6,40,30} takes x from 6 up to, but not including, 46.
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Frames of the four drag-mode buttons and the speed button, then the home button; and where their pictures go.
constexpr StripRect kFrames[6] = {{6, 6, 40, 30},   {46, 6, 40, 30},  {86, 6, 40, 30},
                                  {126, 6, 40, 30}, {166, 6, 40, 30}, {238, 6, 60, 30}};
constexpr StripRect kPictures[6] = {{11, 12, 30, 16},  {51, 12, 30, 16},  {91, 12, 30, 16},
                                    {131, 12, 30, 16}, {171, 12, 30, 16}, {246, 12, 45, 16}};

void DrawPicture(int index, const StripRect& at, bool pressed)
{
    void* picture = g_ButtonPicts[index];
    if (!picture) return;
    // A pressed picture is drawn offset by (+1, -1); a missing picture is skipped.
    const float dx = pressed ? 1.0f : 0.0f, dy = pressed ? -1.0f : 0.0f;
    CocDrawImage(picture, at.x + dx, at.y + dy, at.w, at.h);
}

} // namespace

void CPlyrCtrl::setupScreen()
{
    if (!stripBitmap) return;
    CocBeginDrawToBitmap(stripBitmap);
    CocSetColor(0.5f, 0.5f, 0.5f, 1.0f);
    CocFillRect(0, 0, float(areaWidth), float(kStripHeight));
    CocSetColor(0, 0, 0, 1.0f);
    for (const StripRect& frame : kFrames)
        CocFrameRect(frame.x, frame.y, frame.w, frame.h);
    for (int k = 0; k < 4; ++k)
        DrawPicture(navButton == k ? 2 * k + 1 : 2 * k, kPictures[k], navButton == k);
    // Clamping keeps the speed picture within 8 to 10.
    const int speed = std::clamp(speedState, 0, 2);
    DrawPicture(8 + speed, kPictures[4], pressedStripButton == 208 + speed);
    DrawPicture(11, kPictures[5], pressedStripButton == 211);
    CocEndDrawToBitmap();
}

bool CPlyrCtrl::isOnButton(int x, int y, int* kind)
{
    // Cleared on every click, so a miss removes the pressed look.
    pressedStripButton = -1;
    int found = -1;
    // The frames count up from the bottom, so y is flipped. With areaHeight 300, y=290 becomes 10,
    // inside the frames' rows 6 to 35.
    const float px = float(x), py = float(areaHeight) - float(y);
    for (int k = 0; k < 5 && found < 0; ++k) {
        if (!kFrames[k].Contains(px, py)) continue;
        if (k < 4) {
            navButton = k;
            // Codes 201, 203, 205 and 207 mark drag-mode presses. setupScreen shows these buttons
            // from navButton, not from this code.
            pressedStripButton = 201 + 2 * k;
            found = 0;
            nav.bankButton = k == 0;
            nav.pitchButton = k == 1;
            nav.moveButton = k == 2;
            nav.stripButton4 = k == 3;
        } else {
            // Each click cycles the speed 0, 1, 2, 0.
            speedState = speedState + 1 > 2 ? 0 : speedState + 1;
            pressedStripButton = 208 + speedState;
            found = 1;
        }
    }
    if (found < 0 && kFrames[5].Contains(px, py)) {
        pressedStripButton = 211;
        found = 2;
    }
    if (kind) *kind = found;
    // True for any click in the strip's rows, even between buttons. 64-bit arithmetic keeps the
    // subtraction from overflowing.
    return int64_t(y) > int64_t(areaHeight) - kStripHeight;
}

void CPlyrCtrl::doUIDraw()
{
    if (!record() || !stripBitmap || !nav.uienable || host.fullScreen) return;
    setupScreen();
    // The legacy model would draw the strip into the browser's port, which this system does not have.
    if (layerModel()) CocSetPanelImage(record()->window, stripBitmap);
}

bool CPlyrCtrl::doUIMouseDown(int x, int y)
{
    if (!nav.uienable || host.fullScreen) return false;
    int kind = -1;
    if (!isOnButton(x, y, &kind)) return false;
    // A click on the strip that hits no button is consumed and changes nothing.
    if (kind == -1) return true;
    if (kind == 1) {
        // Speed states 0, 1 and 2 give factors 0.2, 1.0 and 1.8.
        Speed(float(speedState) * 0.8f + 0.2f);
    } else if (kind == 2) {
        Home();
        Redraw();
    }
    doUIDraw();
    return true;
}

// ---- Cursor and tips ----------------------------------------------------------------------------------------------

void CPlyrCtrl::SetCursorImage(int index)
{
    // The same index twice does nothing; an index outside 0 to 2 sets a null cursor.
    if (index == cursorIndex) return;
    cursorIndex = index;
    CocSetCursor(index >= 0 && index < 3 ? g_Cursors[index] : nullptr);
}

void* CPlyrCtrl::ShowTip(tagRECT rect, std::string text)
{
    // Tips appear only in the layer model. Full screen puts them on the renderer's context with
    // the last argument 1.
    if (!record() || !layerModel()) return nullptr;
    const float x = float(rect.left), y = float(rect.bottom);
    // Differences are taken in 64 bits, so extreme rectangles cannot overflow.
    const float width = float(int64_t(rect.right) - rect.left), height = float(int64_t(rect.bottom) - rect.top);
    if (host.fullScreen) {
        if (!renderer) return nullptr;
        return CocShowTip(renderer->getContext(), x, y, width, height, text.c_str(), 1);
    }
    return CocShowTip(record()->window, x, y, width, height, text.c_str(), 0);
}

void CPlyrCtrl::HideTip(void* tip)
{
    CocHideTip(tip);
}

namespace
{

std::string LocalizedString(int64_t number)
{
    char text[260];
    // Numbers outside the 32-bit range, or a missing resource, give an empty text.
    if (number < INT32_MIN || number > INT32_MAX || !CocGetStringResource(int32_t(number), text)) return "";
    return text;
}

} // namespace

std::string CPlyrCtrl::CameraGetTip(int part)
{
    // Computed in 64 bits so a large part cannot overflow. Camera part 2 reaches the same resource
    // as controller part 0.
    return LocalizedString(int64_t(141) + part);
}

std::string CPlyrCtrl::ControllerGetTip(int part)
{
    return LocalizedString(int64_t(143) + part);
}
