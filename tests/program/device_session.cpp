// The in-process test host and the session that drives the program through it.
#include "device_session.h"

#include "plat/host.h"
#include "registry/registry.h"
#include "state/handles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace
{

// How long the test thread waits for the device before it gives up on the run.
const auto kDeviceTimeout = std::chrono::seconds(60);

struct Command
{
    std::function<void()> fn;
    int advance_ms = 0;
};

} // namespace

struct DeviceSession::Impl : public plat::host
{
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Command> commands;
    bool idle = false;
    bool running_program = false;
    bool exited = false;
    int exit_code = -1;
    int advance_remaining = 0;
    uint64_t clock_ms = 0;
    std::vector<std::string> debug;
    std::vector<std::string> trace;
    std::thread thread;

    const char *name() const override { return "test"; }
    uint64_t now_ms() override { return clock_ms; }
    int64_t local_time_s() override { return 1230000000; }
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &utf8) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        debug.push_back(utf8);
    }
    void trace_line(const std::string &utf8) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        trace.push_back(utf8);
    }

    // The device has nothing to do at the current time: step the clock while a wait
    // command lasts, otherwise report idle and take the next command.
    void wait(uint64_t) override
    {
        if (!running_program)
        {
            return;
        }
        if (advance_remaining > 0)
        {
            advance_remaining--;
            clock_ms++;
            return;
        }
        Command command;
        {
            std::unique_lock<std::mutex> lock(mutex);
            idle = true;
            cv.notify_all();
            cv.wait(lock, [this] { return !commands.empty(); });
            command = commands.front();
            commands.pop_front();
        }
        if (command.fn)
        {
            command.fn();
        }
        if (command.advance_ms > 0)
        {
            advance_remaining = command.advance_ms - 1;
            clock_ms++;
        }
    }

    void WaitIdle()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!cv.wait_for(lock, kDeviceTimeout, [this] { return idle || exited; }))
        {
            ADD_FAILURE() << "the device did not become idle";
            std::abort();
        }
    }

    void Send(Command command)
    {
        WaitIdle();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (exited)
            {
                return;
            }
            idle = false;
            commands.push_back(std::move(command));
        }
        cv.notify_all();
        WaitIdle();
    }
};

DeviceSession::DeviceSession() : m_pImpl(new Impl) {}

DeviceSession::~DeviceSession()
{
    if (m_pImpl->thread.joinable())
    {
        if (!Exited())
        {
            Exit();
        }
        if (Exited())
        {
            m_pImpl->thread.join();
        }
        else
        {
            m_pImpl->thread.detach();
        }
    }
    // The device keeps references to the host for the rest of the process.
}

void DeviceSession::Start(const SessionOptions &options)
{
    Impl *p = m_pImpl;
    p->thread = std::thread(
        [p, options]
        {
            plat::device_options device;
            device.rotation = options.rotation;
            device.default_vibration_settings = false;
            device.files_dir = TAVORIN_TEST_DEVICE_FILES;
            plat::device_start(*p, device);
            for (const RegistryValue &value : options.registry)
            {
                plat::registry_set_dword(value.key, value.name, value.value);
            }
            if (options.before_program)
            {
                options.before_program();
            }
            p->running_program = true;
            int code = plat::device_run_program();
            std::lock_guard<std::mutex> lock(p->mutex);
            p->exit_code = code;
            p->exited = true;
            p->cv.notify_all();
        });
    p->WaitIdle();
}

void DeviceSession::Do(const std::function<void()> &fn)
{
    Command command;
    command.fn = fn;
    m_pImpl->Send(command);
}

POINT DeviceSession::ClientOrigin()
{
    POINT pt = {0, 0};
    Do([&] { ClientToScreen(g_hWndMain, &pt); });
    return pt;
}

RECT DeviceSession::ClientRect()
{
    RECT rc = {};
    Do([&] { GetClientRect(g_hWndMain, &rc); });
    return rc;
}

void DeviceSession::Down(int x, int y)
{
    POINT o = ClientOrigin();
    Do([=] { plat::input_stylus_down(o.x + x, o.y + y); });
}

void DeviceSession::Move(int x, int y)
{
    POINT o = ClientOrigin();
    Do([=] { plat::input_stylus_move(o.x + x, o.y + y); });
}

void DeviceSession::Up(int x, int y)
{
    POINT o = ClientOrigin();
    Do([=] { plat::input_stylus_up(o.x + x, o.y + y); });
}

void DeviceSession::Tap(int x, int y)
{
    Down(x, y);
    Up(x, y);
}

void DeviceSession::ScreenTap(int x, int y)
{
    Do([=] { plat::input_stylus_down(x, y); });
    Do([=] { plat::input_stylus_up(x, y); });
}

