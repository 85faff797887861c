#include "launcher/start_game.h"

#include <cstdlib>
#include <cstring>

namespace {
const char kGame[] = "kaz7.exe";

// `ascii` with its terminator, one UTF-16 unit a character.
void Widen(const char* ascii, WCHAR* wide) {
    size_t i = 0;
    do {
        wide[i] = static_cast<WCHAR>(ascii[i]);
    } while (ascii[i++] != '\0');
}
}  // namespace

bool StartGame(const WCHAR* folder) {
    size_t folder_length = 0;
    while (folder[folder_length] != 0) ++folder_length;
    WCHAR* program =
        static_cast<WCHAR*>(std::malloc((folder_length + sizeof kGame) * sizeof(WCHAR)));
    if (!program) return false;
    std::memcpy(program, folder, folder_length * sizeof(WCHAR));
    Widen(kGame, program + folder_length);
    // The game reads this as its command line; the system may write into the buffer.
    WCHAR command_line[sizeof kGame];
    Widen(kGame, command_line);

    STARTUPINFOW startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    std::memset(&started, 0, sizeof started);
    const BOOL ok = CreateProcessW(program, command_line, nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &started);
    std::free(program);
    if (!ok) return false;
    // The game runs on its own; the launcher never waits for it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}
