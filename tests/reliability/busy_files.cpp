// A file another program holds while the launcher saves: a virus scanner or a sync client
// that opens "kaz7.ini" (or a new file left behind) right as the player presses start. A
// holder that lets go within the second the save waits must not cost the save; one that
// never lets go must end in the warning and -1 within two seconds, the file as it was.
// The same holder as the launcher starts must not make it show the defaults, which the
// start button would then save over the player's settings; held beyond the wait, the
// player is told, and nothing is shown or saved. The game's own file, held by an updater as
// the launcher starts it, is waited for the same way; the game starts once.
#include <cstdio>
#include <string>

#include "cases.h"
#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "launcher/launcher_texts.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace reliability {

namespace {

const DWORD kExitFailure = 0xFFFFFFFF;
const DWORD kForGood = INFINITE;

struct BusyCase {
    const char* name;
    const char* file;  // in the game folder
    DWORD access;
    DWORD share;
    DWORD hold_ms;  // after the dialog has gone, that is into the save
};

const BusyCase kCases[] = {
    {"kaz7.ini read without sharing, let go after 300 ms", "kaz7.ini", GENERIC_READ, 0, 300},
    {"kaz7.ini read, shared for reading, let go after 300 ms", "kaz7.ini", GENERIC_READ,
     FILE_SHARE_READ, 300},
    {"a left-over kaz7.ini.new held, let go after 300 ms", "kaz7.ini.new",
     GENERIC_READ | GENERIC_WRITE, 0, 300},
    {"kaz7.ini read without sharing, never let go", "kaz7.ini", GENERIC_READ, 0, kForGood},
    {"kaz7.ini read and written, never let go", "kaz7.ini", GENERIC_READ | GENERIC_WRITE, 0,
     kForGood},
};

bool Running(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// The holder lets go in the middle of the save: the save must go through.
void LetGoInTime(LauncherRun& run, const BusyCase& c, HANDLE* holder, HANDLE launcher,
                 const std::string& expected) {
    if (!CHECK(StartAndWaitForDialogToClose(run.Session()), "the dialog closes")) return;
    const DWORD closed = GetTickCount();
    Sleep(c.hold_ms);
    // Still saving when the holder lets go: the holder was met, not missed.
    CHECK(Running(launcher), "the launcher still saving when the holder lets go");
    CloseHandle(*holder);
    *holder = INVALID_HANDLE_VALUE;
    DWORD exit_code = 1;
    if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
    const DWORD ended = GetTickCount() - closed;
    ExpectSaved(run, expected);
    std::printf("  dialog closed to launcher ended: %lu ms\n", static_cast<unsigned long>(ended));
}

// The holder stays: the warning within two seconds of the press, after about one second
// of trying, and nothing written.
void HeldForGood(LauncherRun& run, HANDLE* holder, const std::string& old_file) {
    const DWORD pressed = GetTickCount();
    run.Session().PressLater(kStart);
    ExpectLauncherWarning(run.Session(), kCannotWriteSettings);
    const DWORD to_warning = GetTickCount() - pressed;
    CHECK(to_warning >= 900, "the save tried for about a second, warned after %lu ms", to_warning);
    CHECK(to_warning <= 2000, "the warning within two seconds of the press, came after %lu ms",
          to_warning);
    DWORD exit_code = 0;
    if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, kExitFailure);
    std::printf("  start pressed to warning: %lu ms\n", static_cast<unsigned long>(to_warning));
    CloseHandle(*holder);
    *holder = INVALID_HANDLE_VALUE;
    ExpectNothingWritten(run, &old_file);
}

const DWORD kHeldAtStartMs = 500;

DWORD WINAPI LetGoLater(LPVOID holder) {
    Sleep(kHeldAtStartMs);
    CloseHandle(static_cast<HANDLE>(holder));
    return 0;
}

// kaz7.ini held without sharing as the launcher starts, let go half a second later: the
// dialog shows the player's settings, and Exit leaves the file as it was.
void HeldAtStart(const Programs& programs, const std::string& old_file) {
    const check::Context context("held at start");
    const int failures_before = check::Failures();
    LauncherRun run(programs, &old_file);
    HANDLE holder = CreateFileW(run.IniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (run.Ready() && CHECK(holder != INVALID_HANDLE_VALUE, "kaz7.ini held")) {
        HANDLE letter = CreateThread(nullptr, 0, LetGoLater, holder, 0, nullptr);
        if (!CHECK(letter != nullptr, "a thread lets go of kaz7.ini")) CloseHandle(holder);
        const DWORD started = GetTickCount();
        if (run.Open()) {
            const DWORD to_dialog = GetTickCount() - started;
            DialogReading reading = ReadDialog(run.Session(), 0, 0);
            CHECK(samples::FileText(reading.saved) == old_file,
                  "the dialog shows the player's settings, not the defaults");
            run.Session().Press(kExit);
            DWORD exit_code = 1;
            if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
            ExpectNothingWritten(run, &old_file);
            std::printf("  start to dialog: %lu ms\n", static_cast<unsigned long>(to_dialog));
        }
        if (letter) {
            WaitForSingleObject(letter, kTimeoutMs);
            CloseHandle(letter);
        }
    } else if (holder != INVALID_HANDLE_VALUE) {
        CloseHandle(holder);
    }
    ReportCase("busy file",
               check::Format("kaz7.ini held as the launcher starts, let go after %lu ms",
                             static_cast<unsigned long>(kHeldAtStartMs)),
               failures_before, run);
}

// The game's file written without sharing, as an updater does, from before the press of
// start until `hold_ms` after the launcher has met it (it says so as it first finds the
// file held): the save goes through, and the start of the game waits for the holder, or
// ends in the warning. Let go by what the launcher said, not by a time from the press, so
// that a save slower than that time can't make the start miss the holder and pass
// unwaited; a start that does not wait shows as a launcher ended while the file was held.
struct GameHold {
    const char* name;
    DWORD hold_ms;
};

const GameHold kGameHolds[] = {
    {"kaz7.exe written without sharing, let go 300 ms after the start met it", 300},
    {"kaz7.exe written without sharing, never let go", kForGood},
};

const char kGameBusy[] = "kaz7 config: kaz7.exe is busy, trying again: error 32: ";

// The record of the game's starts, one pair of lines each.
int GameStarts(const LauncherRun& run) {
    std::string record;
    int lines = 0;
    if (files::ReadBytes(run.Folder().Game() + L"started.txt", &record)) {
        for (char c : record) lines += c == '\n';
    }
    return lines / 2;
}

bool Says(LauncherRun& run, const char* line) {
    return run.Session().DebugOutput().find(line) != std::string::npos;
}

// Waits until the launcher says `line` or ends. The launcher stops at each line until its
// debugger has taken it in, so a launcher that has ended has said all it will.
bool SaidBeforeItEnded(LauncherRun& run, HANDLE launcher, const char* line) {
    const DWORD started = GetTickCount();
    while (!Says(run, line) && Running(launcher)) {
        if (GetTickCount() - started > kTimeoutMs) return false;
        Sleep(5);
    }
    return Says(run, line);
}

void GameFileHeld(const Programs& programs, const std::string& old_file, const GameHold& c) {
    const check::Context context(c.name);
    const int failures_before = check::Failures();
    LauncherRun run(programs, &old_file);
    if (run.Ready() && run.Open()) {
        DialogReading reading = ReadDialog(run.Session(), 0, 0);
        CHECK(reading.warning == nullptr, "the dialog is ready to start");
        const std::string expected = samples::FileText(reading.saved);
        HANDLE holder =
            CreateFileW((run.Folder().Game() + L"kaz7.exe").c_str(), GENERIC_READ | GENERIC_WRITE,
                        0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        HANDLE launcher = OpenProcess(SYNCHRONIZE, FALSE, run.Session().ProcessId());
        if (CHECK(holder != INVALID_HANDLE_VALUE, "kaz7.exe held") &&
            CHECK(launcher != nullptr, "the launcher can be watched")) {
            if (c.hold_ms == kForGood) {
                const DWORD pressed = GetTickCount();
                run.Session().PressLater(kStart);
                ExpectLauncherWarning(run.Session(), kCannotStartGame);
                const DWORD to_warning = GetTickCount() - pressed;
                CHECK(to_warning >= 900, "the start tried for about a second, warned after %lu ms",
                      to_warning);
                CHECK(to_warning <= 2000, "the warning within two seconds, came after %lu ms",
                      to_warning);
                DWORD exit_code = 0;
                if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, kExitFailure);
                std::printf("  start pressed to warning: %lu ms\n",
                            static_cast<unsigned long>(to_warning));
                CloseHandle(holder);
                holder = INVALID_HANDLE_VALUE;
                std::string now;
                CHECK(run.Ini(&now) && now == expected, "the settings saved before the start");
                CHECK(!run.GameStarted(false), "no game started");
                CHECK(Says(run, "kaz7 config: can't start kaz7.exe: error 32: "),
                      "the launcher said why");
            } else if (CHECK(StartAndWaitForDialogToClose(run.Session()), "the dialog closes")) {
                const DWORD closed = GetTickCount();
                const bool met = SaidBeforeItEnded(run, launcher, kGameBusy);
                const DWORD to_met = GetTickCount() - closed;
                CHECK(met, "the start met the held file and said it waits (%s): %s",
                      Running(launcher) ? "still running" : "ended while the file was held",
                      run.Session().DebugOutput().c_str());
                if (met) {
                    Sleep(c.hold_ms);
                    CHECK(Running(launcher), "the launcher still waiting for the game file");
                }
                CloseHandle(holder);
                holder = INVALID_HANDLE_VALUE;
                DWORD exit_code = 1;
                if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
                const DWORD ended = GetTickCount() - closed;
                ExpectSaved(run, expected);
                CHECK_NUM(GameStarts(run), 1);
                std::printf(
                    "  dialog closed to the start meeting the held file: %lu ms, to "
                    "launcher ended: %lu ms\n",
                    static_cast<unsigned long>(to_met), static_cast<unsigned long>(ended));
            }
        }
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        if (launcher) CloseHandle(launcher);
    }
    ReportCase("busy file", c.name, failures_before, run);
}

// Another program holding kaz7.ini as the launcher starts, for longer than the reading
// waits. One that shares the file is no obstacle: the dialog shows the player's settings
// and, once it has let go, the start button saves them. One that shares nothing hides
// the file: the launcher says so before any dialog and ends, touching nothing. The holder
// lets go no sooner than its time and not before what must happen while it holds has been
// seen, so that a slow start can't make the case pass or fail by itself.
struct LongHolderCase {
    const char* name;
    DWORD share;
    DWORD hold_ms;
};

const LongHolderCase kLongHolders[] = {
    {"kaz7.ini read, sharing everything, as the launcher starts, for 3 s",
     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 3000},
    {"kaz7.ini read, shared for reading, as the launcher starts, for 2.5 s", FILE_SHARE_READ, 2500},
    {"kaz7.ini read without sharing as the launcher starts, for 3 s", 0, 3000},
    {"kaz7.ini read without sharing as the launcher starts, never let go", 0, kForGood},
};

// Lets go of `holder` once `hold_ms` have passed since `taken` (at once if they have).
void LetGoAfter(HANDLE holder, DWORD taken, DWORD hold_ms) {
    const DWORD held = GetTickCount() - taken;
    if (held < hold_ms) Sleep(hold_ms - held);
    CloseHandle(holder);
}

void HeldLongAtStart(const Programs& programs, const std::string& old_file,
                     const LongHolderCase& c) {
    const check::Context context(c.name);
    const int failures_before = check::Failures();
    LauncherRun run(programs, &old_file);
    HANDLE holder = CreateFileW(run.IniPath().c_str(), GENERIC_READ, c.share, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD taken = GetTickCount();
    if (run.Ready() && CHECK(holder != INVALID_HANDLE_VALUE, "kaz7.ini held")) {
        if (c.share != 0 && run.Open()) {
            DialogReading reading = ReadDialog(run.Session(), 0, 0);
            CHECK_TEXT(samples::FileText(reading.saved), old_file);
            LetGoAfter(holder, taken, c.hold_ms);
            holder = INVALID_HANDLE_VALUE;
            run.Session().PressLater(kStart);
            DWORD exit_code = 1;
            if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
            ExpectSaved(run, old_file);
        } else if (c.share == 0 && run.Start()) {
            ExpectLauncherWarning(run.Session(), kCannotReadSettings);
            const DWORD to_warning = GetTickCount() - taken;
            CHECK(to_warning >= 900, "the reading waited about a second, warned after %lu ms",
                  to_warning);
            DWORD exit_code = 0;
            if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, kExitFailure);
            CHECK(run.Session().Dialog() == nullptr, "no dialog showed");
            std::printf("  start to warning: %lu ms\n", static_cast<unsigned long>(to_warning));
            if (c.hold_ms != kForGood) {
                LetGoAfter(holder, taken, c.hold_ms);
                holder = INVALID_HANDLE_VALUE;
            }
        }
    }
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    if (c.share == 0) ExpectNothingWritten(run, &old_file);
    ReportCase("busy file", c.name, failures_before, run);
}

}  // namespace

void BusyFiles(const Programs& programs) {
    const std::string old_file = samples::PlayerFile();
    HeldAtStart(programs, old_file);
    for (const LongHolderCase& c : kLongHolders) HeldLongAtStart(programs, old_file, c);
    for (const BusyCase& c : kCases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, &old_file);
        const std::wstring held_path = run.Folder().Game() + files::FromUtf8(c.file);
        if (held_path != run.IniPath()) CHECK(files::WriteBytes(held_path, "left"), "left-over");
        if (run.Ready() && run.Open()) {
            DialogReading reading = ReadDialog(run.Session(), 0, 0);
            CHECK(reading.warning == nullptr, "the dialog is ready to start");
            HANDLE launcher = OpenProcess(SYNCHRONIZE, FALSE, run.Session().ProcessId());
            // Taken once the launcher has read the file, as a scanner would after a change.
            HANDLE holder = CreateFileW(held_path.c_str(), c.access, c.share, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (CHECK(holder != INVALID_HANDLE_VALUE, "%s held", c.file) &&
                CHECK(launcher != nullptr, "the launcher can be watched")) {
                if (c.hold_ms == kForGood) {
                    HeldForGood(run, &holder, old_file);
                } else {
                    LetGoInTime(run, c, &holder, launcher, samples::FileText(reading.saved));
                }
            }
            if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
            if (launcher) CloseHandle(launcher);
        }
        ReportCase("busy file", c.name, failures_before, run);
    }
    for (const GameHold& c : kGameHolds) GameFileHeld(programs, old_file, c);
}

}  // namespace reliability
