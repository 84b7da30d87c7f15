// The game devices' virtual back end: devices the host and tests connect, a kit list built from them, and effects
// recorded instead of felt.
#include "GamePad.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace
{

// Its layout holds the live element values that reads through the kit look up by id.
struct VirtualDevice {
    uint32_t id = 0;
    VirtualDeviceLayout layout;
};

// Only the location is kept, copied at creation, so effects made on it still report it after the
// device is disconnected.
struct FFDevice {
    uint32_t locationID = 0;
};

// Records are removed only by a reset, so this index stays valid while the effect lives.
struct Effect {
    size_t record = 0; // index into the records
};

// The kit list is a copy of the connected layouts taken at build time; element values are still
// read from connected, by id.
struct GamePadState {
    std::vector<VirtualDevice> connected;
    uint32_t nextId = 1;
    bool haveList = false;
    std::deque<recDevice> list; // a deque: devices keep their addresses
    std::vector<EffectRecord> effects;
    std::vector<std::unique_ptr<FFDevice>> ffDevices;
    std::vector<std::unique_ptr<Effect>> ffEffects;
};

GamePadState g_pads;

// A linear search by id; the pointer it answers is valid only until a device is connected or
// disconnected.
const VirtualDevice* Connected(uint32_t id)
{
    for (const VirtualDevice& d : g_pads.connected)
        if (d.id == id) return &d;
    return nullptr;
}

VirtualDevice* ConnectedForChange(uint32_t id)
{
    return const_cast<VirtualDevice*>(Connected(id));
}

// Removes and destroys the owned object at that address; a null or unknown address removes
// nothing.
template <typename T>
void Drop(std::vector<std::unique_ptr<T>>& owned, void* object)
{
    owned.erase(std::remove_if(owned.begin(), owned.end(), [object](const auto& o) { return o.get() == object; }),
                owned.end());
}

} // namespace

// ---- The kit ------------------------------------------------------------------------------------------------------

bool HIDBuildDeviceList(uint32_t usagePage, uint32_t usage)
{
    // Releasing first makes every recDevice and recElement pointer from the earlier list invalid,
    // even when this build finds nothing.
    HIDReleaseDeviceList();
    for (const VirtualDevice& d : g_pads.connected) {
        // The usage page must match exactly; usage 0 matches any primary usage.
        if (d.layout.usagePage != usagePage || (usage != 0 && d.layout.usage != usage)) continue;
        recDevice device;
        device.usagePage = d.layout.usagePage;
        device.usage = d.layout.usage;
        device.locationID = d.layout.locationID;
        device.id = d.id;
        for (size_t k = 0; k < d.layout.elements.size(); ++k) {
            const VirtualElement& v = d.layout.elements[k];
            recElement e;
            e.usagePage = v.usagePage;
            e.usage = v.usage;
            e.min = v.min;
            e.max = v.max;
            e.userMin = v.min;
            e.userMax = v.max;
            e.device = d.id;
            // The index ties the element back to its place in the layout, which validity checks
            // and value reads rely on.
            e.index = int32_t(k);
            device.elements.push_back(e);
        }
        g_pads.list.push_back(std::move(device));
    }
    g_pads.haveList = !g_pads.list.empty();
    return g_pads.haveList;
}

bool HIDHaveDeviceList()
{
    return g_pads.haveList;
}

void HIDReleaseDeviceList()
{
    g_pads.list.clear();
    g_pads.haveList = false;
}

uint32_t HIDCountDevices()
{
    return uint32_t(g_pads.list.size());
}

recDevice* HIDGetFirstDevice()
{
    return g_pads.list.empty() ? nullptr : &g_pads.list.front();
}

recDevice* HIDGetNextDevice(const recDevice* device)
{
    // Finds the device by address; an address not in the list, or that of the last device, gives
    // null.
    for (size_t k = 0; k + 1 < g_pads.list.size(); ++k)
        if (&g_pads.list[k] == device) return &g_pads.list[k + 1];
    return nullptr;
}

bool HIDIsValidDevice(const recDevice* device)
{
    return device && Connected(device->id);
}

recElement* HIDGetFirstDeviceElement(recDevice* device)
{
    return device && !device->elements.empty() ? &device->elements.front() : nullptr;
}

recElement* HIDGetNextDeviceElement(recElement* element)
{
    if (!element) return nullptr;
    for (recDevice& device : g_pads.list) {
        // An element is followed only when its address really is at its index in the device with
        // its id. For example, index 2 of a device with five elements gives element 3, and index 4
        // gives null because 5 is not below 5.
        const size_t next = size_t(element->index) + 1;
        if (device.id == element->device && next < device.elements.size() &&
            &device.elements[next - 1] == element)
            return &device.elements[next];
    }
    return nullptr;
}

bool HIDIsValidElement(const recDevice* device, const recElement* element)
{
    if (!device || !element || element->device != device->id) return false;
    const VirtualDevice* d = Connected(device->id);
    // A layout's element count never changes after connection, so this fails only when the device
    // is gone.
    return d && size_t(element->index) < d->layout.elements.size();
}

int32_t HIDGetElementValue(const recDevice* device, const recElement* element)
{
    if (!HIDIsValidElement(device, element)) return 0;
    // The value comes from the connected layout, so moves made after the list was built show here.
    return Connected(device->id)->layout.elements[size_t(element->index)].value;
}

// ---- Force feedback -----------------------------------------------------------------------------------------------

