#include "launcher/StartGame.h"

#include <cstring>

#include "platform.h"

bool StartGame(const std::string& folder) {
    const std::string program = folder + "kaz7.exe";
    // The game reads this as its command line; the system may write into the buffer.
    char command_line[] = "kaz7.exe";
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    std::memset(&started, 0, sizeof started);
    if (!CreateProcessA(program.c_str(), command_line, nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        return false;
    }
    // The game runs on its own; the launcher never waits for it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}
