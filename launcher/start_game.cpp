#include "launcher/start_game.h"

#include <cstring>

#include "dialog/show_text.h"
#include "files/busy_retry.h"
#include "files/system_error.h"
#include "files/wide_path.h"
#include "launcher/game_ready.h"
#include "launcher/launcher_texts.h"
#include "launcher/shell_start.h"
#include "launcher/virtual_store.h"

namespace {
const char kGame[] = "kaz7.exe";
// ERROR_ELEVATION_REQUIRED, which the cross-compiler's headers do not name.
constexpr DWORD kElevationRequired = 740;

// One try. A refused start created no process, so trying again never starts two games.
bool TryStart(const WCHAR* program, DWORD* error) {
    // The game reads this as its command line; the system may write into the buffer.
    WCHAR command_line[sizeof kGame];
    WidenAscii(kGame, command_line, sizeof kGame);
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
    // The game runs on its own; the launcher only waits until it has read "kaz7.ini".
    CloseHandle(started.hThread);
    WaitForGameReady(started.hProcess);
    CloseHandle(started.hProcess);
    return true;
}

// A game marked to run as administrator (by the player in its properties, or by its
// installer): the launcher's own process creation is refused every time, and only the
// shell shows the elevation prompt that starts it. Nothing else goes to the shell.
bool NeedsElevation(DWORD error) {
    return error == kElevationRequired;
}

// A game that needs elevation reads the folder's own "kaz7.ini"; where the system keeps the
// launcher's save in the player's store instead, the save went where that game never looks.
// The player is told so, and what to do, before the game starts (through the shell, as the
// start button asked): with the settings it had, not these.
void TellWhereTheElevatedGameMissesTheSave(const WCHAR* folder) {
    if (SettingsKeptInVirtualStore(folder)) ShowWarning(nullptr, kSettingsMissTheElevatedGame);
}

// What the shell's answer means for the launcher: a prompt the player declined is their
// choice, not a failure to tell them about.
GameStart AfterShell(DWORD error) {
    if (error == 0) return GameStart::kStarted;
    if (error == ERROR_CANCELLED) {
        ReportSystemError("kaz7.exe not started, the player declined to elevate it", error);
        return GameStart::kDeclined;
    }
    ReportSystemError("can't start kaz7.exe through the shell", error);
    return GameStart::kFailed;
}
}  // namespace

GameStart StartGame(const WCHAR* folder, SaveTurn* turn) {
    size_t folder_length = 0;
    while (folder[folder_length] != 0) ++folder_length;
    WidePath folder_path, game;
    if (!folder_path.Assign(folder, folder_length) || !folder_path.WithSuffix(kGame, &game)) {
        ReportSystemError("can't start kaz7.exe", ERROR_NOT_ENOUGH_MEMORY);
        return GameStart::kFailed;
    }
    const WCHAR* const program = game.Text();

    // A game file held for a moment (an updater writing it, a virus scanner or the search
    // indexer reading it without sharing right after it changed) is waited for as the
    // settings file is: one budget of short pauses, about a second in all.
    BusyRetry retry;
    DWORD error = 0;
    bool started = false;
    for (bool told = false; !(started = TryStart(program, &error)); told = true) {
        if (!told && BusyRetry::HeldForAMoment(error, program)) {
            ReportSystemError("kaz7.exe is busy, trying again", error);
        }
        if (!retry.Again(error, program)) break;
    }
    GameStart result = started ? GameStart::kStarted : GameStart::kFailed;
    if (!started && NeedsElevation(error)) {
        ReportSystemError("kaz7.exe needs elevation, starting it through the shell", error);
        // The player may leave the prompt open longer than a second launcher waits for its
        // turn; that launcher's save must not fail for it.
        if (turn != nullptr) turn->LetGo();
        TellWhereTheElevatedGameMissesTheSave(folder);
        result = AfterShell(StartThroughShell(program, folder));
    } else if (!started) {
        ReportSystemError("can't start kaz7.exe", error);
    }
    return result;
}
