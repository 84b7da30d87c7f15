// Pointer, keyboard, cursor and hot-key state of the process.
#include "Cursor.h"

#include <algorithm>
#include <vector>

namespace
{

// The input state holds the last values the host set, unchecked.
struct InputState {
    double x = 0, y = 0;
    uint32_t buttons = 0;
    uint32_t modifiers = 0;
    const void* cursor = nullptr;
    int cursorChanges = 0;
};

struct Registration {
    // reference is what the caller gets back; signature and id are passed on in the event of a
    // press.
    uint32_t reference, keyCode, modifiers, signature, id;
};

struct Handler {
    uint32_t reference;
    HotKeyHandler function;
    void* userData;
};

InputState g_input;
std::vector<Registration> g_hotKeys;
std::vector<Handler> g_handlers;
uint32_t g_nextReference = 1;

// One counter serves both hot keys and handlers, so their references do not collide; it skips 0 on
// wrap, because 0 means failure.
uint32_t NextReference()
{
    const uint32_t reference = g_nextReference++;
    if (g_nextReference == 0) g_nextReference = 1;
    return reference;
}

} // namespace

void SetPointerPosition(double x, double y)
{
    g_input.x = x;
    g_input.y = y;
}

double PointerX()
{
    return g_input.x;
}

double PointerY()
{
    return g_input.y;
}

void SetPointerButtons(uint32_t buttons)
{
    g_input.buttons = buttons;
}

uint32_t PointerButtons()
{
    return g_input.buttons;
}

void SetModifierFlags(uint32_t flags)
{
    g_input.modifiers = flags;
}

uint32_t ModifierFlags()
{
    return g_input.modifiers;
}

void SetCurrentCursor(const void* cursor)
{
    g_input.cursor = cursor;
    // The count grows even when the same cursor is set again.
    ++g_input.cursorChanges;
}

const void* CurrentCursor()
{
    return g_input.cursor;
}

int CursorChangeCount()
{
    return g_input.cursorChanges;
}

uint32_t RegisterHotKey(uint32_t keyCode, uint32_t modifiers, uint32_t signature, uint32_t id)
{
    for (const Registration& r : g_hotKeys)
        if (r.keyCode == keyCode && r.modifiers == modifiers) return 0;
    const uint32_t reference = NextReference();
    g_hotKeys.push_back({reference, keyCode, modifiers, signature, id});
    return reference;
}

void UnregisterHotKey(uint32_t reference)
{
    g_hotKeys.erase(std::remove_if(g_hotKeys.begin(), g_hotKeys.end(),
                                   [reference](const Registration& r) { return r.reference == reference; }),
                    g_hotKeys.end());
}

uint32_t InstallHotKeyHandler(HotKeyHandler handler, void* userData)
{
    if (!handler) return 0;
    const uint32_t reference = NextReference();
    g_handlers.push_back({reference, handler, userData});
    return reference;
}

void RemoveHotKeyHandler(uint32_t reference)
{
    g_handlers.erase(std::remove_if(g_handlers.begin(), g_handlers.end(),
                                    [reference](const Handler& h) { return h.reference == reference; }),
                     g_handlers.end());
}

bool PressHotKey(uint32_t keyCode, uint32_t modifiers)
{
    auto hit = std::find_if(g_hotKeys.begin(), g_hotKeys.end(),
                            [&](const Registration& r) { return r.keyCode == keyCode && r.modifiers == modifiers; });
    if (hit == g_hotKeys.end()) return false;
    // The event carries the signature and id given at registration.
    HotKeyEvent event{kHotKeyEventClass, kHotKeyPressedKind, hit->signature, hit->id};
    // A copy: a handler may remove handlers.
    const std::vector<Handler> handlers = g_handlers;
    // Handlers are asked from the most recently installed backwards, and the first that answers 0
    // takes the event.
    for (auto h = handlers.rbegin(); h != handlers.rend(); ++h) {
        const uint32_t reference = h->reference;
        // A handler removed by one called earlier in this press is skipped.
        const bool installed = std::any_of(g_handlers.begin(), g_handlers.end(),
                                           [reference](const Handler& x) { return x.reference == reference; });
        if (installed && h->function(nullptr, &event, h->userData) == 0) return true;
    }
    // A registered key whose handlers all decline, or that has no handlers, still answers false.
    return false;
}

int HotKeyCount()
{
    return static_cast<int>(g_hotKeys.size());
}
