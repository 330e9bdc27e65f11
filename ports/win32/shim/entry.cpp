// The program's start on a desktop: the shell's bars, then the program's WinMain with its
// Unicode command line. A scripted run (TAVORIN_SCRIPT names the script, TAVORIN_OUTPUT the
// file its lines go to) reads the script first and runs its commands from the message loop;
// "exit N" is written when WinMain returns before the script's end.
#include "shim.h"

#include <cstdlib>

namespace shim {
bool scripted = false;
} // namespace shim

static std::wstring environment(const wchar_t *name) {
    const wchar_t *v = _wgetenv(name);
    return v ? v : L"";
}

extern "C" int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
    std::wstring script = environment(L"TAVORIN_SCRIPT");
    shim::open_output(environment(L"TAVORIN_OUTPUT"));
    if (!script.empty()) {
        std::string error;
        if (!shim::load_script(script, error)) {
            shim::emit("error " + error);
            shim::close_output();
            return 2;
        }
        shim::scripted = true;
        shim::run_before_start();
    }
    shim::shell_start();
    int code = WinMain(hInstance, nullptr, lpCmdLine, shim::scripted ? SW_SHOW : nCmdShow);
    if (!shim::script_finished()) shim::emit("exit " + std::to_string(code));
    shim::close_output();
    return code;
}
