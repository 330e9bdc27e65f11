// The soft-key menu bar built from the program's resource: its place, its labels, the
// commands its keys post to the owner, and the calls it refuses.
#include "shell_fixture.h"

#include "device/device.h"
#include "gdi/surface.h"
#include "shell/shell.h"
#include "stub_program.h"
#include "user/hooks.h"

#include <aygshell.h>

#include <algorithm>

namespace {

using namespace test::stub;

// Each test has the shell build a menu bar for the program window, then taps the screen or presses
// soft keys and compares the WM_COMMAND messages in g_received with the expected rows. Commands
// are posted, so the loop must idle before they can be seen. The log keeps growing within a test
// until it is cleared, so later checks list the earlier commands too. MenuBarInfo fills the
// request the shell accepts, and the refusal test spoils one part of it at a time.
SHMENUBARINFO MenuBarInfo(HWND hwndParent, UINT id) {
    SHMENUBARINFO mbi = {};
    mbi.cbSize = 36;
    mbi.hwndParent = hwndParent;
    mbi.nToolBarId = id;
    mbi.hInstRes = plat::program_instance();
    return mbi;
}

class MenuBarTest : public ShellTest {
  protected:
    // The base class empties the log first. The device must be started before the window is
    // created, because StartDevice also registers the window's class. The window fills the work
    // area from 26 to 26 + 348 = 374, where the bar begins.
    void SetUp() override {
        ShellTest::SetUp();
        StartDevice();
        CreateProgramWindow(u"Tavorin", 0, 26, 240, 348);
    }

    HWND CreateBar(UINT id = test::stub::kMenuBar) {
        SHMENUBARINFO mbi = MenuBarInfo(m_hwndMain, id);
        EXPECT_TRUE(SHCreateMenuBar(&mbi));
        Idle();
        return mbi.hwndMB;
    }

    // The WM_COMMAND rows a bar's keys give its owner, one per command id.
    std::vector<test::expected_message> Commands(HWND hwndBar, std::vector<WORD> ids) {
        // A key's command has 0 in the high word of wParam and the bar's handle in lParam. An
        // empty id list gives no rows, which means that no command may arrive.
        std::vector<test::expected_message> rows;
        for (WORD id : ids)
            rows.push_back({m_hwndMain, WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)hwndBar});
        return rows;
    }
};

TEST_F(MenuBarTest, SitsAtTheBottomAndBelongsToTheDevice) {
    HWND hwndBar = CreateBar();
    ASSERT_NE(hwndBar, nullptr);
    RECT rc = Rect(hwndBar);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 374);
    EXPECT_EQ(rc.right, 240);
    EXPECT_EQ(rc.bottom, 400);
    EXPECT_TRUE(IsWindowVisible(hwndBar));
    EXPECT_EQ(plat::owner_of(hwndBar), plat::window_owner::device);
    // Creating the bar must not make it the program's main window.
    EXPECT_EQ(plat::program_main_window(), m_hwndMain);
}

TEST_F(MenuBarTest, DrawsTheLabelsFromTheStringTable) {
    HWND hwndBar = CreateBar();
    static std::vector<std::string> s_texts;
    s_texts.clear();
    plat::set_draw_text_hook([](HDC, const RECT &, COLORREF, LONG, const WCHAR *text, int length) {
        s_texts.push_back(plat::to_utf8(length < 0 ? std::u16string(text)
                                                   : std::u16string(text, (size_t)length)));
    });
    InvalidateRect(hwndBar, nullptr, FALSE);
    Idle();
    plat::set_draw_text_hook(nullptr);
    EXPECT_NE(std::find(s_texts.begin(), s_texts.end(), "Clear"), s_texts.end());
    EXPECT_NE(std::find(s_texts.begin(), s_texts.end(), "Exit"), s_texts.end());
}

struct TapCase {
    const char *name;
    UINT resource;
    int x;
    std::vector<WORD> commands;
};

// The taps land at y 387, the middle of the bar's 374 to 400, and x 120 is the middle of the 240
// pixel wide screen. The disabled bar is tapped on both sides to show that one dead key leaves the
// other working.
const TapCase kTaps[] = {
    {"left soft key", kMenuBar, 30, {40001}},
    {"right soft key", kMenuBar, 210, {40000}},
    {"input panel button", kMenuBar, 120, {}},
    {"disabled soft key", kMenuBarLeftDisabled, 30, {}},
    {"enabled key beside a disabled one", kMenuBarLeftDisabled, 210, {40000}},
};

