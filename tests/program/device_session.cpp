// The session that drives the program through the test host, in the test process.
#include "device_session.h"

#include "keys.h"
#include "test_host.h"
#include "device/device.h"
#include "registry/registry.h"
#include "core/catalogue.h"
#include "state/handles.h"
#include "state/state.h"
#include "user/hooks.h"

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

// One piece of work for the device thread: fn runs first, then the clock advances by advance_ms.
// Do fills only fn and Wait only advance_ms; the half left empty is skipped.
struct Command
{
    std::function<void()> fn;
    int advance_ms = 0;
};

} // namespace

// State shared by the test thread and the device thread. The mutex guards commands, idle, exited
// and exit_code, and cv announces their changes; running_program and advance_remaining are used by
// the device thread alone, without the lock.
struct DeviceSession::Impl : public test::host
{
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Command> commands;
    bool idle = false;
    bool running_program = false;
    bool exited = false;
    int exit_code = -1;
    int advance_remaining = 0;
    std::thread thread;

    // The device has nothing to do at the current time: step the clock while a wait
    // command lasts, otherwise report idle and take the next command.
    void wait(uint64_t) override
    {
        // A wait during device startup returns at once. Reporting idle here would let Start return
        // before the program runs.
        if (!running_program)
        {
            return;
        }
        // Later milliseconds of a Wait. For 3 ms the command itself steps the clock once and
        // leaves 2 here; two more calls use those up, and the next one reports idle. Returning
        // after each step lets the device handle what falls due at that millisecond.
        if (advance_remaining > 0)
        {
            advance_remaining--;
            clock_ms++;
            return;
        }
        Command command;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Only Send clears this flag again. The lock is released before the command runs, so
            // the test thread can wait on cv in the meantime.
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
        // The first millisecond passes right away, which is why one less is left for the following
        // calls.
        if (command.advance_ms > 0)
        {
            advance_remaining = command.advance_ms - 1;
            clock_ms++;
        }
    }

    // Blocks the test thread until the device is idle or the program has ended; a program that has
    // ended no longer reports idle, so both flags must be checked. Before Start nothing sets
    // either flag and the call runs into the timeout, which ends the whole test process.
    void WaitIdle()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!cv.wait_for(lock, kDeviceTimeout, [this] { return idle || exited; }))
        {
            ADD_FAILURE() << "the device did not become idle";
            std::abort();
        }
    }

    // Hands one command to the device and returns when its effects have settled. Once the program
    // has exited the command is silently dropped, so results that fn would have filled keep their
    // initial values.
    void Send(Command command)
    {
        WaitIdle();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (exited)
            {
                return;
            }
            // Cleared under the same lock as the push. Otherwise the last WaitIdle could see the
            // idle state from before the command and return too early.
            idle = false;
            commands.push_back(std::move(command));
        }
        cv.notify_all();
        WaitIdle();
    }
};

DeviceSession::DeviceSession() : m_pImpl(new Impl) {}

// The thread is joinable only if Start was called. A program still running after Exit leaves its
// thread blocked waiting for commands, so it is detached, as a join would never return.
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
            // Registry values and before_program come after the device has started and before the
            // program runs, so the program finds them in place from its first line.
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
            // The exit code and the flag change under one lock, so whoever sees exited also reads
            // the real code and not the initial -1.
            std::lock_guard<std::mutex> lock(p->mutex);
            p->exit_code = code;
            p->exited = true;
            p->cv.notify_all();
        });
    p->WaitIdle();
}

// Returns only after fn has run and the device is idle, so callers may capture locals by
// reference. fn must not call Do itself: it would wait on the device thread for an idle state that
// only this thread can report.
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
    Do([=] { plat::input_stylus_down(x, y); });
}

void DeviceSession::Move(int x, int y)
{
    Do([=] { plat::input_stylus_move(x, y); });
}

void DeviceSession::Up(int x, int y)
{
    Do([=] { plat::input_stylus_up(x, y); });
}

