// Against the real DirectInput 8 (under Wine: no controller attached): opening the input
// devices the way the dialog does reports no controller, and giving them back leaves no
// interface behind. The keyboard, which the dialog skips, is opened and read once too.
#include <cstdio>

#include "input/mox_di_input.h"
#include "tests/support/check.h"

namespace {

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    CHECK(ok, "%s", what);
}

bool AllNull(const MoxDiInput& input) {
    if (input.di || input.kb.device) return false;
    for (const MoxDiJoy& j : input.joy) {
        if (j.device) return false;
    }
    return true;
}

}  // namespace

int main() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window = CreateWindowExA(0, "STATIC", "input devices", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, instance, nullptr);
    Check(window != nullptr, "test window created");
    Check(AllNull(g_input) && !g_input.kb.di && g_input.count == 0, "idle at start");

    Check(g_input.Init(instance, window, 1) == 0, "Init without keyboard reports no controller");
    Check(g_input.di != nullptr, "DirectInput was created");
    Check(g_input.count == 0, "no controller slot filled");
    Check(!g_input.kb.device && !g_input.kb.di, "keyboard left alone");
    g_input.Release();
    Check(AllNull(g_input) && !g_input.kb.di, "every interface pointer null after Release");
    g_input.Release();
    Check(AllNull(g_input), "second Release harmless");

    Check(g_input.Init(instance, window, 0) == 0, "Init with keyboard reports no controller");
    Check(g_input.di != nullptr && g_input.kb.device != nullptr, "keyboard created");
    g_input.kb.Update();
    g_input.kb.Update();
    Check(g_input.kb.held[10] == 0 && g_input.kb.pressed[10] == 0, "keyboard read");
    g_input.Release();
    Check(AllNull(g_input), "device pointers null after Release");

    if (window) DestroyWindow(window);
    return check::Finish();
}
