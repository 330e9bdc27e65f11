// Touch vibration: the haptic device is opened when the main window is created and closed
// when it is destroyed; pressing and releasing a dropdown button plays a short effect at
// the strength the phone's settings ask for.
#pragma once

#include <windows.h>
#include <immvibe.h>

extern VibeInt32 g_hVibeDevice;
extern int g_bVibeReady;
extern const VibeUInt8 g_abPressEffect[72];
extern const VibeUInt8 g_abReleaseEffect[72];

void OpenVibe();
void CloseVibe();
void VibrateOnPress();
void VibrateOnRelease();

// The device property value for a "TouchVibeStrength" setting.
VibeInt32 MapVibeStrength(DWORD dwStrength);
