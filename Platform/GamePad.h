// Game devices and force feedback. The kit half lists the connected game devices with their input elements (usage
// page, usage, logical range, value) the way a HID device-list kit does; the force-feedback half makes a
// constant-force effect on a device found by its location and plays it. The back end is virtual devices that the
// host and tests connect and move; every effect made and every time one is played is recorded.
//
// Process-wide, on the caller's thread. Devices and elements handed out by the kit stay valid until the list is
// released, also when the device behind them is disconnected (its elements then read as not valid).
//
// Sections: the kit | force feedback | virtual devices (host and tests)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- The kit ----
constexpr uint32_t kHidPageGenericDesktop = 1;
constexpr uint32_t kHidPageButton = 9;
constexpr uint32_t kHidUsageJoystick = 4;
constexpr uint32_t kHidUsageGamePad = 5;
constexpr uint32_t kHidUsageX = 0x30, kHidUsageY = 0x31, kHidUsageZ = 0x32, kHidUsageRz = 0x35;
constexpr uint32_t kHidUsageHatSwitch = 0x39;

struct recDevice;

struct recElement {
    uint32_t usagePage = 0;
    uint32_t usage = 0;
    int32_t min = 0, max = 0;         // logical range
    int32_t userMin = 0, userMax = 0; // the range the caller scales to
    uint32_t device = 0;              // the virtual device's id
    int32_t index = 0;                // place among the device's elements
};

struct recDevice {
    uint32_t usagePage = 0;
    uint32_t usage = 0; // primary usage
    uint32_t locationID = 0;
    uint32_t id = 0; // the virtual device's id
    std::vector<recElement> elements;
};

// Builds the list of connected devices on a usage page (usage 0: any); false when none is connected. A new build
// replaces the previous list.
bool HIDBuildDeviceList(uint32_t usagePage, uint32_t usage);
bool HIDHaveDeviceList();
void HIDReleaseDeviceList();
uint32_t HIDCountDevices();
recDevice* HIDGetFirstDevice();                       // null when the list is empty
recDevice* HIDGetNextDevice(const recDevice* device); // null after the last
bool HIDIsValidDevice(const recDevice* device);       // still connected
// Input elements of a device, in the device's order.
recElement* HIDGetFirstDeviceElement(recDevice* device);
recElement* HIDGetNextDeviceElement(recElement* element);
bool HIDIsValidElement(const recDevice* device, const recElement* element);
int32_t HIDGetElementValue(const recDevice* device, const recElement* element); // raw; 0 when not valid

// ---- Force feedback ----
struct ConstantForceEffect {
    uint32_t duration = 0;     // microseconds
    uint32_t samplePeriod = 0; // 0: the device's own
    uint32_t gain = 0;         // 0..10000
    int32_t triggerButton = -1;
    uint32_t triggerRepeatInterval = 0;
    std::vector<uint32_t> axes;     // object offsets
    std::vector<int32_t> direction; // Cartesian
    bool envelope = false;
    int32_t magnitude = 0;
    uint32_t startDelay = 0;
};

// The service of the connected device at a location; 0 when there is none. Released with FFReleaseService.
uint32_t FFServiceForLocation(uint32_t locationID);
void FFReleaseService(uint32_t service);
// A force-feedback device on a service; null when the device has none.
void* FFCreateDevice(uint32_t service);
void FFReleaseDevice(void* device);
// A constant-force effect on a device; null for a null device.
void* FFCreateEffect(void* device, const ConstantForceEffect& effect);
void FFReleaseEffect(void* effect);
void FFStartEffect(void* effect, uint32_t iterations); // null does nothing

struct EffectRecord {
    uint32_t locationID = 0;
    ConstantForceEffect effect;
    uint32_t plays = 0; // iterations started
    bool released = false;
};
const std::vector<EffectRecord>& EffectsMade(); // oldest first

// ---- Virtual devices (host and tests) ----
struct VirtualElement {
    uint32_t usagePage = 0;
    uint32_t usage = 0;
    int32_t min = 0, max = 0;
    int32_t value = 0;
};
struct VirtualDeviceLayout {
    uint32_t usagePage = kHidPageGenericDesktop;
    uint32_t usage = kHidUsageGamePad;
    uint32_t locationID = 0;
    bool forceFeedback = false;
    std::vector<VirtualElement> elements;
};
// A game pad as most are: X, Y, Z and Rz axes over 0..255 resting at 128, a hat switch 1..8 at rest 0 (centred)
// and twelve buttons 0..1.
VirtualDeviceLayout StandardGamePad(uint32_t locationID = 0x14100000, bool forceFeedback = false);
uint32_t ConnectVirtualDevice(const VirtualDeviceLayout& layout); // answers its id (never 0)
void DisconnectVirtualDevice(uint32_t id);                    // 0 and unknown ids are ignored
// Sets the first element of that usage on the device; false when it has none. The value is held to its range.
bool SetVirtualElement(uint32_t id, uint32_t usagePage, uint32_t usage, int32_t value);
// An axis by a position from -100 (minimum) to 100 (maximum), the way a stick is pushed.
bool SetVirtualAxis(uint32_t id, uint32_t usage, int32_t position);
uint32_t LastVirtualDevice(); // the device connected last and still connected; 0 when none
// Disconnects every device, releases the kit's list and forgets the effects.
void ResetVirtualDevices();
