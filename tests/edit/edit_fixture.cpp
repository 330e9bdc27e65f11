// The edit tests' device, parent window and input helpers.
#include "edit_fixture.h"

#include "device/device.h"
#include "keys.h"
#include "test_host.h"
#include "user/hooks.h"

#include <algorithm>
#include <pixman.h>

// Gives each test a new parent window, font and brush, creates the edit control on request and
// feeds it keys through the device. What the control reports comes back through ParentProc into
// these globals. They outlive a test, so SetUp empties the two logs and makes the brush again,
// while the device and window class are set up only once. CreateEdit has to run before the helpers
// that use m_hwndEdit.
std::vector<Notification> g_notifications;
test::message_log g_commands;
COLORREF g_crText = RGB(100, 200, 200);
COLORREF g_crBack = RGB(50, 50, 50);
HBRUSH g_hbrEdit = nullptr;
// Not reset between tests, so a test compares it with a reading it took earlier.
int g_nCtlColor = 0;

namespace {

const int kEditId = 105;

test::host g_host;
bool g_bStarted = false;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        g_commands.record(hwnd, msg, wParam, lParam);
        if (LOWORD(wParam) == kEditId) {
            WCHAR sz[64] = {};
            // Read while the control is still sending, so the entry keeps the text of that moment,
            // up to 63 code units.
            GetWindowTextW((HWND)lParam, sz, 64);
            g_notifications.push_back({HIWORD(wParam), Utf8(sz)});
        }
        return 0;
    case WM_CTLCOLOREDIT:
        // Counted before the brush is checked, so requests left unanswered count too.
        ++g_nCtlColor;
        if (!g_hbrEdit) return 0;
        SetTextColor((HDC)wParam, g_crText);
        SetBkColor((HDC)wParam, g_crBack);
        return (LRESULT)g_hbrEdit;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        FillRect(hdc, &ps.rcPaint, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

std::string Utf8(const std::u16string &s) {
    return plat::to_utf8(s);
}
std::u16string Utf16(const std::string &s) {
    return plat::to_utf16(s);
}

void EditTest::SetUp() {
    if (!g_bStarted) {
        plat::device_options options;
        options.files_dir = TAVORIN_DEVICE_FILES_DIR;
        plat::device_start(g_host, options);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = u"EditTestParent";
        RegisterClassW(&wc);
        g_bStarted = true;
    }
    ClearNotifications();
    // Made before any control exists, so the first colour request finds it. A test that wants no
    // answer nulls it before CreateEdit.
    g_hbrEdit = CreateSolidBrush(g_crBack);
    RECT rcWork = plat::work_area();
    m_hwndParent = CreateWindowExW(0, u"EditTestParent", u"Parent", WS_VISIBLE, rcWork.left,
                                   rcWork.top, rcWork.right - rcWork.left,
                                   rcWork.bottom - rcWork.top, nullptr, nullptr, nullptr, nullptr);
    LOGFONTW lf = {};
    lf.lfHeight = 25;
    lf.lfWeight = FW_NORMAL;
    const char16_t szFace[] = u"Tahoma";
    // Seven units are the six letters and the terminator.
    std::copy(szFace, szFace + 7, lf.lfFaceName);
    m_hFont = CreateFontIndirectW(&lf);
}

void EditTest::TearDown() {
    if (m_hwndParent) DestroyWindow(m_hwndParent);
    // Lets pending work finish while the font and brush still exist.
    Idle();
    DeleteObject(m_hFont);
    DeleteObject(g_hbrEdit);
    g_hbrEdit = nullptr;
}

HWND EditTest::CreateEdit(DWORD style, int limit) {
    m_hwndEdit =
        CreateWindowExW(0, u"edit", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 140,
                        34, m_hwndParent, (HMENU)(INT_PTR)kEditId, nullptr, nullptr);
    if (limit) SendMessageW(m_hwndEdit, EM_LIMITTEXT, (WPARAM)limit, 0);
    SendMessageW(m_hwndEdit, WM_SETFONT, (WPARAM)m_hFont, FALSE);
    SetFocus(m_hwndEdit);
    // Drains what creation, font and focus caused before the logs are cleared, so a test sees only
    // its own notifications.
    Idle();
    ClearNotifications();
    return m_hwndEdit;
}

void EditTest::Type(const std::string &keys) {
    for (char c : keys) {
        test::key_press k = test::key_for(c);
        plat::input_key(k.vk, k.ch, k.ctrl, k.shift);
        // Each key is handled completely before the next one is queued.
        Idle();
    }
}

void EditTest::Idle() {
    plat::device_run_until_idle();
}

void EditTest::Advance(int ms) {
    g_host.advance(ms);
}

std::string EditTest::Text() {
    WCHAR sz[128] = {};
    GetWindowTextW(m_hwndEdit, sz, 128);
    return Utf8(sz);
}

DWORD EditTest::Selection() {
    return (DWORD)SendMessageW(m_hwndEdit, EM_GETSEL, 0, 0);
}

std::vector<test::expected_message> EditTest::Notified(const std::vector<WORD> &codes) {
    std::vector<test::expected_message> rows;
    // The id is in the low word and the code in the high word, as WM_COMMAND carries them.
    for (WORD code : codes)
        rows.push_back({m_hwndParent, WM_COMMAND, MAKEWPARAM(kEditId, code), (LPARAM)m_hwndEdit});
    return rows;
}

void EditTest::ClearNotifications() {
    g_notifications.clear();
    g_commands.clear();
}

uint32_t EditTest::Pixel(int x, int y) {
    POINT pt = {x, y};
    ClientToScreen(m_hwndEdit, &pt);
    pixman_image_t *screen = plat::screen();
    const uint32_t *data = pixman_image_get_data(screen);
    // pixman gives the stride in bytes, and a pixel takes four.
    int stride = pixman_image_get_stride(screen) / 4;
    return data[pt.y * stride + pt.x] & 0xFFFFFF;
}
