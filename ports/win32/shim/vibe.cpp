// The phone's haptics library on a desktop without a vibration motor: every call succeeds
// and is recorded as a `vibe` line, as the replay host prints them. One device (handle 1)
// opens; effects are numbered from 1. The effect data is recorded by its first bytes only.
#include "shim.h"

#include <immvibe.h>

#include <cstdio>

namespace {

VibeInt32 next_effect = 1;

void record(const std::string &call) {
    shim::emit("vibe " + call);
}

} // namespace

VibeStatus ImmVibeInitialize(VibeUInt32 nVersion) {
    record("ImmVibeInitialize " + std::to_string(nVersion));
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeTerminate(void) {
    record("ImmVibeTerminate");
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeOpenDevice(VibeInt32 nDeviceIndex, VibeInt32 *phDeviceHandle) {
    if (nDeviceIndex != 0 || !phDeviceHandle) {
        record("ImmVibeOpenDevice " + std::to_string(nDeviceIndex));
        return VIBE_E_INVALID_ARGUMENT;
    }
    *phDeviceHandle = 1;
    record("ImmVibeOpenDevice " + std::to_string(nDeviceIndex) + " -> 1");
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeCloseDevice(VibeInt32 hDeviceHandle) {
    record("ImmVibeCloseDevice " + std::to_string(hDeviceHandle));
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeSetDevicePropertyInt32(VibeInt32 hDeviceHandle, VibeInt32 nDevPropType,
                                         VibeInt32 nDevPropValue) {
    record("ImmVibeSetDevicePropertyInt32 " + std::to_string(hDeviceHandle) + " " +
           std::to_string(nDevPropType) + " " + std::to_string(nDevPropValue));
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibeStopAllPlayingEffects(VibeInt32 hDeviceHandle) {
    record("ImmVibeStopAllPlayingEffects " + std::to_string(hDeviceHandle));
    return VIBE_S_SUCCESS;
}

VibeStatus ImmVibePlayIVTEffect(VibeInt32 hDeviceHandle, const VibeUInt8 *pIVT,
                                VibeInt32 nEffectIndex, VibeInt32 *phEffectHandle) {
    std::string block = "null";
    if (pIVT) {
        block.clear();
        char hex[3];
        for (int i = 0; i < 8; i++) {
            std::snprintf(hex, sizeof hex, "%02x", pIVT[i]);
            block += hex;
        }
    }
    std::string call = "ImmVibePlayIVTEffect " + std::to_string(hDeviceHandle) + " " + block + " " +
                       std::to_string(nEffectIndex);
    if (!pIVT || !phEffectHandle) {
        record(call);
        return VIBE_E_INVALID_ARGUMENT;
    }
    *phEffectHandle = next_effect++;
    record(call + " -> " + std::to_string(*phEffectHandle));
    return VIBE_S_SUCCESS;
}