TEST_F(MenuBarTest, TappedKeysPostTheirCommands) {
    for (const TapCase &c : kTaps) {
        SCOPED_TRACE(c.name);
        HWND hwndBar = CreateBar(c.resource);
        // Drops whatever arrived while the bar was created, so that only the tap's commands are
        // compared.
        g_received.clear();
        Tap(c.x, 387);
        EXPECT_TRUE(test::matches(Messages(WM_COMMAND), Commands(hwndBar, c.commands)));
        DestroyWindow(hwndBar);
        // The middle button raises the panel, so it is lowered here before the next row starts.
        SHSipPreference(nullptr, SIP_FORCEDOWN);
        Idle();
    }
}

TEST_F(MenuBarTest, SoftKeysPostRatherThanSend) {
    HWND hwndBar = CreateBar();
    g_received.clear();
    // Key 1 is the right one and gives 40000; key 0, pressed below through the device's input, is
    // the left one and gives 40001.
    plat::shell_softkey(1);
    EXPECT_TRUE(test::matches(Messages(WM_COMMAND), {})) << "not before the loop runs";
    Idle();
    EXPECT_TRUE(test::matches(Messages(WM_COMMAND), Commands(hwndBar, {40000})));
    plat::input_softkey(0);
    Idle();
    EXPECT_TRUE(test::matches(Messages(WM_COMMAND), Commands(hwndBar, {40000, 40001})));
}

TEST_F(MenuBarTest, SlidingOffAKeyCancelsIt) {
    CreateBar();
    plat::input_stylus_down(30, 387);
    // The bar's top is at 374, so y 300 is well above it when the stylus lifts.
    plat::input_stylus_move(30, 300);
    plat::input_stylus_up(30, 300);
    Idle();
    EXPECT_TRUE(test::matches(Messages(WM_COMMAND), {}));
}

TEST_F(MenuBarTest, KeyboardButtonTogglesTheInputPanel) {
    CreateBar();
    Tap(120, 387);
    EXPECT_TRUE(plat::shell_sip_up());
    Tap(120, 387);
    EXPECT_FALSE(plat::shell_sip_up());
}

TEST_F(MenuBarTest, DestroyedBarLeavesTheDevicesBar) {
    HWND hwndBar = CreateBar();
    EXPECT_TRUE(DestroyWindow(hwndBar));
    Idle();
    EXPECT_FALSE(IsWindow(hwndBar));
    plat::shell_softkey(0);
    plat::shell_softkey(1);
    Idle();
    EXPECT_TRUE(test::matches(Messages(WM_COMMAND), {})) << "the device's bar has no soft keys";
}

TEST_F(MenuBarTest, BarGoesWithItsOwner) {
    HWND hwndBar = CreateBar();
    DestroyWindow(m_hwndMain);
    // TearDown destroys the window unless this is null, and it is already gone.
    m_hwndMain = nullptr;
    Idle();
    EXPECT_FALSE(IsWindow(hwndBar));
    int nBars = 0;
    for (HWND h : plat::top_level_windows())
        nBars += plat::window_class_name(h) == u"MenuBar";
    EXPECT_EQ(nBars, 1) << "the device's own bar stays";
}

TEST_F(MenuBarTest, RefusesBadCalls) {
    struct BadCase {
        const char *name;
        DWORD cbSize;
        bool parent;
        UINT id;
    } cases[] = {
        {"size 0", 0, true, kMenuBar},
        {"size 40", 40, true, kMenuBar},
        {"no parent", 36, false, kMenuBar},
        {"missing resource", 36, true, 999},
        {"fewer buttons than it says", 36, true, kMenuBarTruncated},
        {"no button count", 36, true, kMenuBarTooShort},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        SHMENUBARINFO mbi = MenuBarInfo(c.parent ? m_hwndMain : nullptr, c.id);
        mbi.cbSize = c.cbSize;
        // A made-up handle, so that a null afterwards proves the refused call cleared the field.
        mbi.hwndMB = (HWND)(INT_PTR)0x1234;
        EXPECT_FALSE(SHCreateMenuBar(&mbi));
        // With a wrong size only the refusal is checked, not what happens to the handle.
        if (c.cbSize == 36) {
            EXPECT_EQ(mbi.hwndMB, nullptr);
        }
    }
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    SHMENUBARINFO mbi = MenuBarInfo(m_hwndMain, test::stub::kMenuBar);
    mbi.cbSize = sizeof(SHMENUBARINFO);
    EXPECT_TRUE(SHCreateMenuBar(&mbi)) << "the full record size is accepted too";
}

} // namespace
