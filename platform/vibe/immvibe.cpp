// The device's haptics library. Stands in for ImmVibe: one vibration device (index 0) that
// can be opened any number of times, device handles 1, 2, ... and effect handles 1, 2, ...
// counted from ImmVibeInitialize, the priority (1, 0..15) and master strength (3,
// 0..10000, default 10000) properties, and IVT effects played on the host's motor at the
// master strength. Every call is written to the device trace as
// "vibe FUNCTION ARG... [-> OUT...]": arguments in decimal, an IVT block as the bytes its
// header covers in lower-case hex (only its 8 header bytes when the header is bad, "null"
// for no block), and after "->" what the call hands back, when it succeeds. No call blocks.
#include "immvibe.h"

#include "device/device.h"
#include "vibe/ivt.h"

#include <map>
#include <string>

namespace plat {
namespace {

constexpr int strength_max = 10000;
constexpr int priority_max = 15;

struct device_state {
    int strength = strength_max;
    int priority = 0;
};

struct library_state {
    bool initialised = false;
    VibeInt32 next_device = 1;
    VibeInt32 next_effect = 1;
    std::map<VibeInt32, device_state> devices;
};

library_state &lib() {
    static library_state state;
    return state;
}

device_state *find_device(VibeInt32 handle) {
    auto it = lib().devices.find(handle);
    return it == lib().devices.end() ? nullptr : &it->second;
}

void trace_call(const std::string &call) {
    trace("vibe " + call);
}

} // namespace
} // namespace plat

using plat::lib;

VibeStatus ImmVibeInitialize(VibeUInt32 nVersion) {
    plat::trace_call("ImmVibeInitialize " + std::to_string(nVersion));
    if (lib().initialised) return VIBE_E_ALREADY_INITIALIZED;
    lib() = plat::library_state();
    lib().initialised = true;
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeTerminate(void) {
    plat::trace_call("ImmVibeTerminate");
    if (!lib().initialised) return VIBE_E_NOT_INITIALIZED;
    if (!lib().devices.empty()) plat::current_host().vibrate(0, 0);
    lib() = plat::library_state();
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeOpenDevice(VibeInt32 nDeviceIndex, VibeInt32 *phDeviceHandle) {
    std::string call = "ImmVibeOpenDevice " + std::to_string(nDeviceIndex);
    VibeStatus status = VIBE_S_SUCCESS;
    if (!lib().initialised)
        status = VIBE_E_NOT_INITIALIZED;
    else if (nDeviceIndex != 0 || !phDeviceHandle)
        status = VIBE_E_INVALID_ARGUMENT;
    if (status == VIBE_S_SUCCESS) {
        VibeInt32 handle = lib().next_device++;
        lib().devices[handle] = plat::device_state();
        *phDeviceHandle = handle;
        call += " -> " + std::to_string(handle);
    }
    plat::trace_call(call);
    return status;
}

VibeStatus ImmVibeCloseDevice(VibeInt32 hDeviceHandle) {
    plat::trace_call("ImmVibeCloseDevice " + std::to_string(hDeviceHandle));
    if (!lib().initialised) return VIBE_E_NOT_INITIALIZED;
    if (!plat::find_device(hDeviceHandle)) return VIBE_E_INVALID_ARGUMENT;
    lib().devices.erase(hDeviceHandle);
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeSetDevicePropertyInt32(VibeInt32 hDeviceHandle, VibeInt32 nDevPropType,
                                         VibeInt32 nDevPropValue) {
    plat::trace_call("ImmVibeSetDevicePropertyInt32 " + std::to_string(hDeviceHandle) + " " +
                     std::to_string(nDevPropType) + " " + std::to_string(nDevPropValue));
    if (!lib().initialised) return VIBE_E_NOT_INITIALIZED;
    plat::device_state *dev = plat::find_device(hDeviceHandle);
    if (!dev) return VIBE_E_INVALID_ARGUMENT;
    switch (nDevPropType) {
    case VIBE_DEVPROPTYPE_PRIORITY:
        if (nDevPropValue < 0 || nDevPropValue > plat::priority_max) return VIBE_E_INVALID_ARGUMENT;
        dev->priority = nDevPropValue;
        return VIBE_S_SUCCESS;
    case VIBE_DEVPROPTYPE_MASTERSTRENGTH:
        if (nDevPropValue < 0 || nDevPropValue > plat::strength_max) return VIBE_E_INVALID_ARGUMENT;
        dev->strength = nDevPropValue;
        return VIBE_S_SUCCESS;
    default:
        return VIBE_E_INVALID_ARGUMENT;
    }
}

VibeStatus ImmVibeStopAllPlayingEffects(VibeInt32 hDeviceHandle) {
    plat::trace_call("ImmVibeStopAllPlayingEffects " + std::to_string(hDeviceHandle));
    if (!lib().initialised) return VIBE_E_NOT_INITIALIZED;
    if (!plat::find_device(hDeviceHandle)) return VIBE_E_INVALID_ARGUMENT;
    plat::current_host().vibrate(0, 0);
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibePlayIVTEffect(VibeInt32 hDeviceHandle, const VibeUInt8 *pIVT,
                                VibeInt32 nEffectIndex, VibeInt32 *phEffectHandle) {
    plat::ivt_header header;
    bool header_ok = plat::ivt_read_header(pIVT, &header);
    std::string block = !pIVT       ? "null"
                        : header_ok ? plat::hex_bytes(pIVT, header.covered_size())
                                    : plat::hex_bytes(pIVT, 8);
    std::string call = "ImmVibePlayIVTEffect " + std::to_string(hDeviceHandle) + " " + block + " " +
                       std::to_string(nEffectIndex);

    VibeStatus status = VIBE_S_SUCCESS;
    plat::device_state *dev = nullptr;
    int effect_size = -1;
    if (!lib().initialised)
        status = VIBE_E_NOT_INITIALIZED;
    else if (!(dev = plat::find_device(hDeviceHandle)) || !header_ok || !phEffectHandle)
        status = VIBE_E_INVALID_ARGUMENT;
    else if ((effect_size = plat::ivt_effect_size(pIVT, header, nEffectIndex)) < 0)
        status = VIBE_E_INVALID_ARGUMENT;

    if (status == VIBE_S_SUCCESS) {
        VibeInt32 effect = lib().next_effect++;
        *phEffectHandle = effect;
        call += " -> " + std::to_string(effect);
    }
    plat::trace_call(call);
    if (status == VIBE_S_SUCCESS)
        plat::current_host().vibrate(dev->strength, plat::ivt_effect_duration_ms(effect_size));
    return status;
}
