// The control's notifications to its parent: EN_CHANGE for every change of the text, sent
// before the call that changed it returns, and none for what changes nothing.
#include "edit_fixture.h"

#include "device/device.h"

#include <functional>

namespace {

struct ChangeCase {
    const char *name;
    const char *setup; // keys typed first
    const char *clipboard;
    std::function<void(HWND)> action;
    bool changes;
    const char *text; // the text the parent sees in the last EN_CHANGE
};

void Keys(HWND, const std::vector<std::pair<unsigned, char16_t>> &keys) {
    for (auto k : keys)
        plat::input_key(k.first, k.second);
    plat::device_run_until_idle();
}

const ChangeCase kChangeCases[] = {
    {"typing", "", "",
     [](HWND h) {
         Keys(h, {{'7', u'7'}});
     },
     true, "127"},
    {"backspace", "", "",
     [](HWND h) {
         Keys(h, {{VK_BACK, 8}});
     },
     true, "1"},
    {"paste message", "", "34", [](HWND h) { SendMessageW(h, WM_PASTE, 0, 0); }, true, "1234"},
    {"ctrl+v", "", "5", [](HWND h) { SendMessageW(h, WM_CHAR, 22, 0); }, true, "125"},
    {"set text", "", "", [](HWND h) { SetWindowTextW(h, u"99"); }, true, "99"},
    {"set empty text", "", "", [](HWND h) { SetWindowTextW(h, u""); }, true, ""},
    {"cut", "", "",
     [](HWND h) {
         SendMessageW(h, EM_SETSEL, 0, 1);
         SendMessageW(h, WM_CUT, 0, 0);
     },
     true, "2"},
    {"clear", "", "",
     [](HWND h) {
         SendMessageW(h, EM_SETSEL, 1, 2);
         SendMessageW(h, WM_CLEAR, 0, 0);
     },
     true, "1"},
    {"refused letter", "", "",
     [](HWND h) {
         Keys(h, {{'A', u'a'}});
     },
     false, nullptr},
    {"caret keys", "", "",
     [](HWND h) {
         Keys(h, {{VK_LEFT, 0}, {VK_HOME, 0}, {VK_END, 0}});
     },
     false, nullptr},
    {"backspace at the start", "<", "",
     [](HWND h) {
         Keys(h, {{VK_BACK, 8}});
     },
     false, nullptr},
    {"selection only", "", "", [](HWND h) { SendMessageW(h, EM_SETSEL, 0, 2); }, false, nullptr},
    {"copy", "", "",
     [](HWND h) {
         SendMessageW(h, EM_SETSEL, 0, 2);
         SendMessageW(h, WM_COPY, 0, 0);
     },
     false, nullptr},
    {"empty paste", "", "", [](HWND h) { SendMessageW(h, WM_PASTE, 0, 0); }, false, nullptr},
};

TEST_F(EditTest, EveryChangeNotifiesAtOnce) {
    for (const ChangeCase &c : kChangeCases) {
        SCOPED_TRACE(c.name);
        CreateEdit(ES_NUMBER);
        Type("12");
        Type(c.setup);
        plat::set_clipboard_text(Utf16(c.clipboard));
        ClearNotifications();
        // The notification must have arrived when the call returns: nothing runs in between.
        c.action(m_hwndEdit);
        int nChanges = 0;
        std::string last;
        for (const Notification &n : g_notifications)
            if (n.code == EN_CHANGE) nChanges++, last = n.text;
        EXPECT_EQ(nChanges, c.changes ? 1 : 0);
        if (c.changes) {
            EXPECT_EQ(last, c.text);
        }
        DestroyWindow(m_hwndEdit);
    }
}

TEST_F(EditTest, SetTextNotifiesBeforeItReturns) {
    CreateEdit(ES_NUMBER);
    SetWindowTextW(m_hwndEdit, u"42");
    ASSERT_FALSE(g_notifications.empty());
    EXPECT_EQ(g_notifications.back().code, EN_CHANGE);
    EXPECT_EQ(g_notifications.back().text, "42");
}

TEST_F(EditTest, UpdateComesBeforeChange) {
    CreateEdit(ES_NUMBER);
    Type("1");
    EXPECT_TRUE(test::matches(g_commands.of(), Notified({EN_UPDATE, EN_CHANGE})));
}

TEST_F(EditTest, TypingAtTheLimitSendsMaxText) {
    CreateEdit(ES_NUMBER, 2);
    Type("12");
    ClearNotifications();
    Type("3");
    EXPECT_TRUE(test::matches(g_commands.of(), Notified({EN_MAXTEXT})));
    EXPECT_EQ(Text(), "12");
}

TEST_F(EditTest, FocusChangesNotify) {
    CreateEdit(ES_NUMBER);
    SetFocus(m_hwndParent);
    SetFocus(m_hwndEdit);
    EXPECT_TRUE(test::matches(g_commands.of(), Notified({EN_KILLFOCUS, EN_SETFOCUS})));
}

// A parent that sets the text again from its EN_CHANGE handler, as a program's character
// rules may: the control ends with the parent's text and the caret where that leaves it.
LRESULT CALLBACK RewritingParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        WCHAR sz[32] = {};
        GetWindowTextW((HWND)lParam, sz, 32);
        if (sz[0] == '0' && sz[1] == '0') SetWindowTextW((HWND)lParam, u"0");
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(EditTest, ParentMayChangeTheTextWhileNotified) {
    CreateEdit(ES_NUMBER);
    SetWindowLongW(m_hwndParent, GWL_WNDPROC, (LONG_PTR)RewritingParent);
    Type("00");
    EXPECT_EQ(Text(), "0");
    EXPECT_EQ(Selection(), (DWORD)MAKELONG(0, 0));
}

} // namespace
