// A headless device for the shell tests: a host whose clock is virtual (moved by the test)
// or real (for the tests that talk to another process), a program window that records
// what the shell sends it, and helpers for input and time.
#pragma once

#include "plat/host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ShellHost : public plat::host {
  public:
    const char *name() const override { return "test"; }
    uint64_t now_ms() override;
    int64_t local_time_s() override;
    void wait(uint64_t deadline_ms) override;
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &utf8) override { debug.push_back(utf8); }
    void trace_line(const std::string &utf8) override { traces.push_back(utf8); }
    void raise_window() override { raised++; }

    bool real_time = false;
    uint64_t clock_ms = 0;
    std::vector<std::string> debug, traces;
    int raised = 0;
};

extern ShellHost g_host;

// A message the program window received.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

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
    std::vector<Received> Messages(UINT message);

    HWND m_hwndMain = nullptr;
};

extern std::vector<Received> g_received;
