// The pointer and the keyboard as the host reports them, the cursor shown, and the application-wide hot keys.
// Process-wide. The host sets the pointer's place, the buttons and modifier keys held as it delivers input, and
// presses hot keys with PressHotKey; tests read the cursor shown.
#pragma once

#include <cstdint>

// ---- Pointer and modifier keys ----
// Screen position with the origin at the top-left of the main display, y downwards.
void SetPointerPosition(double x, double y);
double PointerX();
double PointerY();
// Buttons held: bit 0 left, bit 1 right, bit n other button n.
void SetPointerButtons(uint32_t buttons);
uint32_t PointerButtons();
// Modifier keys held: shift 0x20000, control 0x40000, option 0x80000, command 0x100000.
void SetModifierFlags(uint32_t flags);
uint32_t ModifierFlags();

// ---- The cursor shown ----
// null is the system arrow. Cursors are handles of whoever made them; this only records which one shows.
void SetCurrentCursor(const void* cursor);
const void* CurrentCursor();
int CursorChangeCount(); // how many times SetCurrentCursor was called

// ---- Application-wide hot keys ----
// What a pressed hot key hands to the handlers: the event class 'keyb', kind 5 (pressed), and the registration's
// signature and identifier.
struct HotKeyEvent {
    uint32_t eventClass = 0;
    uint32_t kind = 0;
    uint32_t signature = 0;
    uint32_t id = 0;
};
constexpr uint32_t kHotKeyEventClass = 0x6B657962; // 'keyb'
constexpr uint32_t kHotKeyPressedKind = 5;
constexpr int32_t kEventNotHandled = -9874;

// Registers a key code and modifier combination; answers a reference (never 0), or 0 when the combination is
// already taken.
uint32_t RegisterHotKey(uint32_t keyCode, uint32_t modifiers, uint32_t signature, uint32_t id);
void UnregisterHotKey(uint32_t reference); // 0 and unknown references are ignored
// Handlers get (the event, their user data) and answer 0 when they handled it, else kEventNotHandled. The
// handler installed last is asked first. Answers a reference (never 0), or 0 for a null handler.
using HotKeyHandler = int32_t (*)(void* callRef, void* event, void* userData);
uint32_t InstallHotKeyHandler(HotKeyHandler handler, void* userData);
void RemoveHotKeyHandler(uint32_t reference);
// Host: the key combination is pressed; true when a registered hot key matched and a handler took its event.
bool PressHotKey(uint32_t keyCode, uint32_t modifiers);
int HotKeyCount(); // registrations held
