// The platform player's life: construction with the process-wide pictures and cursors, the start-up on the first
// window (strip bitmap, timer, hot keys; preferences and the renderer), and tear-down, which writes the preferences
// back while the renderer still lives.
//
// Sections: process-wide state | construction | InitCtrl | preferences | Initialize | frame buffers | destruction
#include "PlyrCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>

#include "Bundle.h"
#include "Clock.h"
#include "CocoaBridge.h"
#include "Cursor.h"
#include "PlayerClock.h"
#include "Preferences.h"
#include "ThreeDLibGL.h"
#include "TextureUploadGL.h"

// ---- Process-wide state -------------------------------------------------------------------------------------------

int32_t g_RefCount = 0;
void* g_ButtonPicts[12] = {};
void* g_Cursors[3] = {};

namespace
{

// The player's milliseconds follow the run loop's clock, so a virtual clock drives both the timer and the player.
class RunLoopTime : public IClock
{
public:
    uint64_t Microseconds() override { return CurrentRunLoopClock().Now(); }
};

RunLoopTime g_runLoopTime;

constexpr uint32_t kHotKeySignature = 0x4B554250; // "KUBP"

struct HotKeyBinding {
    int slot; // identifier - 1
    uint32_t keyCode;
    uint32_t modifiers;
};
// Control-G, Option-G, Control-Option-Shift-J, Control-Option-Shift-S.
constexpr HotKeyBinding kHotKeys[] = {{0, 5, 0x1000}, {1, 5, 0x800}, {2, 38, 0x1A00}, {6, 1, 0x1A00}};

const char* const kCursorNames[3] = {"sound", "link", "movie"};
const float kCursorHotX[3] = {0, 7, 0};

// The resources of the module this code is linked into.
std::string Resources()
{
    static const char anchor = 0;
    return BundleResourcesFolder(&anchor);
}

void* LoadImage(const std::string& resources, const char* name, const char* subfolder)
{
    const std::string path = BundleResourcePath(resources, name, "png", subfolder);
    return path.empty() ? nullptr : CocCreateImageWithURL(path.c_str());
}

void LoadProcessResources()
{
    const std::string resources = Resources();
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "btn%d", i);
        g_ButtonPicts[i] = LoadImage(resources, name, "PICT");
    }
    for (int i = 0; i < 3; ++i) {
        void* image = LoadImage(resources, kCursorNames[i], "curs");
        g_Cursors[i] = image ? CocCreateCursorWithImage(image, kCursorHotX[i], 0) : nullptr;
        CocRelease(image);
    }
    // The game pad's event banner shows the pictures of the same three actions (sound, link, movie).
    for (int i = 0; i < 3; ++i)
        g_EventImages[i] = LoadImage(resources, kCursorNames[i], "curs");
}

void ReleaseProcessResources()
{
    for (void*& picture : g_ButtonPicts) {
        CocRelease(picture);
        picture = nullptr;
    }
    for (void*& cursor : g_Cursors) {
        CocRelease(cursor);
        cursor = nullptr;
    }
    for (void*& icon : g_EventImages) {
        CocRelease(icon);
        icon = nullptr;
    }
}

