// The device's haptics library: open the vibration device, set its properties and play
// effects from IVT effect data.
#pragma once

#include <cstdint>

typedef int32_t VibeInt32;
typedef uint32_t VibeUInt32;
typedef uint8_t VibeUInt8;
typedef int32_t VibeStatus;

// Success is zero and the error codes are negative, so a status can be tested by its sign. The
// invalid device handle shares the value -1 with VIBE_E_ALREADY_INITIALIZED, so a handle and a
// status must be kept apart.
#define VIBE_S_SUCCESS 0
#define VIBE_E_ALREADY_INITIALIZED (-1)
#define VIBE_E_NOT_INITIALIZED (-2)
#define VIBE_E_INVALID_ARGUMENT (-3)
#define VIBE_E_FAIL (-4)
#define VIBE_INVALID_DEVICE_HANDLE_VALUE (-1)

#define VIBE_DEVPROPTYPE_PRIORITY 1
#define VIBE_DEVPROPTYPE_MASTERSTRENGTH 3

VibeStatus ImmVibeInitialize(VibeUInt32 nVersion);
VibeStatus ImmVibeTerminate(void);
// The return value carries the status and the handle arrives through phDeviceHandle; the calls
// below take that handle to name the device.
VibeStatus ImmVibeOpenDevice(VibeInt32 nDeviceIndex, VibeInt32 *phDeviceHandle);
VibeStatus ImmVibeCloseDevice(VibeInt32 hDeviceHandle);
VibeStatus ImmVibeSetDevicePropertyInt32(VibeInt32 hDeviceHandle, VibeInt32 nDevPropType,
                                         VibeInt32 nDevPropValue);
VibeStatus ImmVibeStopAllPlayingEffects(VibeInt32 hDeviceHandle);
VibeStatus ImmVibePlayIVTEffect(VibeInt32 hDeviceHandle, const VibeUInt8 *pIVT,
                                VibeInt32 nEffectIndex, VibeInt32 *phEffectHandle);
