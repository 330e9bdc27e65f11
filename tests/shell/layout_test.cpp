// Where the shell puts its windows on each screen, the work area they leave, and what the
// taskbar shows.
#include "shell_fixture.h"

#include "device/device.h"
#include "gdi/surface.h"
#include "shell/shell.h"
#include "user/hooks.h"

#include <aygshell.h>

#include <algorithm>

#include <ostream>

namespace {

// The tests look up the shell's windows by class name and compare their rectangles and the work
// area with the rows of kLayouts, at start, with the input panel raised and after a turn. The
// taskbar tests catch drawn text through a hook while the device runs until idle. StartDevice acts
// only on its first call in a process, so a case gets its rotation only where no earlier test has
// started the device. ShellWindow returns the first match, or null when no top-level window has
// that class.
HWND ShellWindow(const char16_t *cls) {
    for (HWND h : plat::top_level_windows())
        if (plat::window_class_name(h) == cls) return h;
    return nullptr;
}

// Rectangles are compared as text because RECT has no equality operator, and a failed check then
// prints the coordinates.
std::string Show(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

struct LayoutCase {
    const char *name;
    int rotation;
    RECT taskbar, menuBar, panel, workDown, workUp;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase &c, std::ostream *os) {
    *os << c.name;
}

// Both bars are 26 pixels high and the panel 80, so on the 400 pixel high portrait screen the menu
// bar starts at 400 - 26 = 374 and the panel at 374 - 80 = 294. The work area ends at the menu
// bar's top, or at the panel's top while it is up.
const LayoutCase kLayouts[] = {
    {"portrait",
     0,
     {0, 0, 240, 26},
     {0, 374, 240, 400},
     {0, 294, 240, 374},
     {0, 26, 240, 374},
     {0, 26, 240, 294}},
    {"landscape",
     90,
     {0, 0, 400, 26},
     {0, 214, 400, 240},
     {0, 134, 400, 214},
     {0, 26, 400, 214},
     {0, 26, 400, 134}},
};

class LayoutTest : public ShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ShellWindowsAndWorkArea) {
    const LayoutCase &c = GetParam();
    StartDevice(c.rotation);
    EXPECT_EQ(Show(Rect(ShellWindow(u"Taskbar"))), Show(c.taskbar));
    EXPECT_EQ(Show(Rect(ShellWindow(u"MenuBar"))), Show(c.menuBar));
    EXPECT_EQ(Show(plat::work_area()), Show(c.workDown));
    HWND hwndPanel = ShellWindow(u"InputPanel");
    EXPECT_FALSE(IsWindowVisible(hwndPanel));
    SHSipPreference(nullptr, SIP_UP);
    EXPECT_TRUE(IsWindowVisible(hwndPanel));
    EXPECT_EQ(Show(Rect(hwndPanel)), Show(c.panel));
    EXPECT_EQ(Show(plat::work_area()), Show(c.workUp));
    for (HWND h : {ShellWindow(u"Taskbar"), ShellWindow(u"MenuBar"), hwndPanel}) {
        EXPECT_EQ(plat::owner_of(h), plat::window_owner::device);
        EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
}

TEST_P(LayoutTest, TurningTheScreenMovesTheShell) {
    const LayoutCase &c = GetParam();
    // Starts in the other orientation, so that the turn below is a real change.
    StartDevice(c.rotation == 0 ? 90 : 0);
    plat::input_rotate(c.rotation);
    Idle();
    EXPECT_EQ(Show(Rect(ShellWindow(u"Taskbar"))), Show(c.taskbar));
    EXPECT_EQ(Show(Rect(ShellWindow(u"MenuBar"))), Show(c.menuBar));
    EXPECT_EQ(Show(Rect(ShellWindow(u"InputPanel"))), Show(c.panel));
    EXPECT_EQ(Show(plat::work_area()), Show(c.workDown));
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) {
                             return info.param.name;
                         });

// Texts drawn until the next idle, with the taskbar asked to repaint.
std::vector<std::string> TaskbarTexts() {
    // Static so that the hook's lambda can reach it without a capture; it is emptied first because
    // it outlives the call.
    static std::vector<std::string> s_texts;
    s_texts.clear();
    plat::set_draw_text_hook([](HDC, const RECT &, COLORREF, LONG, const WCHAR *text, int length) {
        s_texts.push_back(plat::to_utf8(length < 0 ? std::u16string(text)
                                                   : std::u16string(text, (size_t)length)));
    });
    plat::device_run_until_idle();
    plat::set_draw_text_hook(nullptr);
    return s_texts;
}

bool Has(const std::vector<std::string> &texts, const std::string &s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

TEST_F(ShellTest, TaskbarShowsTheFrontWindowsTitleAndTheClock) {
    StartDevice();
    InvalidateRect(ShellWindow(u"Taskbar"), nullptr, FALSE);
    std::vector<std::string> texts = TaskbarTexts();
    EXPECT_TRUE(Has(texts, "09:41"));

    plat::set_draw_text_hook([](HDC, const RECT &, COLORREF, LONG, const WCHAR *, int) {});
    CreateProgramWindow(u"Tavorin", 0, 26, 240, 348);
    EXPECT_EQ(GetForegroundWindow(), m_hwndMain);
    InvalidateRect(ShellWindow(u"Taskbar"), nullptr, FALSE);
    texts = TaskbarTexts();
    EXPECT_TRUE(Has(texts, "Tavorin"));

    SetWindowTextW(m_hwndMain, u"Renamed");
    EXPECT_TRUE(Has(TaskbarTexts(), "Renamed")) << "a new title repaints the taskbar";
}

TEST_F(ShellTest, TaskbarClockFollowsTheMinute) {
    StartDevice();
    Idle();
    g_host.clock_ms += 59000;
    // Nothing here invalidates the taskbar, so the new time is drawn only if the clock repaints
    // it. 59 seconds after 09:41 is still 09:41; the next second makes it 09:42.
    EXPECT_FALSE(Has(TaskbarTexts(), "09:42")) << "not before the minute";
    g_host.clock_ms += 1000;
    EXPECT_TRUE(Has(TaskbarTexts(), "09:42"));
    // 19 minutes take 09:42 to 10:01, and the last minute below carries it past the hour to 10:02.
    g_host.clock_ms += 60000 * 19;
    plat::device_run_until_idle(); // each minute's tick on the way
    g_host.clock_ms += 60000;
    EXPECT_TRUE(Has(TaskbarTexts(), "10:02"));
}

} // namespace