// A float to int32 truncated towards zero; values out of range or not numbers give the nearest bound or 0.
int32_t TruncatedInt(double value)
{
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Seconds since 1970 at which the system started.
uint32_t BootTime()
{
    timespec up{};
    clock_gettime(CLOCK_BOOTTIME, &up);
    return static_cast<uint32_t>(std::time(nullptr)) - static_cast<uint32_t>(up.tv_sec);
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------------------------

CPlyrCtrl::CPlyrCtrl(long opera, long chrome)
{
    input.hotKeyIncGamma = 1;
    input.hotKeyDecGamma = 2;
    input.hotKeyConfigure = 3;
    input.hotKeyHome = 4;
    input.hotKeyLayout = 5;
    input.hotKeyPlay = 6;
    input.hotKeyStereo = 7;
    host.isOpera = opera ? 1 : 0;
    host.isChrome = chrome ? 1 : 0;
    SetClock(&g_runLoopTime);
    if (++g_RefCount == 1) LoadProcessResources();
}

// ---- InitCtrl -----------------------------------------------------------------------------------------------------

void CPlyrCtrl::makeStripBitmap()
{
    CocRelease(stripBitmap);
    stripBitmap = CocCreateBitmapWithBitmapDataPlanes(nullptr, areaWidth, kStripHeight);
    if (!stripBitmap) return;
    CocBeginDrawToBitmap(stripBitmap);
    CocSetAntialias(0);
    CocSetColor(0.5f, 0.5f, 0.5f, 1.0f);
    CocFillRect(0, 0, float(areaWidth), float(kStripHeight));
    CocEndDrawToBitmap();
}

bool CPlyrCtrl::InitCtrl(PluginWindow* windowRecord)
{
    if (!windowRecord) return false;
    host.window = windowRecord;
    areaWidth = static_cast<int32_t>(std::min<uint32_t>(windowRecord->width, INT32_MAX));
    areaHeight = static_cast<int32_t>(std::min<uint32_t>(windowRecord->height, INT32_MAX));
    makeStripBitmap();

    // A second call must not leave a timer or hot keys behind that nothing would stop.
    CocDeleteTimer(tickTimer);
    CocCreateTimer(&tickTimer, TimerCallback, this);
    for (const HotKeyBinding& key : kHotKeys)
        if (!hotKeyRefs[key.slot])
            hotKeyRefs[key.slot] = reinterpret_cast<void*>(
                uintptr_t(RegisterHotKey(key.keyCode, key.modifiers, kHotKeySignature, uint32_t(key.slot + 1))));
    if (!hotKeyHandler)
        hotKeyHandler = reinterpret_cast<void*>(uintptr_t(InstallHotKeyHandler(HotKeyEventHandler, this)));
    return stripBitmap != nullptr;
}

// ---- Preferences --------------------------------------------------------------------------------------------------

namespace
{

void ReadInt(Preferences& prefs, const char* key, int32_t& value)
{
    prefs.GetInt(key, value);
}

void ReadFloat(Preferences& prefs, const char* key, float& value)
{
    prefs.GetFloat(key, value);
}

} // namespace

void CPlyrCtrl::readPreferences(int32_t& gamma, int32_t& hal, int32_t& turbo, int32_t& selection)
{
    Preferences prefs(BundleIdentifier());
    ReadInt(prefs, "KUBGamma", gamma);
    ReadInt(prefs, "KUBHAL", hal);
    ReadInt(prefs, "KUBTurbo", turbo);
    ReadInt(prefs, "KUBSelection", selection);
    prefs.Remove("KUBRay");
    ReadInt(prefs, "KUBUseRay", nav.useRay);
    ReadInt(prefs, "KUBMipmap", display.mipmap);

    int32_t osStart = 0;
    ReadInt(prefs, "KUBOSStart", osStart);
    const uint32_t boot = BootTime();
    if (static_cast<int32_t>(boot - static_cast<uint32_t>(osStart)) > 10)
        prefs.SetInt("KUBOSStart", static_cast<int32_t>(boot));

    for (int i = 0; i < 12; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "KUBButtons%d", i);
        ReadInt(prefs, key, pad.gamepadButtons[i]);
    }
    ReadInt(prefs, "KUBSwapLStickButton", pad.swapLStickButton);
    ReadInt(prefs, "KUBFFBEnable", pad.ffbEnable);
    ReadInt(prefs, "KUBQuadBuffer", display.quadBuffer);
    ReadFloat(prefs, "KUBSeparation", display.stereoseparation);
    ReadFloat(prefs, "KUBConvergence", display.stereoconvergence);
    prefs.Synchronize();
}

void CPlyrCtrl::writePreferences()
{
    Preferences prefs(BundleIdentifier());
    prefs.SetInt("KUBGamma", TruncatedInt(double(renderer->getGamma()) * 100.0));
    prefs.SetInt("KUBHAL", renderer->getHAL());
    prefs.SetInt("KUBTurbo", renderer->getTurbo());
    prefs.SetInt("KUBSelection", renderer->getSelection());
    prefs.SetInt("KUBUseRay", nav.useRay);
    prefs.SetInt("KUBMipmap", display.mipmap);
    for (int i = 0; i < 12; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "KUBButtons%d", i);
        prefs.SetInt(key, pad.gamepadButtons[i]);
    }
    prefs.SetInt("KUBSwapLStickButton", pad.swapLStickButton);
    prefs.SetInt("KUBFFBEnable", pad.ffbEnable);
    prefs.SetInt("KUBQuadBuffer", display.quadBuffer);
    prefs.SetFloat("KUBSeparation", display.stereoseparation);
    prefs.SetFloat("KUBConvergence", display.stereoconvergence);
    prefs.Synchronize();
}