// Press and lift are separate commands, so the program has finished with the press before the lift
// arrives.
void DeviceSession::Tap(int x, int y)
{
    Down(x, y);
    Up(x, y);
}

// From y 300 to 120 in 12 moves the steps are 285, 270 and so on down to 120. Multiplying before
// dividing makes the last move land exactly on the end point; with nMoves 0 the loop is skipped
// and the lift still happens there.
void DeviceSession::Drag(int x1, int y1, int x2, int y2, int nMoves)
{
    Down(x1, y1);
    for (int i = 1; i <= nMoves; i++)
    {
        Move(x1 + (x2 - x1) * i / nMoves, y1 + (y2 - y1) * i / nMoves);
    }
    Up(x2, y2);
}

// One command per character, so the program has handled a key before the next is pressed.
void DeviceSession::Type(const std::string &keys)
{
    for (char c : keys)
    {
        test::key_press k = test::key_for(c);
        Do([=] { plat::input_key(k.vk, k.ch, k.ctrl, k.shift); });
    }
}

// Translates the name to its character in the key notation and types it, so "home" becomes '<'. An
// unknown name records a failure and presses nothing.
void DeviceSession::Key(const std::string &name)
{
    static const std::pair<const char *, char> kKeys[] = {
        {"backspace", '\b'}, {"space", ' '}, {"left", '{'},
        {"right", '}'},      {"home", '<'},  {"end", '>'},
    };
    for (const auto &k : kKeys)
    {
        if (name == k.first)
        {
            Type(std::string(1, k.second));
            return;
        }
    }
    ADD_FAILURE() << "no key named " << name;
}

// The meaning of numbers and words depends on the kind of step; a drag, for instance, needs five
// numbers, the two points and the move count. look runs on the test thread while the device is
// idle, so it may call session methods itself.
void DeviceSession::Run(const test::steps &steps, const std::function<void()> &look)
{
    for (const test::step &st : steps.list)
    {
        const std::vector<int64_t> &n = st.numbers;
        switch (st.what)
        {
        case test::step::down:
            Down((int)n[0], (int)n[1]);
            break;
        case test::step::move:
            Move((int)n[0], (int)n[1]);
            break;
        case test::step::up:
            Up((int)n[0], (int)n[1]);
            break;
        case test::step::tap:
            Tap((int)n[0], (int)n[1]);
            break;
        case test::step::drag:
            Drag((int)n[0], (int)n[1], (int)n[2], (int)n[3], (int)n[4]);
            break;
        case test::step::type:
            Type(st.words[0]);
            break;
        case test::step::key:
            Key(st.words[0]);
            break;
        case test::step::paste:
            Paste(st.words[0]);
            break;
        case test::step::softkey:
            Softkey((int)n[0]);
            break;
        case test::step::rotate:
            Rotate((int)n[0]);
            break;
        case test::step::wait:
            Wait((int)n[0]);
            break;
        case test::step::reg:
            SetRegistry(Utf16(st.words[0]), Utf16(st.words[1]), (uint32_t)n[0]);
            break;
        case test::step::unreg:
            RemoveRegistry(Utf16(st.words[0]), Utf16(st.words[1]));
            break;
        case test::step::look:
            if (look)
            {
                look();
            }
            break;
        case test::step::decoy:
            ADD_FAILURE() << "a decoy goes before the program starts";
            break;
        }
    }
}

