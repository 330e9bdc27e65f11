// Runs the program on a headless device inside the test process: a host with a virtual
// clock whose waits hand control to the test thread. Every command runs on the device's
// thread while the device is idle and returns once it is idle again, so the program's
// globals can be read between commands.
#pragma once

#include "steps.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RegistryValue
{
    std::u16string key;
    std::u16string name;
    uint32_t value;
};

struct SessionOptions
{
    int rotation = 0;
    std::vector<RegistryValue> registry;
    // Runs on the device thread after the device started and before the program runs.
    std::function<void()> before_program;
};

// The options that do before start what the steps say: turn the device, change the
// registry, open windows of other programs.
SessionOptions OptionsBefore(const test::steps &before);

class DeviceSession
{
  public:
    DeviceSession();
    ~DeviceSession();

    // Starts the device and the program and returns once the program's loop is idle.
    void Start(const SessionOptions &options = SessionOptions());

    // Runs fn on the device thread, then lets the device run until it is idle.
    void Do(const std::function<void()> &fn);

    // Runs the steps after start, calling look at each look step.
    void Run(const test::steps &steps, const std::function<void()> &look = nullptr);

    // Input in device screen coordinates.
    void Down(int x, int y);
    void Move(int x, int y);
    void Up(int x, int y);
    void Tap(int x, int y);
    // A press with several moves evenly to the end point, then the lift there.
    void Drag(int x1, int y1, int x2, int y2, int nMoves);
    // Keys in the notation of keys.h.
    void Type(const std::string &keys);
    // A key by the name steps give it: backspace, space, left, right, home or end.
    void Key(const std::string &name);
    void Paste(const std::string &utf8);
    void Softkey(int which);
    void Rotate(int degrees);
    // Changes the device's registry while the program runs.
    void SetRegistry(const std::u16string &key, const std::u16string &name, uint32_t value);
    void RemoveRegistry(const std::u16string &key, const std::u16string &name);
    // Advances the virtual clock one millisecond at a time.
    void Wait(int ms);

    // Lifts the finger that is not down anywhere harmful, taps "Exit" and returns the
    // program's exit code.
    int Exit();
    bool Exited() const;
    int ExitCode() const;

    std::vector<std::string> DebugLines();
    std::vector<std::string> TraceLines();
    void ClearOutput();

    // The entry field's text (UTF-8) and caret end.
    std::string EntryText();
    int EntryCaret();

    // The result shown for the named unit of the current category; false when the category
    // has no such unit.
    bool ShownValue(const std::string &unit, std::string *value);

    // A pixel of the screen, as 0x00RRGGBB.
    uint32_t ScreenPixel(int x, int y);
    // Where the screen differs from what the device presented of it to its host ("" when
    // nowhere).
    std::string UnshownChange();

    // Where the main window's client area starts on the screen.
    POINT ClientOrigin();
    RECT ClientRect();

  private:
    struct Impl;
    Impl *m_pImpl;
};

// Every unit of the values is shown in the current category with its result.
void ExpectShown(DeviceSession &session,
                 const std::vector<std::pair<std::string, std::string>> &values);

std::string Utf8(const WCHAR *psz);
std::u16string Utf16(const std::string &s);
