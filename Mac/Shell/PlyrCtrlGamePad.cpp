// The game pad: the one device of the process, its element table and force-feedback effect, the readings, and the
// per-tick poll that turns sticks, hat and buttons into the player's navigation inputs and commands (built-in mode)
// or into page events (script-defined mode).
//
// Sections: process-wide state | device choice and elements | readings | force feedback | shutdown | the poll
#include "PlyrCtrl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GamePad.h"

namespace
{

// ---- Process-wide state -------------------------------------------------------------------------------------------

constexpr int kTableSize = 18;
constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2, kAxisRz = 3, kHat = 4, kFirstButton = 5;
constexpr int kCommands = 12;
constexpr int32_t kLookRefresh = 101; // makes the next navigation step rebuild the view
constexpr int32_t kFullDeflection = 100;

recDevice* joystickDevice = nullptr;
recElement** joystickCapability = nullptr;
void* ffDevice = nullptr;
void* ffEffect = nullptr;

// The previous tick's command flags and hat, shared by every player: a new press is seen by whoever polls first.
uint8_t previousCommands[kCommands] = {};
int32_t previousHat = -1;

} // namespace

// ---- Device choice and elements -----------------------------------------------------------------------------------

void joystickCapabilities(recDevice* device, recElement** table, int range)
{
    for (recElement* e = HIDGetFirstDeviceElement(device); e; e = HIDGetNextDeviceElement(e)) {
        int slot = -1;
        if (e->usagePage == kHidPageGenericDesktop) {
            switch (e->usage) {
            case kHidUsageX: slot = kAxisX; break;
            case kHidUsageY: slot = kAxisY; break;
            case kHidUsageZ: slot = kAxisZ; break;
            case kHidUsageRz: slot = kAxisRz; break;
            case kHidUsageHatSwitch: slot = kHat; break;
            default: break;
            }
        } else if (e->usagePage == kHidPageButton && e->usage >= 1 && e->usage <= 12) {
            slot = kFirstButton + int(e->usage) - 1;
        }
        if (slot < 0) continue;
        if (slot == kHat) {
            e->userMin = 1;
            e->userMax = 8;
        } else if (slot < kHat) {
            e->userMin = -range;
            e->userMax = range;
        }
        table[slot] = e;
    }
}

int joystickInit(int range, int forceFeedback)
{
    if (joystickDevice) return 1;
    if (!HIDBuildDeviceList(kHidPageGenericDesktop, 0) || !HIDHaveDeviceList()) return 0;
    recDevice* device = HIDGetFirstDevice();
    const uint32_t count = HIDCountDevices();
    for (uint32_t step = 0; device && step < count; ++step, device = HIDGetNextDevice(device)) {
        if (device->usage != kHidUsageJoystick && device->usage != kHidUsageGamePad) continue;
        if (HIDIsValidDevice(device)) joystickDevice = device;
        break;
    }
    if (!joystickDevice) {
        HIDReleaseDeviceList();
        return 0;
    }
    joystickCapability = new recElement*[kTableSize]();
    joystickCapabilities(joystickDevice, joystickCapability, range);
    if (forceFeedback) ffbInit();
    return 1;
}

// ---- Readings -----------------------------------------------------------------------------------------------------

int joystickScaleValue(recDevice* device, recElement* element)
{
    if (!HIDIsValidElement(device, element)) return 0;
    const int32_t v = HIDGetElementValue(device, element);
    if (element->max == element->min) return v;
    // The differences are taken in 64 bits: over a range as wide as int32 itself they overflow 32.
    const float scaled = float(int64_t(element->userMax) - element->userMin) * float(int64_t(v) - element->min) /
                             float(int64_t(element->max) - element->min) +
                         float(element->userMin);
    // A value outside the logical range scales beyond the user range; it is held where an int can carry it.
    if (!(scaled > -2147483648.0f)) return INT32_MIN;
    if (!(scaled < 2147483648.0f)) return INT32_MAX;
    return int(scaled);
}