uint32_t FFServiceForLocation(uint32_t locationID)
{
    // The service number is the device's id; with several devices at one location, the earliest
    // connected wins.
    for (const VirtualDevice& d : g_pads.connected)
        if (d.layout.locationID == locationID) return d.id;
    return 0;
}

void FFReleaseService(uint32_t) {}

void* FFCreateDevice(uint32_t service)
{
    const VirtualDevice* d = Connected(service);
    // A disconnected device, or one without force feedback, gives null.
    if (!d || !d->layout.forceFeedback) return nullptr;
    g_pads.ffDevices.push_back(std::make_unique<FFDevice>(FFDevice{d->layout.locationID}));
    return g_pads.ffDevices.back().get();
}

void FFReleaseDevice(void* device)
{
    Drop(g_pads.ffDevices, device);
}

void* FFCreateEffect(void* device, const ConstantForceEffect& effect)
{
    if (!device) return nullptr;
    EffectRecord record;
    record.locationID = static_cast<FFDevice*>(device)->locationID;
    record.effect = effect;
    g_pads.effects.push_back(record);
    g_pads.ffEffects.push_back(std::make_unique<Effect>(Effect{g_pads.effects.size() - 1}));
    return g_pads.ffEffects.back().get();
}

void FFReleaseEffect(void* effect)
{
    // The record stays in EffectsMade, marked released; an unknown pointer marks nothing.
    for (const auto& e : g_pads.ffEffects)
        if (e.get() == effect) g_pads.effects[e->record].released = true;
    Drop(g_pads.ffEffects, effect);
}

// Plays add up: starting with 2 and then 3 iterations records 5. Released or unknown effects are
// ignored.
void FFStartEffect(void* effect, uint32_t iterations)
{
    for (const auto& e : g_pads.ffEffects)
        if (e.get() == effect) g_pads.effects[e->record].plays += iterations;
}

const std::vector<EffectRecord>& EffectsMade()
{
    return g_pads.effects;
}

// ---- Virtual devices ----------------------------------------------------------------------------------------------

VirtualDeviceLayout StandardGamePad(uint32_t locationID, bool forceFeedback)
{
    VirtualDeviceLayout layout;
    layout.locationID = locationID;
    layout.forceFeedback = forceFeedback;
    for (uint32_t axis : {kHidUsageX, kHidUsageY, kHidUsageZ, kHidUsageRz})
        layout.elements.push_back({kHidPageGenericDesktop, axis, 0, 255, 128});
    layout.elements.push_back({kHidPageGenericDesktop, kHidUsageHatSwitch, 1, 8, 0});
    for (uint32_t button = 1; button <= 12; ++button)
        layout.elements.push_back({kHidPageButton, button, 0, 1, 0});
    return layout;
}

uint32_t ConnectVirtualDevice(const VirtualDeviceLayout& layout)
{
    // Ids wrap past the top while skipping 0, which callers read as none.
    const uint32_t id = g_pads.nextId++;
    if (g_pads.nextId == 0) g_pads.nextId = 1;
    g_pads.connected.push_back({id, layout});
    return id;
}

void DisconnectVirtualDevice(uint32_t id)
{
    // Kit list entries for the device stay, but from then on they read as not valid and their
    // values as 0.
    g_pads.connected.erase(std::remove_if(g_pads.connected.begin(), g_pads.connected.end(),
                                          [id](const VirtualDevice& d) { return d.id == id; }),
                           g_pads.connected.end());
}

bool SetVirtualElement(uint32_t id, uint32_t usagePage, uint32_t usage, int32_t value)
{
    VirtualDevice* d = ConnectedForChange(id);
    if (!d) return false;
    for (VirtualElement& e : d->layout.elements) {
        if (e.usagePage != usagePage || e.usage != usage) continue;
        // A centred hat sends a value outside its range, so a hat takes any value.
        const bool hat = usagePage == kHidPageGenericDesktop && usage == kHidUsageHatSwitch;
        // Taking the min and max of the bounds lets a reversed range clamp too: with min 10 and
        // max 0, 20 becomes 10.
        e.value = hat ? value : std::clamp(value, std::min(e.min, e.max), std::max(e.min, e.max));
        return true;
    }
    return false;
}

bool SetVirtualAxis(uint32_t id, uint32_t usage, int32_t position)
{
    const VirtualDevice* d = Connected(id);
    if (!d) return false;
    for (const VirtualElement& e : d->layout.elements) {
        if (e.usagePage != kHidPageGenericDesktop || e.usage != usage) continue;
        const int64_t p = std::clamp(position, -100, 100);
        // This maps -100..100 onto min..max, and the added 100 rounds halves up. Over 0..255,
        // position 0 gives 25600 / 200 = 128, -100 gives 0 and 100 gives 255.
        const int64_t raw = int64_t(e.min) + ((p + 100) * (int64_t(e.max) - e.min) + 100) / 200;
        // This goes back through SetVirtualElement, which finds the same first element of that
        // usage.
        return SetVirtualElement(id, kHidPageGenericDesktop, usage, int32_t(raw));
    }
    return false;
}

uint32_t LastVirtualDevice()
{
    // Erasing keeps the remaining devices in connection order, so the back is the latest still
    // connected.
    return g_pads.connected.empty() ? 0 : g_pads.connected.back().id;
}

void ResetVirtualDevices()
{
    HIDReleaseDeviceList();
    // Ids start again at 1, and the recorded effects and any force-feedback objects still out are
    // dropped.
    g_pads = GamePadState();
}
