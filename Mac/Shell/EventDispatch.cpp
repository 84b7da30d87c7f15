// Event dispatch and the tick: the browser's events of both models, the 33 ms timer and the hot keys turned into
// the player's Windows-style handler calls (message 0, flag bits, packed positions, virtual-key codes).
//
// Values from the browser are doubles: every conversion to an integer is range-checked, and wheel deltas saturate
// at 16 bits before they are shifted into the upper half.
//
// Sections: conversions | the timer and the tick | dispatch | mouse | keys | hot keys
#include "PlyrCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CocoaBridge.h"
#include "Cursor.h"

namespace
{

// ---- Conversions ----

constexpr uint32_t kCocoaShift = 0x20000, kCocoaControl = 0x40000, kCocoaOption = 0x80000;
// The Carbon modifier bits sit at different positions from the Cocoa ones. MouseModifiers and
// KeyFlags map both sets onto the same player bits, choosing the set by their cocoa argument.
constexpr uint32_t kCarbonShift = 0x200, kCarbonOption = 0x800, kCarbonControl = 0x1000;
// kMouseButtons is 0x13, the union of left (0x01), right (0x02) and middle (0x10). doMouseUp tests
// it to see whether any button is still tracked.
constexpr int kMouseLeft = 0x01, kMouseRight = 0x02, kMouseShift = 0x04, kMouseControl = 0x08, kMouseMiddle = 0x10,
              kMouseOption = 0x20, kMouseButtons = 0x13;

// The time of the last left press in the legacy model, for double clicks; shared by every player.
uint32_t former = 0;

// A double truncated towards zero, saturated to int32; 0 for a value that is not a number.
int32_t Truncate(double value)
{
    // A non-finite value is rejected before any cast, so NaN and infinity never reach static_cast.
    // For example, 3e9 saturates to INT32_MAX and -7.9 truncates to -7.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// x keeps only its low 16 bits and y is shifted into the upper half. For example, x=10, y=20 gives
// 0x0014000A, and x=-1 becomes 0xFFFF in the low half without touching y.
long PackPosition(int32_t x, int32_t y)
{
    return static_cast<long>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}

// A whole-step wheel delta in the upper 16 bits, saturated to what 16 bits hold.
unsigned PackWheel(int32_t delta)
{
    // The delta is clamped before the shift so no bits are lost. For example, -3 gives 0xFFFD0000,
    // and 100000 clamps to 32767 and gives 0x7FFF0000.
    const int32_t clamped = std::max<int32_t>(-32768, std::min<int32_t>(32767, delta));
    return static_cast<uint32_t>(clamped) << 16;
}

// Only shift, option and control are mapped; any other modifier flag is dropped.
int MouseModifiers(uint32_t flags, bool cocoa)
{
    int bits = 0;
    if (flags & (cocoa ? kCocoaShift : kCarbonShift)) bits |= kMouseShift;
    if (flags & (cocoa ? kCocoaOption : kCarbonOption)) bits |= kMouseOption;
    if (flags & (cocoa ? kCocoaControl : kCarbonControl)) bits |= kMouseControl;
    return bits;
}

// The key flag order (shift 1, control 2, option 4) differs from the mouse bit order. For example,
// Cocoa flags 0x60000 (shift and control) give 3.
int KeyFlags(uint32_t flags, bool cocoa)
{
    int bits = 0;
    if (flags & (cocoa ? kCocoaShift : kCarbonShift)) bits |= 1;
    if (flags & (cocoa ? kCocoaControl : kCarbonControl)) bits |= 2;
    if (flags & (cocoa ? kCocoaOption : kCarbonOption)) bits |= 4;
    return bits;
}

} // namespace

// The argument is ignored.
int MyGetKeyModifierState(long)
{
    // One keyboard state stands for both models: the platform reports it in the Cocoa form.
    return KeyFlags(CocGetCurrentKeyModifiers(), true);
}

// ---- The timer and the tick ----------------------------------------------------------------------------------------

void TimerCallback(void* p)
{
    // The player and both window levels are checked before use; a timer that fires without them
    // does nothing.
    auto* player = static_cast<CPlyrCtrl*>(p);
    if (!player || !player->host.window || !player->host.window->window) return;
    // In full screen the loop runs directly rather than through a tick event, so the redrawPending
    // check in tickBody is skipped.
    if (player->host.fullScreen) {
        player->doJoyStick();
        player->doLoop();
        player->OnIdle(0, 0, 0);
        return;
    }
    // A legacyModel of 0 selects a zero-initialised Cocoa event. The Carbon record has only its
    // what field set, which is all the tick case reads.
    if (player->host.window->legacyModel == 0) {
        NPCocoaEvent tick{};
        tick.type = kTickEvent;
        player->HandleCocoaEvent(&tick);
    } else {
        EventRecord tick;
        tick.what = kTickEvent;
        player->HandleCarbonEvent(&tick);
    }
}

void CPlyrCtrl::tickBody()
{
    // A pending redraw takes the whole tick, so drawing and the loop never run in the same tick;
    // the loop resumes on the next one.
    if (redrawPending) {
        doDraw();
        redrawPending = 0;
        return;
    }
    doJoyStick();
    doLoop();
    OnIdle(0, 0, 0);
}

void CPlyrCtrl::doLoop()
{
    // A release the player never saw is caught here: while tracking with no button held, a
    // mouse-up is synthesised and the timer is skipped for this tick.
    if (mouseTracking && CocGetCurrentMouseButtons() == 0) {
        doMouseUp(nullptr);
        return;
    }
    // OnTimer and the tracking move run only inside a startDraw/endDraw pair; when startDraw
    // fails, the tick does nothing.
    if (!startDraw()) return;
    OnTimer(0, 0, 0);
    if (mouseTracking) OnMouseMove(0, 0, 0);
    endDraw();
}

// ---- Dispatch -----------------------------------------------------------------------------------------------------

namespace
{

// A key event of either model, translated, to the player's key handler.
void DeliverKey(CPlyrCtrl& player, void* event, bool down)
{
    // An unmapped key reaches the handler as static_cast<unsigned>(-1), which is 0xFFFFFFFF.
    int key = -1, flags = 0;
    player.mapMacKeyToWinKey(event, &key, &flags);
    if (down)
        player.OnKeyDown(0, static_cast<unsigned>(key), flags);
    else
        player.OnKeyUp(0, static_cast<unsigned>(key), flags);
}

} // namespace

int16_t CPlyrCtrl::HandleCarbonEvent(EventRecord* event)
{
    // A null event reports 0 (not handled). Before the host is initialised, every event reports 1
    // and nothing is done.
    if (!event) return 0;
    if (!host.initialized) return 1;
    // Input events report 1 even when inputEnabled is off, so the browser treats them as consumed.
    switch (event->what) {
    case kCarbonMouseDown:
        if (inputEnabled) doMouseDown(event);
        return 1;
    case kCarbonMouseUp:
        if (inputEnabled) doMouseUp(event);
        return 1;
    case kCarbonKeyDown:
    case kCarbonKeyUp:
        if (inputEnabled) DeliverKey(*this, event, event->what == kCarbonKeyDown);
        return 1;
    case kCarbonUpdate:
        doDraw();
        return 1;
    case kTickEvent:
        // The Carbon tick is refused in full screen, where TimerCallback drives the loop itself.
        if (host.fullScreen) return 0;
        tickBody();
        return 1;
    default:
        return 0;
    }
}

int16_t CPlyrCtrl::HandleCocoaEvent(NPCocoaEvent* event)
{
    if (!event) return 0;
    if (!host.initialized) return 1;
    switch (event->type) {
    case NPCocoaEventDrawRect:
        doDraw();
        return 1;
    case NPCocoaEventMouseDown:
        if (inputEnabled) doMouseDown(event);
        return 1;
    case NPCocoaEventMouseUp:
        if (inputEnabled) doMouseUp(event);
        return 1;
    // This case records the plug-in's origin in screen coordinates as the screen position minus
    // the local position, computed in 64 bits and clamped. For example, screen (500,300) and local
    // (120,40) give (380,260). It returns 0 so the browser still handles the move.
    case NPCocoaEventMouseMoved: {
        int32_t sx = 0, sy = 0;
        CocGetMouse(nullptr, &sx, &sy, 0, 0);
        input.mouseOriginX = static_cast<int32_t>(std::max<int64_t>(
            INT32_MIN, std::min<int64_t>(INT32_MAX, int64_t(sx) - Truncate(event->data.mouse.pluginX))));
        input.mouseOriginY = static_cast<int32_t>(std::max<int64_t>(
            INT32_MIN, std::min<int64_t>(INT32_MAX, int64_t(sy) - Truncate(event->data.mouse.pluginY))));
        return 0;
    }
    case NPCocoaEventKeyDown:
    case NPCocoaEventKeyUp:
        if (inputEnabled) DeliverKey(*this, event, event->type == NPCocoaEventKeyDown);
        return 1;
    case NPCocoaEventScrollWheel: {
        // Outside full screen the wheel is noted whatever the mode, but only walkthrough mode 4
        // turns it into OnMouseWheel.
        if (!host.fullScreen) input.wheelNotified = 1;
        if (nav.walkthroughmode != 4) return 0;
        const double delta = event->data.mouse.deltaY;
        // Single precision first, as the browser's value is a float widened to double.
        const float single = std::isfinite(delta) ? static_cast<float>(std::clamp(delta, -1e9, 1e9)) : 0.0f;
        OnMouseWheel(0, PackWheel(Truncate(single)), 0);
        return 1;
    }
    case kTickEvent:
        tickBody();
        return 1;
    default:
        return 0;
    }
}

// ---- Mouse --------------------------------------------------------------------------------------------------------

void CPlyrCtrl::doMouseDown(void* event)
{
    // The press is dropped when drawing cannot start; the pair is closed at once and only acts as
    // that test.
    if (!event || !startDraw()) return;
    endDraw();
    // layerModel decides which event struct the pointer is read as.
    const bool cocoa = layerModel();
    int32_t x = 0, y = 0;
    uint32_t buttons = 0, modifiers = 0;
    int clickCount = 0;
    if (cocoa) {
        const auto* e = static_cast<const NPCocoaEvent*>(event);
        x = Truncate(e->data.mouse.pluginX);
        y = Truncate(e->data.mouse.pluginY);
        const int32_t number = e->data.mouse.buttonNumber;
        // Button number n becomes bit 1<<n, matching the masks 1, 2 and 4 tested below. A number
        // outside 0..31 gives no button.
        buttons = number >= 0 && number < 32 ? 1u << number : 0;
        modifiers = e->data.mouse.modifierFlags;
        clickCount = e->data.mouse.clickCount;
    } else {
        // The plug-in's port has its origin at the plug-in area's corner: local = global - (x, y).
        const auto* e = static_cast<const EventRecord*>(event);
        const PluginWindow& w = *record();
        x = e->where.h - w.x;
        y = e->where.v - w.y;
        buttons = CocGetCurrentMouseButtons();
        modifiers = e->modifiers;
    }
    // The UI strip claims the press first; when it takes it, no modifier bits are added and no
    // handler runs.
    if (doUIMouseDown(x, y)) return;
    // Modifier bits are ORed in and accumulate until doMouseUp replaces them.
    mouseFlags |= MouseModifiers(modifiers, cocoa);
    const long position = PackPosition(x, y);
    // One press starts at most one button, in the order right, middle, left, and skips a button
    // already flagged. For example, buttons 3 with right already tracked starts left.
    if ((buttons & 2) && !(mouseFlags & kMouseRight)) {
        mouseTracking = 1;
        mouseFlags |= kMouseRight;
        OnRButtonDown(0, static_cast<unsigned>(mouseFlags), position);
    } else if ((buttons & 4) && !(mouseFlags & kMouseMiddle)) {
        mouseTracking = 1;
        mouseFlags |= kMouseMiddle;
        OnMButtonDown(0, static_cast<unsigned>(mouseFlags), position);
    } else if ((buttons & 1) && !(mouseFlags & kMouseLeft)) {
        mouseTracking = 1;
        mouseFlags |= kMouseLeft;
        bool doubleClick = false;
        if (cocoa) {
            doubleClick = clickCount == 2;
        } else {
            // The unsigned subtraction stays correct across a tick counter wrap. Because former is
            // updated on every left press, a third quick press also counts as a double click.
            const uint32_t now = GetTicks();
            doubleClick = now - former < static_cast<uint32_t>(GetDblClickInterval());
            former = now;
        }
        if (doubleClick)
            OnLButtonDblClick(0, static_cast<unsigned>(mouseFlags), position);
        else
            OnLButtonDown(0, static_cast<unsigned>(mouseFlags), position);
    }
}

void CPlyrCtrl::doMouseUp(void*)
{
    if (!startDraw()) return;
    endDraw();
    // The strip button is released and redrawn on every mouse-up, even when nothing is being
    // tracked.
    if (nav.uienable && !host.fullScreen) {
        pressedStripButton = -1;
        doUIDraw();
    }
    if (!mouseTracking) return;
    const uint32_t buttons = CocGetCurrentMouseButtons();
    // Modifiers are refreshed from the current keyboard in the Cocoa form in both models, while
    // the button bits are kept.
    mouseFlags = (mouseFlags & ~(kMouseShift | kMouseOption | kMouseControl)) |
                 MouseModifiers(CocGetCurrentKeyModifiers(), true);
    // Only one button is released per call, in the same priority, and up handlers get position 0.
    // Buttons still flagged are released on later ticks when doLoop sees no button held.
    if ((mouseFlags & kMouseRight) && !(buttons & 2)) {
        mouseFlags &= ~kMouseRight;
        OnRButtonUp(0, static_cast<unsigned>(mouseFlags), 0);
    } else if ((mouseFlags & kMouseMiddle) && !(buttons & 4)) {
        mouseFlags &= ~kMouseMiddle;
        OnMButtonUp(0, static_cast<unsigned>(mouseFlags), 0);
    } else if ((mouseFlags & kMouseLeft) && !(buttons & 1)) {
        mouseFlags &= ~kMouseLeft;
        OnLButtonUp(0, static_cast<unsigned>(mouseFlags), 0);
    }
    // Once no button bit remains, the whole flags word and tracking are cleared, so the next press
    // starts with no stale modifiers.
    if (!(mouseFlags & kMouseButtons)) {
        mouseFlags = 0;
        mouseTracking = 0;
    }
}

// ---- Keys ---------------------------------------------------------------------------------------------------------

namespace
{

// Windows virtual-key codes by Mac key code 0..126; -1 where the keyboard has no counterpart.
constexpr int kNone = -1;
// The 127 entries match MacKeyToWinKey's bound, so every lookup stays inside the table.
constexpr int kKeyTable[127] = {
    0x41,  0x53,  0x44,  0x46, 0x48,  0x47, 0x5A,  0x58,  0x43,  0x56,  kNone, 0x42,  0x51,  0x57,  0x45,  0x52,  //
    0x59,  0x54,  0x31,  0x32, 0x33,  0x34, 0x36,  0x35,  0xDE,  0x39,  0x37,  0xBD,  0x38,  0x30,  0xDB,  0x4F,  //
    0x55,  0xC0,  0x49,  0x50, 0x0D,  0x4C, 0x4A,  0xBA,  0x4B,  0xBB,  kNone, 0xBC,  0xBF,  0x4E,  0x4D,  0xBE,  //
    0x09,  0x20,  kNone, 0x08, kNone, 0x1B, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, //
    kNone, 0x6E,  kNone, 0x6A, kNone, 0x6B, kNone, kNone, kNone, kNone, kNone, 0x6F,  0x2B,  kNone, 0x6D,  kNone, //
    kNone, kNone, 0x60,  0x61, 0x62,  0x63, 0x64,  0x65,  0x66,  0x67,  kNone, 0x68,  0x69,  kNone, kNone, kNone, //
    0x74,  0x75,  0x76,  0x72, 0x77,  0x78, kNone, 0x7A,  kNone, kNone, kNone, kNone, kNone, 0x79,  kNone, 0x7B,  //
    kNone, kNone, 0x2D,  0x24, 0x21,  0x2E, 0x73,  0x23,  0x71,  0x22,  0x70,  0x25,  0x27,  0x28,  0x26,
};

} // namespace

int MacKeyToWinKey(int macKeyCode)
{
    // Codes outside 0..126 give kNone; for example, both 127 and -1 give -1.
    return macKeyCode >= 0 && macKeyCode < 127 ? kKeyTable[macKeyCode] : kNone;
}

void CPlyrCtrl::mapMacKeyToWinKey(void* event, int* key, int* flags)
{
    int k = -1, f = 0;
    if (event) {
        if (layerModel()) {
            const auto* e = static_cast<const NPCocoaEvent*>(event);
            // The Cocoa key code is masked to its low byte, and the Carbon code comes from bits 8
            // to 15 of message. Codes 127 to 255 from either model map to -1.
            k = MacKeyToWinKey(e->data.key.keyCode & 0xFF);
            f = KeyFlags(e->data.key.modifierFlags, true);
        } else {
            const auto* e = static_cast<const EventRecord*>(event);
            k = MacKeyToWinKey(static_cast<int>((e->message >> 8) & 0xFF));
            f = KeyFlags(e->modifiers, false);
        }
    }
    // Either out pointer may be null; with a null event the outputs are -1 and 0.
    if (key) *key = k;
    if (flags) *flags = f;
}

// ---- Hot keys -----------------------------------------------------------------------------------------------------

int32_t HotKeyEventHandler(void*, void* event, void* player)
{
    const auto* e = static_cast<const HotKeyEvent*>(event);
    // Only a pressed hot key of the hot-key class with a player passes; anything else is left to
    // other handlers.
    if (!e || !player || e->eventClass != kHotKeyEventClass || e->kind != kHotKeyPressedKind) return kEventNotHandled;
    if (e->signature != 0x4B554250) return kEventNotHandled; // "KUBP"
    // The hot key's id reaches OnHotKey as its second argument, and returning 0 reports the event
    // as handled.
    static_cast<CPlyrCtrl*>(player)->OnHotKey(0, e->id, 0);
    return 0;
}