void getJoyState(JOYSTATE& state)
{
    state = JOYSTATE();
    if (!joystickDevice) return;
    recElement* const* table = joystickCapability;
    for (int b = 0; b < kCommands; ++b) {
        recElement* e = table[kFirstButton + b];
        if (HIDIsValidElement(joystickDevice, e))
            state.buttons[b] = uint8_t(HIDGetElementValue(joystickDevice, e) & 0xFF);
    }
    state.x = joystickScaleValue(joystickDevice, table[kAxisX]);
    state.y = joystickScaleValue(joystickDevice, table[kAxisY]);
    state.z = joystickScaleValue(joystickDevice, table[kAxisZ]);
    state.rz = joystickScaleValue(joystickDevice, table[kAxisRz]);
    const int hat = joystickScaleValue(joystickDevice, table[kHat]);
    state.pov[0] = hat >= 1 && hat <= 8 ? (hat - 1) * 4500 : -1;
}

int JoystickCallback()
{
    JOYSTATE state;
    getJoyState(state);
    for (int b = kCommands - 1; b >= 0; --b)
        if (state.buttons[b]) return b;
    return -1;
}

// ---- Force feedback -----------------------------------------------------------------------------------------------

void ffbInit()
{
    const uint32_t service = FFServiceForLocation(joystickDevice ? joystickDevice->locationID : 0);
    if (service) {
        ffDevice = FFCreateDevice(service);
        if (ffDevice) {
            ConstantForceEffect effect;
            effect.duration = 500000;
            effect.samplePeriod = 0;
            effect.gain = 10000;
            effect.triggerButton = -1;
            effect.triggerRepeatInterval = 0;
            effect.axes = {0, 4};
            effect.direction = {1, 1};
            effect.envelope = false;
            effect.magnitude = 2048;
            effect.startDelay = 0;
            ffEffect = FFCreateEffect(ffDevice, effect);
        }
        if (!ffEffect) {
            FFReleaseDevice(ffDevice);
            ffDevice = nullptr;
        }
    }
    FFReleaseService(service);
}

void forceFeedBack()
{
    if (ffDevice && ffEffect) FFStartEffect(ffEffect, 1);
}

void CPlyrCtrl::ForceFeedBack()
{
    forceFeedBack();
}

// ---- Shutdown -----------------------------------------------------------------------------------------------------

int joystickShutdown()
{
    if (joystickDevice) {
        delete[] joystickCapability;
        HIDReleaseDeviceList();
        FFReleaseEffect(ffEffect);
        FFReleaseDevice(ffDevice);
        joystickCapability = nullptr;
        joystickDevice = nullptr;
        ffEffect = nullptr;
        ffDevice = nullptr;
    }
    // A device chosen later starts from released buttons and a centred hat.
    std::memset(previousCommands, 0, sizeof previousCommands);
    previousHat = -1;
    return 1;
}

// ---- The poll -----------------------------------------------------------------------------------------------------

