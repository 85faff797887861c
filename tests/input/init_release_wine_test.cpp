// Against the real DirectInput 8 (under Wine: no controller attached): opening the input
// devices the way the dialog does reports no controller, and giving them back leaves no
// interface behind. The keyboard, which the dialog skips, is opened and read once too.
#include "input/mox_di_input.h"
#include "tests/support/check.h"

namespace {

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
    CHECK(window != nullptr, "test window created");
    CHECK(AllNull(g_input) && !g_input.kb.di && g_input.count == 0, "idle at start");

    CHECK(g_input.Init(instance, window, 1) == 0, "Init without keyboard reports no controller");
    CHECK(g_input.di != nullptr, "DirectInput was created");
    CHECK(g_input.count == 0, "no controller slot filled");
    CHECK(!g_input.kb.device && !g_input.kb.di, "keyboard left alone");
    g_input.Release();
    CHECK(AllNull(g_input) && !g_input.kb.di, "every interface pointer null after Release");
    g_input.Release();
    CHECK(AllNull(g_input), "second Release harmless");

    CHECK(g_input.Init(instance, window, 0) == 0, "Init with keyboard reports no controller");
    CHECK(g_input.di != nullptr && g_input.kb.device != nullptr, "keyboard created");
    g_input.kb.Update();
    g_input.kb.Update();
    CHECK(g_input.kb.held[10] == 0 && g_input.kb.pressed[10] == 0, "keyboard read");
    g_input.Release();
    CHECK(AllNull(g_input), "device pointers null after Release");

    if (window) DestroyWindow(window);
    return check::Finish();
}
