// A headless device for the shell tests on the test host (its clock moved by the test, or
// real for the tests that talk to another process), a program window that records
// what the shell sends it, and helpers for input and time.
#pragma once

#include "messages.h"
#include "test_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern test::host g_host;

// The WM_COMMAND, WM_SETTINGCHANGE and WM_ACTIVATE messages the program window received.
extern test::message_log g_received;

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the device (once per process) in the given orientation.
    void StartDevice(int rotation = 0, bool share = false);
    // A top-level window of the program, foreground, with the given rectangle; its
    // procedure records its messages and lets the shell fit it on setting changes.
    HWND CreateProgramWindow(const char16_t *title, int x, int y, int w, int h);

    void Idle();
    void Advance(int ms);
    void Tap(int x, int y);
    RECT Rect(HWND hwnd);
    // What the program window received of one kind.
    std::vector<test::message> Messages(UINT message) { return g_received.of({message}); }

    HWND m_hwndMain = nullptr;
};