namespace
{

// The sticks act as switches: only full deflection counts.
int32_t Switch(int32_t value)
{
    return std::abs(value) == kFullDeflection ? value : 0;
}

// The hat's number for the page: 0 up, 1 right, 2 down, 3 left; -1 for centred and the diagonals.
int HatNumber(int32_t pov)
{
    switch (pov) {
    case 0: return 0;
    case 9000: return 1;
    case 18000: return 2;
    case 27000: return 3;
    default: return -1;
    }
}

// Both look angles from a pair of values; nothing held clears them and refreshes the view once.
void Look(GamePadState& pad, int32_t pitch, int32_t yaw, bool held)
{
    if (!held) {
        if (pad.padLookX != 0 || pad.padLookY != 0) pad.lastPadCrouch = kLookRefresh;
        pad.padLookX = 0;
        pad.padLookY = 0;
        return;
    }
    pad.padLookX = pitch;
    pad.padLookY = yaw;
    pad.lastPadCrouch = kLookRefresh;
}

struct Reading {
    int32_t x, y, z, rz, hat;
    uint8_t commands[kCommands];
    bool NewPress(int k) const { return commands[k] && !previousCommands[k]; }
};

void ScriptDefined(CQenPlyr& p, const Reading& r)
{
    GamePadState& pad = p.pad;
    pad.padTurn = r.x;
    pad.padForward = r.y;
    Look(pad, (r.rz * -45) / 100, (r.z * -45) / 100, r.z != 0 || r.rz != 0);
    if (previousHat == -1 && HatNumber(r.hat) >= 0)
        p.Fire_OnGamepadPOV(HatNumber(r.hat));
    else if (r.hat == -1 && HatNumber(previousHat) >= 0)
        p.Fire_OnGamepadPOVUp(HatNumber(previousHat));
    for (int k = 0; k < kCommands; ++k)
        if (r.NewPress(k)) {
            p.Fire_OnGamepadButton(k);
            break;
        }
    for (int k = 0; k < kCommands; ++k)
        if (!r.commands[k] && previousCommands[k]) {
            p.Fire_OnGamepadButtonUp(k);
            break;
        }
}

void LeftStickMoves(GamePadState& pad, const Reading& r)
{
    pad.padStrafe = 0;
    pad.padCrouch = 0;
    if (std::abs(r.x) > std::abs(r.y))
        pad.padStrafe = r.x;
    else
        pad.padCrouch = r.y;
    switch (r.hat) {
    case 0: Look(pad, -45, 0, true); break;
    case 9000: Look(pad, 0, -45, true); break;
    case 18000: Look(pad, 45, 0, true); break;
    case 27000: Look(pad, 0, 45, true); break;
    default: Look(pad, 0, 0, false); break; // centred, or a diagonal: no look angle
    }
}

void LeftStickLooks(GamePadState& pad, const Reading& r)
{
    Look(pad, (r.y * 45) / 100, (r.x * -45) / 100, r.x != 0 || r.y != 0);
    pad.padStrafe = 0;
    pad.padCrouch = 0;
    switch (r.hat) {
    case 0: pad.padCrouch = -100; break;
    case 9000: pad.padStrafe = 100; break;
    case 18000: pad.padCrouch = 100; break;
    case 27000: pad.padStrafe = -100; break;
    default: break;
    }
}

void BuiltIn(CQenPlyr& p, const Reading& r)
{
    GamePadState& pad = p.pad;
    if (pad.swapLStickButton == 0)
        LeftStickMoves(pad, r);
    else
        LeftStickLooks(pad, r);

    pad.padTurn = r.z;
    pad.padForward = r.rz;
    if (r.commands[1]) pad.padForward = -100;
    if (r.commands[2]) pad.padForward = 100;
    if (r.commands[0]) pad.padTurn = -100;
    if (r.commands[3]) pad.padTurn = 100;

    for (int k = 4; k <= 7; ++k)
        if (r.NewPress(k)) {
            p.OnJoyClicked(0, 0, k);
            break;
        }

    // padHeight counts the eye levels; padRise steps between them.
    pad.padRise = 0;
    if (r.NewPress(8) && pad.padHeight < 2) {
        ++pad.padHeight;
        pad.padRise = 1;
    }
    if (r.NewPress(9) && pad.padHeight > 0) {
        --pad.padHeight;
        pad.padRise = -1;
    }
    if (r.NewPress(10)) p.OnHotKey(0, 5, 0);
    if (r.NewPress(11)) p.OnHotKey(0, 6, 0);
}

} // namespace

void CPlyrCtrl::doJoyStick()
{
    if (!pad.gamepad || nav.walkthroughmode > 3) return;
    JOYSTATE state;
    getJoyState(state);
    Reading r{};
    r.x = Switch(state.x);
    r.y = Switch(state.y);
    r.z = Switch(state.z);
    r.rz = Switch(state.rz);
    r.hat = state.pov[0];
    for (int k = 0; k < kCommands; ++k) {
        const int32_t button = pad.gamepadButtons[k];
        r.commands[k] = button >= 0 && button < kCommands && state.buttons[button] ? 1 : 0;
    }

    if (pad.gamepadmode != 0)
        ScriptDefined(*this, r);
    else
        BuiltIn(*this, r);

    std::memcpy(previousCommands, r.commands, sizeof previousCommands);
    previousHat = r.hat;
}
