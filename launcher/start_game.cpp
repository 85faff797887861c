#include "launcher/start_game.h"

#include <cstdlib>
#include <cstring>

#include "settings/busy_retry.h"
#include "settings/system_error.h"

namespace {
const char kGame[] = "kaz7.exe";

// `ascii` with its terminator, one UTF-16 unit a character.
void Widen(const char* ascii, WCHAR* wide) {
    size_t i = 0;
    do {
        wide[i] = static_cast<WCHAR>(ascii[i]);
    } while (ascii[i++] != '\0');
}

// Whether a start refused with `error` may go through a moment later. A program holding
// the game's file does that: an updater writing it, or a virus scanner or the search
// indexer reading it without sharing right after it changed (a sharing or lock
// violation), or a replaced file still being deleted (access denied). A folder of the
// game's name stays one; a missing or broken file stays so too.
bool HeldForAMoment(DWORD error, const WCHAR* program) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    if (error != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = GetFileAttributesW(program);
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// One try. A refused start created no process, so trying again never starts two games.
bool TryStart(const WCHAR* program, DWORD* error) {
    // The game reads this as its command line; the system may write into the buffer.
    WCHAR command_line[sizeof kGame];
    Widen(kGame, command_line);
    STARTUPINFOW startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    std::memset(&started, 0, sizeof started);
    if (!CreateProcessW(program, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        *error = GetLastError();
        return false;
    }
    // The game runs on its own; the launcher never waits for it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}
}  // namespace

bool StartGame(const WCHAR* folder) {
    size_t folder_length = 0;
    while (folder[folder_length] != 0) ++folder_length;
    WCHAR* program =
        static_cast<WCHAR*>(std::malloc((folder_length + sizeof kGame) * sizeof(WCHAR)));
    if (!program) {
        ReportSystemError("can't start kaz7.exe", ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    std::memcpy(program, folder, folder_length * sizeof(WCHAR));
    Widen(kGame, program + folder_length);

    // A game file held for a moment is waited for as the settings file is: one budget of
    // short pauses, about a second in all.
    DWORD error = 0;
    bool started = TryStart(program, &error);
    for (int pauses = 0; !started && pauses < BusyRetry::kPauses; ++pauses) {
        if (!HeldForAMoment(error, program)) break;
        if (pauses == 0) ReportSystemError("kaz7.exe is busy, trying again", error);
        Sleep(BusyRetry::kPauseMs);
        started = TryStart(program, &error);
    }
    std::free(program);
    if (!started) ReportSystemError("can't start kaz7.exe", error);
    return started;
}