SessionOptions OptionsBefore(const test::steps &before)
{
    SessionOptions options;
    std::vector<test::step> device_steps;
    for (const test::step &st : before.list)
    {
        // Rotation is a setting of the device start, so it is taken out of the list; with several
        // rotate steps the last one wins. The other steps keep their order.
        if (st.what == test::step::rotate)
        {
            options.rotation = (int)st.numbers[0];
        }
        else
        {
            device_steps.push_back(st);
        }
    }
    // Captured by value because the function outlives this call. An unsuitable step is reported
    // only when a session started with these options runs it.
    options.before_program = [device_steps]
    {
        for (const test::step &st : device_steps)
        {
            if (st.what == test::step::reg)
            {
                plat::registry_set_dword(Utf16(st.words[0]), Utf16(st.words[1]),
                                         (uint32_t)st.numbers[0]);
            }
            else if (st.what == test::step::unreg)
            {
                plat::registry_remove(Utf16(st.words[0]), Utf16(st.words[1]));
            }
            else if (st.what == test::step::decoy)
            {
                plat::create_foreign_window(Utf16(st.words[0]), Utf16(st.words[1]), nullptr);
            }
            else
            {
                ADD_FAILURE() << "only the device can be changed before the program starts";
            }
        }
    };
    return options;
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

// Each millisecond takes a separate wait call from the device, and all of them must fit within the
// real-time limit of WaitIdle.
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

// Tries the soft key first and then a posted WM_CLOSE, which the program's own loop picks up after
// the command has returned. Returns -1 if the program is still running after both.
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

// After a command the answer is settled, since Send has already waited for the program to be idle
// or ended.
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

// Reads the host directly and not through Do, so the lines can still be fetched after the program
// has exited.
std::vector<std::string> DeviceSession::DebugLines()
{
    return m_pImpl->debug();
}

std::vector<std::string> DeviceSession::TraceLines()
{
    return m_pImpl->trace();
}

void DeviceSession::ClearOutput()
{
    m_pImpl->clear();
}

std::string DeviceSession::EntryText()
{
    // Holds 63 characters and the terminator; longer text is cut off.
    WCHAR sz[64] = {};
    Do([&] { GetWindowTextW(g_hWndEdit, sz, 64); });
    return Utf8(sz);
}

int DeviceSession::EntryCaret()
{
    DWORD dw = 0;
    Do([&] { dw = (DWORD)SendMessageW(g_hWndEdit, EM_GETSEL, 0, 0); });
    // EM_GETSEL packs the selection start in the low word and its end in the high word; without a
    // selection both are the caret.
    return HIWORD(dw);
}

// Searches the slots of the current category and stops at the first match. If the unit is missing,
// *value is left as it was; a unit without a result gives true and an empty text.
bool DeviceSession::ShownValue(const std::string &unit, std::string *value)
{
    bool found = false;
    Do(
        [&]
        {
            for (int e = 0; e < UNIT_SLOTS && !found; e++)
            {
                const UnitEntry &u = g_aUnit[g_state.nCategory][e];
                // Unused slots have an empty name and are skipped, so asking for "" finds nothing.
                if (u.szName[0] && Utf8(u.szName) == unit)
                {
                    *value = Utf8(u.szValue);
                    found = true;
                }
            }
        });
    return found;
}

// Waits first, so the comparison does not run while the device is still drawing.
std::string DeviceSession::UnshownChange()
{
    m_pImpl->WaitIdle();
    return m_pImpl->unshown_change();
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
    // COLORREF keeps red in the lowest byte, so the channels are swapped: RGB(4, 0, 0) is 0x000004
    // there and 0x040000 here.
    return ((uint32_t)GetRValue(cr) << 16) | ((uint32_t)GetGValue(cr) << 8) | GetBValue(cr);
}

// A missing unit fails the first check and leaves shown empty; the loop goes on, so one run
// reports every mismatch.
void ExpectShown(DeviceSession &session,
                 const std::vector<std::pair<std::string, std::string>> &values)
{
    for (const auto &value : values)
    {
        std::string shown;
        EXPECT_TRUE(session.ShownValue(value.first, &shown)) << value.first;
        EXPECT_EQ(shown, value.second) << value.first;
    }
}

std::string Utf8(const WCHAR *psz)
{
    return plat::to_utf8(psz);
}

std::u16string Utf16(const std::string &s)
{
    return plat::to_utf16(s);
}