// ---- Initialize ---------------------------------------------------------------------------------------------------

void CPlyrCtrl::Initialize(PluginWindow* windowRecord, bool)
{
    // Once only: a second renderer would replace the first one's context under the layer.
    if (!windowRecord || renderer) return;
    int32_t gamma = 100, hal = 1, turbo = 1, selection = 1;
    readPreferences(gamma, hal, turbo, selection);
    layOutDrawing(*windowRecord);

    ThreeDLibGL* gl = new (std::nothrow) ThreeDLibGL;
    renderer = gl;
    if (!renderer) return;
    renderer->setGamma(float(gamma) / 100.0f);
    renderer->setHAL(static_cast<uint32_t>(hal));
    renderer->setTurbo(static_cast<uint32_t>(turbo));
    renderer->setSelection(static_cast<uint32_t>(selection));
    renderer->setQuadBuffer(static_cast<uint32_t>(display.quadBuffer));
    if (renderer->init(windowRecord) == -1) return;
    // Making and clearing the multisampled buffers would delay the page's load; the first scene frame makes them.
    renderer->holdFramebuffers(1);

    int32_t vx = 0, vy = 0, vw = 0, vh = 0;
    renderer->getViewport(&vx, &vy, &vw, &vh);
    allocateFrameBuffers(vw, vh);
    host.initialized = 1;
    host.window = windowRecord;
    textures.maxTextureSize = std::max(renderer->getMaxTexSize(), 64);
    // The texture cache's names live in the renderer's context.
    textures.SetUpload(&gl->textureUpload);
    textures.resourceFolder = Resources();
    SetSplash();
    pad.gamepad = joystickInit(100, pad.ffbEnable);
    CopyToSlot(host.pendingAction, sizeof host.pendingAction, "OnInitialized");
    redrawPending = 1;
}

// ---- Frame buffers ------------------------------------------------------------------------------------------------

void CPlyrCtrl::freeFrameBuffers()
{
    ReleaseWorkBuffers();
}

// The frame's passes use the three buffers together: all of them or none.
void CPlyrCtrl::allocateFrameBuffers(int32_t width, int32_t height)
{
    ReleaseWorkBuffers();
    ReserveWorkBuffers(width, height);
}

// ---- Destruction --------------------------------------------------------------------------------------------------

CPlyrCtrl::~CPlyrCtrl()
{
    // Full screen holds the renderer's own drawable aside and the display switched: both go back first.
    if (host.fullScreen) FullScreenMode(0, 0, 0);
    if (host.tipHandle) {
        CocHideTip(host.tipHandle);
        host.tipHandle = nullptr;
    }
    if (host.configWindow) {
        RemoveConfigWindow(host.configWindow);
        host.configWindow = nullptr;
    }
    CocRelease(stripBitmap);
    stripBitmap = nullptr;
    CocDeleteTimer(tickTimer);
    tickTimer = nullptr;
    for (void*& ref : hotKeyRefs) {
        if (ref) UnregisterHotKey(uint32_t(reinterpret_cast<uintptr_t>(ref)));
        ref = nullptr;
    }
    if (hotKeyHandler) RemoveHotKeyHandler(uint32_t(reinterpret_cast<uintptr_t>(hotKeyHandler)));
    hotKeyHandler = nullptr;
    if (--g_RefCount == 0) ReleaseProcessResources();
    if (host.initialized && renderer) {
        writePreferences();
        if (g_RefCount == 0) joystickShutdown();
    }
}
