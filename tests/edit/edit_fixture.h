// A headless device with a virtual clock, a parent window that records what its edit
// control tells it, and the edit control under test, focused. Input goes through the
// device's input queue, as a host's would.
#pragma once

#include "messages.h"
#include "plat/host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the parent saw of one WM_COMMAND from the control: the notification and the
// control's text at that moment.
struct Notification {
    WORD code;
    std::string text;
};

class EditTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the control as a child of the parent at (10, 10) in the parent's client area,
    // 140 x 34, with the given extra style, and focuses it.
    HWND CreateEdit(DWORD style, int limit = 0);

    // Keys as a user types them, in the notation of keys.h.
    void Type(const std::string &keys);
    void Idle();
    void Advance(int ms);

    std::string Text();
    DWORD Selection(); // EM_GETSEL's result
    // The rows of the control's notifications with these codes, in order, for checking
    // g_commands with test::matches.
    std::vector<test::expected_message> Notified(const std::vector<WORD> &codes);
    // Forgets the notifications so far.
    void ClearNotifications();

    // The pixel of the screen at a point of the edit control's client area, as 0xRRGGBB.
    uint32_t Pixel(int x, int y);

    HWND m_hwndParent = nullptr;
    HWND m_hwndEdit = nullptr;
    HFONT m_hFont = nullptr;
};

// Every notification the parent received since the control was created.
extern std::vector<Notification> g_notifications;
// Every WM_COMMAND the parent received since the control was created.
extern test::message_log g_commands;
// The colours the parent sets on the control's DC and the brush it returns; a null brush
// means the parent does not answer WM_CTLCOLOREDIT.
extern COLORREF g_crText, g_crBack;
extern HBRUSH g_hbrEdit;
// How many WM_CTLCOLOREDIT the parent was sent.
extern int g_nCtlColor;

std::string Utf8(const std::u16string &s);
std::u16string Utf16(const std::string &s);
