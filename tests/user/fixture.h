// A device without shell on the test host, whose clock jumps to every deadline it waits for, and a
// window class whose procedure logs every message it gets.
#pragma once

#include "device/device.h"
#include "user/hooks.h"
#include "messages.h"
#include "test_host.h"

#include <gtest/gtest.h>
#include <vector>

// Everything the logging class's procedure received, and the rcPaint of each WM_PAINT.
extern test::message_log g_log;

class UserTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // Leaves no window, focus, capture or input behind for the next test in this process.
    void TearDown() override;
    // Registers a class of that name and procedure, with no other attributes.
    static ATOM register_class(LPCWSTR name, WNDPROC proc);
    // Creates a window of the logging class.
    HWND make(int x, int y, int w, int h, HWND parent = nullptr, DWORD style = WS_VISIBLE,
              DWORD ex = 0);
    // Takes and dispatches every message there is now; returns them in the order taken.
    std::vector<MSG> pump() { return g_log.pump(); }
    // The logged messages of one kind, in order.
    std::vector<test::message> of(UINT message) const { return g_log.of({message}); }

    test::host host;
};

// The rcPaint of each WM_PAINT the logging class got.
extern std::vector<std::pair<HWND, RECT>> g_paints;
extern const WCHAR kLogClass[];
