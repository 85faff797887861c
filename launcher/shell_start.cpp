#include "launcher/shell_start.h"

#include <cstring>

#include "input/system_library.h"
#include "launcher/game_ready.h"

namespace {
const WCHAR kShellLibrary[] = {'s', 'h', 'e', 'l', 'l', '3', '2', '.', 'd', 'l', 'l', 0};

typedef BOOL(WINAPI* ShellExecuteExWCall)(SHELLEXECUTEINFOW* info);

// The system's reason for a failed call; never 0, which would read as a start.
DWORD LastFailure() {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

DWORD Start(ShellExecuteExWCall shell_execute, const WCHAR* program, const WCHAR* folder) {
    SHELLEXECUTEINFOW info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // The launcher ends right after this call, so the shell must finish the start first;
    // a failure is the launcher's to show, in its own warning.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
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
    // Never a shell32.dll from the game's folder, where mod loaders are put.
    HMODULE shell = LoadSystemLibrary(kShellLibrary);
    if (shell == nullptr) return LastFailure();
    DWORD error = 0;
    const FARPROC found = GetProcAddress(shell, "ShellExecuteExW");
    if (found == nullptr) {
        error = LastFailure();
    } else {
        error = Start(reinterpret_cast<ShellExecuteExWCall>(reinterpret_cast<void (*)()>(found)),
                      program, folder);
    }
    FreeLibrary(shell);
    shell = nullptr;
    return error;
}
