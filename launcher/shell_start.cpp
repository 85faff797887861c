#include "launcher/shell_start.h"

#include <cstring>

#include "input/system_library.h"
#include "launcher/game_ready.h"

namespace {
const WCHAR kShellLibrary[] = {'s', 'h', 'e', 'l', 'l', '3', '2', '.', 'd', 'l', 'l', 0};
const WCHAR kStaticClass[] = {'S', 'T', 'A', 'T', 'I', 'C', 0};

typedef BOOL(WINAPI* ShellExecuteExWCall)(SHELLEXECUTEINFOW* info);

// The system's reason for a failed call; never 0, which would read as a start.
DWORD LastFailure() {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

// The window the system's elevation prompt is asked for on behalf of. The prompt comes to
// the front only for a program whose window is in front when it asks; for any other it
// only flashes in the taskbar, and the player sees nothing happen after "ゲーム開始" (Microsoft
// documents this for a missing or bad owner window: "pass the currently active HWnd").
// The dialog is gone by now, so the launcher puts a window of its own in front: a plain
// window of a system class, of no size, where the dialog was, without a taskbar button. The
// launcher may still take the foreground, as the process that had the player's last input
// (the click on the start button, or the OK of its own notice). Null when it can't be made:
// the start goes on without it, as before.
HWND PutPromptOwnerInFront() {
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, kStaticClass, nullptr, WS_POPUP | WS_VISIBLE, x,
                                 y, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (owner != nullptr) SetForegroundWindow(owner);
    // The prompt is a process the system starts, not the launcher: where it shows on the
    // player's own desktop (the secure desktop switched off), it may only take the
    // foreground if the launcher lets any process take it. The leave lasts until the
    // player's next input.
    AllowSetForegroundWindow(ASFW_ANY);
    return owner;
}

DWORD Start(ShellExecuteExWCall shell_execute, HWND owner, const WCHAR* program,
            const WCHAR* folder) {
    SHELLEXECUTEINFOW info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // The launcher ends right after this call, so the shell must finish the start first;
    // a failure is the launcher's to show, in its own warning.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = nullptr;  // the default verb, as a double click
    info.lpFile = program;
    info.lpDirectory = folder;
    info.nShow = SW_SHOWNORMAL;
    // The game's process too, where the shell has one to give: the launcher waits until the
    // game has read its settings (game_ready.h).
    info.fMask |= SEE_MASK_NOCLOSEPROCESS;
    if (!shell_execute(&info)) return LastFailure();
    if (info.hProcess != nullptr) {
        WaitForGameReady(info.hProcess);
        CloseHandle(info.hProcess);
    }
    return 0;
}
}  // namespace

DWORD StartThroughShell(const WCHAR* program, const WCHAR* folder) {
    // Never a shell32.dll from the game's folder, where mod loaders are put. Loaded for
    // good: the shell may still have work of this start queued on threads of its own after
    // the call returns, and the launcher ends soon after anyway.
    HMODULE shell = LoadSystemLibrary(kShellLibrary);
    if (shell == nullptr) return LastFailure();
    const FARPROC found = GetProcAddress(shell, "ShellExecuteExW");
    if (found == nullptr) return LastFailure();
    HWND owner = PutPromptOwnerInFront();
    const DWORD error =
        Start(reinterpret_cast<ShellExecuteExWCall>(reinterpret_cast<void (*)()>(found)), owner,
              program, folder);
    if (owner != nullptr) DestroyWindow(owner);
    return error;
}