void DeviceSession::Drag(int x1, int y1, int x2, int y2, int nMoves)
{
    POINT o = ClientOrigin();
    Do([=] { plat::input_stylus_down(o.x + x1, o.y + y1); });
    for (int i = 1; i <= nMoves; i++)
    {
        int x = x1 + (x2 - x1) * i / nMoves;
        int y = y1 + (y2 - y1) * i / nMoves;
        Do([=] { plat::input_stylus_move(o.x + x, o.y + y); });
    }
    Do([=] { plat::input_stylus_up(o.x + x2, o.y + y2); });
}

void DeviceSession::Type(const std::string &keys)
{
    for (char c : keys)
    {
        unsigned vk = 0;
        char16_t ch = 0;
        switch (c)
        {
        case '\b':
            vk = VK_BACK;
            ch = 8;
            break;
        case ' ':
            vk = VK_SPACE;
            ch = ' ';
            break;
        case '.':
            vk = VK_OEM_PERIOD;
            ch = '.';
            break;
        case '-':
            vk = VK_OEM_MINUS;
            ch = '-';
            break;
        case '<':
            vk = VK_HOME;
            break;
        case '>':
            vk = VK_END;
            break;
        case '{':
            vk = VK_LEFT;
            break;
        case '}':
            vk = VK_RIGHT;
            break;
        default:
            vk = (c >= 'a' && c <= 'z') ? (unsigned)(c - 'a' + 'A') : (unsigned)c;
            ch = (char16_t)c;
            break;
        }
        Do([=] { plat::input_key(vk, ch); });
    }
}

void DeviceSession::Paste(const std::string &utf8)
{
    Do([=] { plat::input_paste(utf8); });
}

void DeviceSession::Softkey(int which)
{
    Do([=] { plat::input_softkey(which); });
}

void DeviceSession::Rotate(int degrees)
{
    Do([=] { plat::input_rotate(degrees); });
}

void DeviceSession::SetRegistry(const std::u16string &key, const std::u16string &name,
                                uint32_t value)
{
    Do([&] { plat::registry_set_dword(key, name, value); });
}

void DeviceSession::RemoveRegistry(const std::u16string &key, const std::u16string &name)
{
    Do([&] { plat::registry_remove(key, name); });
}

void DeviceSession::Wait(int ms)
{
    if (ms <= 0)
    {
        return;
    }
    Command command;
    command.advance_ms = ms;
    m_pImpl->Send(command);
}

int DeviceSession::Exit()
{
    if (!Exited())
    {
        Softkey(1);
    }
    if (!Exited())
    {
        // No soft keys: close the window the way any other close would.
        Do([] { PostMessageW(g_hWndMain, WM_CLOSE, 0, 0); });
    }
    m_pImpl->WaitIdle();
    return ExitCode();
}

bool DeviceSession::Exited() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->exited;
}

int DeviceSession::ExitCode() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->exit_code;
}

std::vector<std::string> DeviceSession::DebugLines()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->debug;
}

std::vector<std::string> DeviceSession::TraceLines()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->trace;
}

void DeviceSession::ClearOutput()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->debug.clear();
    m_pImpl->trace.clear();
}

std::string DeviceSession::EntryText()
{
    WCHAR sz[64] = {};
    Do([&] { GetWindowTextW(g_hWndEdit, sz, 64); });
    return Utf8(sz);
}

int DeviceSession::EntryCaret()
{
    DWORD dw = 0;
    Do([&] { dw = (DWORD)SendMessageW(g_hWndEdit, EM_GETSEL, 0, 0); });
    return HIWORD(dw);
}

uint32_t DeviceSession::ScreenPixel(int x, int y)
{
    COLORREF cr = 0;
    Do(
        [&]
        {
            HDC hdc = GetDC(NULL);
            cr = GetPixel(hdc, x, y);
            ReleaseDC(NULL, hdc);
        });
    return ((uint32_t)GetRValue(cr) << 16) | ((uint32_t)GetGValue(cr) << 8) | GetBValue(cr);
}

std::string Utf8(const WCHAR *psz)
{
    std::string out;
    for (const WCHAR *p = psz; *p; p++)
    {
        uint32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            p++;
        }
        if (c < 0x80)
        {
            out += (char)c;
        }
        else if (c < 0x800)
        {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
        else
        {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Utf16(const std::string &s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();)
    {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp;
        int n;
        if (c < 0x80)
        {
            cp = c;
            n = 1;
        }
        else if ((c >> 5) == 6)
        {
            cp = c & 0x1F;
            n = 2;
        }
        else if ((c >> 4) == 14)
        {
            cp = c & 0x0F;
            n = 3;
        }
        else
        {
            cp = c & 0x07;
            n = 4;
        }
        for (int k = 1; k < n && i + k < s.size(); k++)
        {
            cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
        }
        i += n;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        }
        else
        {
            out += (char16_t)cp;
        }
    }
    return out;
}
