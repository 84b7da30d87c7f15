// The platform player: one per plug-in instance, made by the module when the browser makes the instance and deleted
// through its virtual destructor. It supplies the player's platform operations, owns what the player needs of the
// system (the control-strip bitmap, the 33 ms timer, the hot keys, the renderer it creates, the process-wide button
// pictures and cursors), follows the browser's window, dispatches the browser's events and runs the tick.
//
// Calling order kept by the module: the constructor; on the first usable window InitCtrl, Initialize,
// UpdateSizeDependentResource and the first scene load between startDraw and endDraw; UpdateWindow on every window;
// HandleCocoaEvent (or HandleCarbonEvent) for every event; the destructor.
//
// Every operation is safe before the first window and after a failed Initialize: it does nothing and answers its
// failure value.
//
// Sections: Carbon event record | class | process-wide state | free callbacks | input values
#pragma once

#include <cstdint>
#include <string>

#include "KubNPAPI.h"
#include "PluginWindow.h"
#include "QenPlyr.h"

// ---- Carbon event record (the legacy event model's 16-byte record) ----
struct EventPoint {
    int16_t v = 0;
    int16_t h = 0;
};
struct EventRecord {
    uint16_t what = 0;
    uint32_t message = 0; // key events: the Mac key code in bits 8 to 15
    uint32_t when = 0;
    EventPoint where;       // global mouse position
    uint16_t modifiers = 0; // shift 0x200, option 0x800, control 0x1000
};

// Event codes of the legacy model and the player's own tick (the same code in both models).
enum : uint16_t {
    kCarbonMouseDown = 1,
    kCarbonMouseUp = 2,
    kCarbonKeyDown = 3,
    kCarbonKeyUp = 4,
    kCarbonUpdate = 6,
    kTickEvent = 555,
};

// Height of the control strip along the bottom of the plug-in area.
constexpr int32_t kStripHeight = 36;

class CPlyrCtrl : public CQenPlyr
{
public:
    // isOpera / isChrome: the browser process is Opera or Chrome; kept in the player's browser words.
    CPlyrCtrl(long isOpera, long isChrome);
    ~CPlyrCtrl() override;

    // ---- Start-up on the first usable window ----
    // Keeps the record, makes the strip bitmap, the timer and the hot keys; true when the strip bitmap was made.
    bool InitCtrl(PluginWindow* windowRecord);
    // Reads the preferences, makes and initialises the renderer; the player is initialised when the renderer's init
    // succeeded (else it stays uninitialised and every later call does nothing). The bool is not used.
    void Initialize(PluginWindow* windowRecord, bool);

    // ---- Window, drawing bracket and control strip ----
    // Brings the record up to date from the browser's window; false when nothing changed or the window is unusable.
    bool UpdateWindow(PluginWindow* record, const NPWindow* window);
    // Strip bitmap, drawing rectangle, renderer size, frame buffers, background coordinates and control-panel size
    // follow the record.
    void UpdateSizeDependentResource(PluginWindow* record);
    // True when the player may draw now; false before initialisation or when nothing of it is visible.
    bool startDraw();
    void endDraw() {}
    void setRedraw() { redrawPending = 1; } // the next tick draws
    void doDraw();                          // strip and a full frame, now
    void setupScreen();                     // paints the strip bitmap
    // Strip hit test (x, y: plug-in pixels from the top-left, y down); kind 0 drag-mode button, 1 speed, 2 home,
    // -1 none. True when the point lies in the strip's band.
    bool isOnButton(int x, int y, int* kind);
    void doUIDraw();                  // paints the strip and shows it
    bool doUIMouseDown(int x, int y); // true when the strip took the press

    // ---- Platform operations of the player ----
    void SetCursorImage(int index) override; // 0 sound, 1 link, 2 movie, 3 arrow
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void ForceFeedBack() override;
    void EnableControl(int enable) override { inputEnabled = enable; }
    void Configure() override;
    int Alert(int id) override;
    int Alert(const char* title, const char* text) override;
    int Confirm(int id) override;                                // 1 OK, 0 Cancel
    int Confirm(const char* title, const char* text) override;   // 1 OK, 0 Cancel
    void* ShowTip(tagRECT rect, std::string text) override;      // the tip handle, null when none is shown
    void HideTip(void* tip) override;                            // null does nothing
    std::string CameraGetTip(int part) override;                 // localized string 141 + part
    std::string ControllerGetTip(int part) override;             // localized string 143 + part
    void FullScreenMode(int on, int width, int height) override; // enter or leave; a failure changes nothing

    // ---- Events and the tick ----
    // 1 handled, 0 not handled (the module hands it back to the browser). 1 for everything before initialisation,
    // 0 for a null event.
    int16_t HandleCarbonEvent(EventRecord* event);
    int16_t HandleCocoaEvent(NPCocoaEvent* event);
    // Press and release; the event is an EventRecord or an NPCocoaEvent by the instance's event model. doMouseUp
    // does not read it (the tick passes null).
    void doMouseDown(void* event);
    void doMouseUp(void* event);
    void doLoop();     // the tick body after the game pad: a lost release, OnTimer, dragging
    void doJoyStick(); // polls the game pad
    // Windows virtual-key code (-1 for none) and key flag bits of a key event of either model.
    void mapMacKeyToWinKey(void* event, int* key, int* flags);

