// Opens and closes the haptic device and plays the press and release effects. Both
// settings are read at every touch, so a change applies from the next touch on.
#include "haptics/vibe.h"

#include <aygshell.h>

VibeInt32 g_hVibeDevice = 0;
int g_bVibeReady = 0;

// Two effects, "Timeline" and "01_터치스타트"; the program plays effect 0. The blocks
// differ only in bytes 20 and 26.
const VibeUInt8 g_abPressEffect[72] = {
    0x01, 0x00, 0x02, 0x00, 0x14, 0x00, 0x28, 0x00, 0x00, 0x00, 0x07, 0x00, 0xF1, 0xE0, 0x01,
    0xE2, 0x00, 0x00, 0xFF, 0x20, 0x02, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x82, 0x00, 0x00, 0x00,
    0x12, 0x00, 0x54, 0x00, 0x69, 0x00, 0x6D, 0x00, 0x65, 0x00, 0x6C, 0x00, 0x69, 0x00, 0x6E,
    0x00, 0x65, 0x00, 0x00, 0x00, 0x30, 0x00, 0x31, 0x00, 0x5F, 0x00, 0x30, 0xD1, 0x58, 0xCE,
    0xA4, 0xC2, 0xC0, 0xD0, 0xB8, 0xD2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

const VibeUInt8 g_abReleaseEffect[72] = {
    0x01, 0x00, 0x02, 0x00, 0x14, 0x00, 0x28, 0x00, 0x00, 0x00, 0x07, 0x00, 0xF1, 0xE0, 0x01,
    0xE2, 0x00, 0x00, 0xFF, 0x20, 0x01, 0x00, 0x00, 0x7F, 0x00, 0x00, 0xE2, 0x00, 0x00, 0x00,
    0x12, 0x00, 0x54, 0x00, 0x69, 0x00, 0x6D, 0x00, 0x65, 0x00, 0x6C, 0x00, 0x69, 0x00, 0x6E,
    0x00, 0x65, 0x00, 0x00, 0x00, 0x30, 0x00, 0x31, 0x00, 0x5F, 0x00, 0x30, 0xD1, 0x58, 0xCE,
    0xA4, 0xC2, 0xC0, 0xD0, 0xB8, 0xD2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

#define VIBE_LIBRARY_VERSION 0x02000044
#define VIBE_KEY TEXT("ControlPanel\\VibeTonz")

void OpenVibe()
{
    if (g_bVibeReady == 1)
    {
        return;
    }
    ImmVibeInitialize(VIBE_LIBRARY_VERSION);
    ImmVibeOpenDevice(0, &g_hVibeDevice);
    ImmVibeSetDevicePropertyInt32(g_hVibeDevice, VIBE_DEVPROPTYPE_PRIORITY, 10);
    g_bVibeReady = 1;
}

void CloseVibe()
{
    g_bVibeReady = 0;
    ImmVibeStopAllPlayingEffects(g_hVibeDevice);
    ImmVibeCloseDevice(g_hVibeDevice);
    g_hVibeDevice = VIBE_INVALID_DEVICE_HANDLE_VALUE;
    ImmVibeTerminate();
}

VibeInt32 MapVibeStrength(DWORD dwStrength)
{
    if (dwStrength == 0)
    {
        return 2000;
    }
    if (dwStrength == 1)
    {
        return 4000;
    }
    if (dwStrength == 2)
    {
        return 6000;
    }
    if (dwStrength == 3)
    {
        return 8000;
    }
    return 10000;
}

// Plays effect 0 of the block if touch vibration is on, cutting short whatever still plays.
static void PlayTouchEffect(const VibeUInt8 *pEffect)
{
    DWORD dwOn = 0;
    HRESULT hr = RegistryGetDWORD(HKEY_CURRENT_USER, VIBE_KEY, TEXT("TouchVibeOn"), &dwOn);
    if (FAILED(hr) || dwOn == 0)
    {
        NKDbgPrintfW(
            TEXT("RegistryGetDWORD(TOUCHVIBE_VALUE) FAILED hr = 0x%lx, dwTouchVibOn = %d \r\n"), hr,
            dwOn);
        return;
    }

    DWORD dwStrength = 0;
    hr = RegistryGetDWORD(HKEY_CURRENT_USER, VIBE_KEY, TEXT("TouchVibeStrength"), &dwStrength);
    if (FAILED(hr))
    {
        NKDbgPrintfW(TEXT("RegistryGetDWORD(TOUCHVIBESTRENGTH_VALUE) FAILED \r\n"));
        dwStrength = 0;
    }

    VibeInt32 hEffect = 0;
    ImmVibeSetDevicePropertyInt32(g_hVibeDevice, VIBE_DEVPROPTYPE_MASTERSTRENGTH,
                                  MapVibeStrength(dwStrength));
    ImmVibeStopAllPlayingEffects(g_hVibeDevice);
    ImmVibePlayIVTEffect(g_hVibeDevice, pEffect, 0, &hEffect);
}

void VibrateOnPress()
{
    PlayTouchEffect(g_abPressEffect);
}

void VibrateOnRelease()
{
    PlayTouchEffect(g_abReleaseEffect);
}
