#include "launcher/StartGame.h"

#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {
const char kGame[] = "kaz7.exe";
}

bool StartGame(const char* folder) {
    const size_t folder_length = std::strlen(folder);
    char* program = static_cast<char*>(std::malloc(folder_length + sizeof kGame));
    if (!program) return false;
    std::memcpy(program, folder, folder_length);
    std::memcpy(program + folder_length, kGame, sizeof kGame);
    // The game reads this as its command line; the system may write into the buffer.
    char command_line[sizeof kGame];
    std::memcpy(command_line, kGame, sizeof kGame);

    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    std::memset(&started, 0, sizeof started);
    const BOOL ok = CreateProcessA(program, command_line, nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &started);
    std::free(program);
    if (!ok) return false;
    // The game runs on its own; the launcher never waits for it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}