    // ---- Fields ----
    void* hotKeyRefs[7] = {};      // slot i for hot-key identifier i + 1
    void* hotKeyHandler = nullptr; // the application-wide hot-key handler
    void* tickTimer = nullptr;     // the repeating 33 ms timer
    void* stripBitmap = nullptr;   // areaWidth x 36 RGBA
    int32_t areaHeight = 0;        // plug-in area, pixels
    int32_t areaWidth = 0;
    float stripClip[4] = {};         // legacy model: visible part of the area, port coordinates (bottom-up)
    int32_t cursorIndex = 3;         // the cursor shown
    int32_t navButton = 3;           // selected drag-mode button: 0 bank, 1 pitch, 2 move, 3 plain
    int32_t speedState = 1;          // 0..2
    int32_t pressedStripButton = -1; // 201..207 drag modes, 208..210 speed, 211 home, -1 none
    int32_t mouseTracking = 0;       // a press reached the player and its release is not delivered yet
    int32_t mouseFlags = 0;          // button and modifier bits of the tracked press
    int32_t redrawPending = 0;       // the next tick draws instead of ticking
    int32_t inputEnabled = 1;        // mouse and key events are handled

    // What entering full screen saved, to be put back on leaving. Per instance, so two players never restore
    // each other's state.
    struct FullScreenSaved {
        int32_t screenWidth = 0, screenHeight = 0;                     // display size when full screen was entered
        void* oldDrawable = nullptr;                                   // the context's view before
        int32_t oldModeWidth = 0, oldModeHeight = 0, oldModeDepth = 0; // the display mode before
        int32_t oldView[4] = {};                                       // the viewport before
    } fullScreenSaved;

private:
    bool layerModel() const; // the instance draws to the layer and gets Cocoa events
    PluginWindow* record() const { return host.window; }
    // The drawing rectangle of the record: the element, less the control strip along its bottom when it shows.
    void layOutDrawing(PluginWindow& rec) const;
    void makeStripBitmap();
    void allocateFrameBuffers(int32_t width, int32_t height);
    void freeFrameBuffers();
    void readPreferences(int32_t& gamma, int32_t& hal, int32_t& turbo, int32_t& selection);
    void writePreferences();
    void tickBody();
    void finishFullScreen(int on, int32_t bufferWidth, int32_t bufferHeight, int32_t sw, int32_t sh);
    void pressButtons(int buttons, int modifiers, int position, int clickCount, bool legacy);
};

// ---- Process-wide state shared by every platform player of the module ----
extern int32_t g_RefCount;      // live players
extern void* g_ButtonPicts[12]; // the strip's button pictures "btn0".."btn11"
extern void* g_Cursors[3];      // "sound", "link", "movie"

// ---- Callbacks the system calls with the player as user data ----
// The 33 ms timer: the tick (the synthetic event 555 through the event dispatch, or in full screen the tick body
// directly). Nothing for a null player or one without a window.
void TimerCallback(void* player);
// Events of the full-screen window, as Cocoa event records; answers HandleCocoaEvent's result.
int fullScreenCallback(void* player, NPCocoaEvent* event);
// An application-wide hot key: a "KUBP" identifier goes to the player's OnHotKey. 0 handled, -9874 not handled.
int32_t HotKeyEventHandler(void* callRef, void* event, void* player);

// ---- The game pad (the device layer of the game pad) ----
// One device serves every player of the process: the first joystick or game pad found, chosen once.
struct recDevice;
struct recElement;
// A reading of the device; every field cleared before each reading.
struct JOYSTATE {
    int32_t x = 0, y = 0, z = 0; // -range..range
    int32_t rx = 0, ry = 0;      // not filled
    int32_t rz = 0;
    int32_t pov[4] = {}; // pov[0]: hundredths of a degree clockwise from up, -1 centred; the rest not filled
    uint8_t buttons[128] = {}; // the first twelve: low byte of buttons 1 to 12
};
// Chooses the device once per process (axes scaled to -range..range; force feedback set up when the flag is
// non-zero); 1 when a device is chosen (also when it was already), 0 when there is none.
int joystickInit(int range, int forceFeedback);
// Fills the 18-entry element table: 0 X, 1 Y, 2 Z, 3 Rz (user range -range..range), 4 hat (1..8), 5..16 buttons.
void joystickCapabilities(recDevice* device, recElement** table, int range);
int joystickScaleValue(recDevice* device, recElement* element); // 0 for an element that is not valid
void getJoyState(JOYSTATE& state);                              // nothing without a device
int JoystickCallback(); // the highest-numbered pressed button 0 to 11, or -1
void ffbInit();         // the constant-force effect of the chosen device
int joystickShutdown(); // releases everything; always 1
void forceFeedBack();   // one jolt of the constant-force effect

// ---- Dialogs ----
void RemoveConfigWindow(void* window); // closes the settings dialog

// ---- Input values ----
// The modifier keys held now as key flag bits (1 shift, 2 control, 4 option); non-zero cocoa reads the Cocoa
// flags, 0 the legacy model's.
int MyGetKeyModifierState(long cocoa);
// The Windows virtual-key code of a Mac key code; -1 for an unmapped code or one above 126.
int MacKeyToWinKey(int macKeyCode);
