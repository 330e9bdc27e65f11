// The input panel: when SHSipPreference raises and lowers it, the work area and the
// setting-change broadcast that follow, the fitting of full-width windows, and its keys.
#include "shell_fixture.h"

#include "device/device.h"
#include "shell/shell.h"
#include "user/hooks.h"

#include <aygshell.h>

#include <ostream>

namespace {

// A step of a SIP sequence: a call to SHSipPreference, or 'i' for letting the loop idle.
struct SipCase {
    const char *name;
    const char *steps; // 'U' SIP_UP, 'D' SIP_DOWN, 'F' SIP_FORCEDOWN, 'i' idle
    const char *up;    // whether the panel is up after each step: '1' or '0'
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SipCase &c, std::ostream *os) {
    *os << c.name;
}

const SipCase kSipCases[] = {
    {"up at once", "U", "1"},
    {"down waits for idle", "UDi", "110"},
    {"up cancels a pending down", "UDUi", "1111"},
    {"forced down is at once", "UF", "10"},
    {"down after forced down", "UFDi", "1000"},
    {"second down still lowers", "UDDi", "1110"},
    {"down of a lowered panel", "Di", "00"},
    {"up after down before idle", "UDiU", "1101"},
};

class SipTest : public ShellTest, public ::testing::WithParamInterface<SipCase> {};

TEST_P(SipTest, RaisesAndLowersWhenItShould) {
    const SipCase &c = GetParam();
    StartDevice();
    std::string seen;
    for (const char *p = c.steps; *p; ++p) {
        switch (*p) {
        case 'U':
            SHSipPreference(nullptr, SIP_UP);
            break;
        case 'D':
            SHSipPreference(nullptr, SIP_DOWN);
            break;
        case 'F':
            SHSipPreference(nullptr, SIP_FORCEDOWN);
            break;
        case 'i':
            Idle();
            break;
        }
        seen += plat::shell_sip_up() ? '1' : '0';
    }
    EXPECT_EQ(seen, c.up);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SipTest, ::testing::ValuesIn(kSipCases),
                         [](const ::testing::TestParamInfo<SipCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

// The shell's process sends the change to every window: it arrives when the program's loop
// next looks for a message, sent (never posted: it may not be), before what was posted.
TEST_F(ShellTest, EveryChangeIsSentToTheWindowsWhenTheLoopNextLooks) {
    StartDevice();
    CreateProgramWindow(u"Tavorin", 0, 26, 240, 348);
    const test::expected_message kSipChange = {m_hwndMain, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0,
                                               test::any_lparam};
    EXPECT_FALSE(PostMessageW(m_hwndMain, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0));
    ASSERT_TRUE(PostMessageW(m_hwndMain, WM_COMMAND, 1, 0));
    SHSipPreference(m_hwndMain, SIP_UP);
    EXPECT_TRUE(test::matches(Messages(WM_SETTINGCHANGE), {})) << "not at once";
    Idle();
    EXPECT_TRUE(test::matches(g_received.of({WM_SETTINGCHANGE, WM_COMMAND}),
                              {kSipChange, {m_hwndMain, WM_COMMAND, 1, 0, 0}}));
    SHSipPreference(m_hwndMain, SIP_UP);
    Idle();
    EXPECT_TRUE(test::matches(Messages(WM_SETTINGCHANGE), {kSipChange}))
        << "no change, no broadcast";
    SHSipPreference(m_hwndMain, SIP_DOWN);
    Idle();
    EXPECT_TRUE(test::matches(Messages(WM_SETTINGCHANGE), {kSipChange, kSipChange}));
}

struct FitCase {
    const char *name;
    int rotation;
    bool up;
    int x, width; // the window before, from the top of the work area, 100 pixels high
    int top, height;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FitCase &c, std::ostream *os) {
    *os << c.name;
}

const FitCase kFits[] = {
    {"portrait, panel down", 0, false, 0, 240, 26, 348},
    {"portrait, panel up", 0, true, 0, 240, 26, 268},
    {"landscape, panel down", 90, false, 0, 400, 26, 188},
    {"landscape, panel up", 90, true, 0, 400, 26, 108},
    {"narrower window stays", 0, true, 0, 200, 26, 100},
    {"window off the left edge stays", 0, true, 10, 240, 26, 100},
};

class FitTest : public ShellTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, SettingChangeFitsFullWidthWindows) {
    const FitCase &c = GetParam();
    StartDevice(c.rotation);
    CreateProgramWindow(u"Tavorin", c.x, 26, c.width, 100);
    SHSipPreference(m_hwndMain, SIP_UP);
    if (!c.up) SHSipPreference(m_hwndMain, SIP_FORCEDOWN);
    Idle();
    RECT rc = Rect(m_hwndMain);
    EXPECT_EQ(rc.top, c.top);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, FitTest, ::testing::ValuesIn(kFits),
                         [](const ::testing::TestParamInfo<FitCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

TEST_F(ShellTest, TurningRefitsWithTheReset) {
    StartDevice(0);
    CreateProgramWindow(u"Tavorin", 0, 26, 240, 348);
    plat::input_rotate(90);
    Idle();
    RECT rc = Rect(m_hwndMain);
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(rc.bottom - rc.top, 188);
    bool bReset = false;
    for (const test::message &r : Messages(WM_SETTINGCHANGE))
        bReset = bReset || r.wParam == SETTINGCHANGE_RESET;
    EXPECT_TRUE(bReset);
}

TEST_F(ShellTest, ActivationIsRecorded) {
    StartDevice();
    SHACTIVATEINFO sai = {};
    sai.cbSize = 12;
    EXPECT_TRUE(SHHandleWMActivate(nullptr, WA_ACTIVE, 0, &sai, 0));
    EXPECT_EQ(sai.fActive, 1u);
    EXPECT_TRUE(SHHandleWMActivate(nullptr, WA_INACTIVE, 0, &sai, 0));
    EXPECT_EQ(sai.fActive, 0u);
    EXPECT_TRUE(SHInitExtraControls());
}

// Taps the keypad key in the given row and column (7 keys a row) of the raised panel.
void TapKey(ShellTest *, int row, int col) {
    RECT rc = {};
    for (HWND h : plat::top_level_windows())
        if (plat::window_class_name(h) == u"InputPanel") GetWindowRect(h, &rc);
    int x = rc.left + (2 * col + 1) * (rc.right - rc.left) / 14;
    int y = rc.top + (2 * row + 1) * (rc.bottom - rc.top) / 4;
    plat::input_stylus_down(x, y);
    plat::input_stylus_up(x, y);
    plat::device_run_until_idle();
}

TEST_F(ShellTest, KeypadTypesIntoTheFocusWindowAndKeepsTheFocus) {
    StartDevice();
    CreateProgramWindow(u"Tavorin", 0, 26, 240, 348);
    HWND hwndEdit = CreateWindowExW(0, u"edit", u"", WS_CHILD | WS_VISIBLE, 4, 30, 135, 34,
                                    m_hwndMain, (HMENU)105, nullptr, nullptr);
    SetFocus(hwndEdit);
    SHSipPreference(hwndEdit, SIP_UP);
    Idle();
    // 1, 2, 8, point, minus, space, backspace: the last one takes the space back.
    const int keys[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    std::string after;
    for (auto k : keys) {
        TapKey(this, k[0], k[1]);
        WCHAR sz[32] = {};
        GetWindowTextW(hwndEdit, sz, 32);
        after = plat::to_utf8(sz);
    }
    EXPECT_EQ(after, "128.-");
    EXPECT_EQ(GetFocus(), hwndEdit);
    EXPECT_TRUE(plat::shell_sip_up());
}

} // namespace
