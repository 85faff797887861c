// Saves in the way of trouble: out of room, a file held open, a folder the player can't
// add files to. Each that can't happen must end in the warning and -1 with the previous
// file as it was.
#include <cstdio>

#include "cases.h"
#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "launcher/launcher_texts.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"
#include "unix_side.h"

namespace reliability {

namespace {

const DWORD kExitFailure = 0xFFFFFFFF;

// Presses start on a dialog the start button accepts, and expects the save to fail.
void StartAndExpectFailure(LauncherRun& run, const std::string* before) {
    run.Session().PressLater(kStart);
    ExpectLauncherWarning(run.Session(), kCannotWriteSettings);
    DWORD exit_code = 0;
    if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, kExitFailure);
    ExpectNothingWritten(run, before);
}

}  // namespace

void DiskFull(const Programs& programs) {
    const long kOneByteShort = -1;
    struct Case {
        const char* name;
        bool has_file;
        long room;  // bytes the launcher may write to a file
    };
    const Case cases[] = {
        {"no room at all", true, 0},
        {"room for 64 bytes", true, 64},
        {"one byte short of the new file", true, kOneByteShort},
        {"first run, no room", false, 0},
    };
    const std::string old_file = samples::PlayerFile();
    for (const Case& c : cases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, c.has_file ? &old_file : nullptr);
        if (run.Ready() && run.Open()) {
            const unsigned long pid = UnixProcessOf(run.ProgramPath());
            if (CHECK(pid != 0, "the launcher's Linux process found") &&
                CHECK(IgnoresFileSizeSignal(pid),
                      "the launcher ignores SIGXFSZ (start the driver under "
                      "`trap '' XFSZ`), so a write past the limit fails instead of "
                      "ending it")) {
                DialogReading reading = ReadDialog(run.Session(), c.has_file ? 0 : 1, 0);
                CHECK(reading.warning == nullptr, "the dialog is ready to start");
                const long room =
                    c.room == kOneByteShort
                        ? static_cast<long>(samples::FileText(reading.saved).size()) - 1
                        : c.room;
                const std::string limit = std::to_string(room);
                RunUnixUntil("/usr/bin/prlimit --pid " + std::to_string(pid) + " --fsize=" + limit +
                                 ":" + limit,
                             [&] { return FileSizeLimit(pid) == room; });
                CHECK_NUM(FileSizeLimit(pid), room);
                StartAndExpectFailure(run, c.has_file ? &old_file : nullptr);
            }
        }
        ReportCase("disk full", c.name, failures_before, run);
    }
}

void HeldOpen(const Programs& programs) {
    struct Case {
        const char* name;
        DWORD access;
        DWORD share;
    };
    const Case cases[] = {
        {"read, no sharing", GENERIC_READ, 0},
        {"read and write, no sharing", GENERIC_READ | GENERIC_WRITE, 0},
        {"read, shared for reading", GENERIC_READ, FILE_SHARE_READ},
        // The C runtime's default, and one that shares deleting too: no rename replaces
        // the file under Wine, but the writing is shared, so the file is rewritten.
        {"read and write, shared for reading and writing", GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"read and write, shared every way", GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    const std::string old_file = samples::PlayerFile();
    for (const Case& c : cases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, &old_file);
        HANDLE holder = CreateFileW(run.IniPath().c_str(), c.access, c.share, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (CHECK(holder != INVALID_HANDLE_VALUE, "kaz7.ini held open") && run.Ready()) {
            if (c.share == 0) {
                // Not even for reading: the player is told at once, and no dialog shows
                // the defaults that a start would save over the file.
                if (run.Start()) {
                    ExpectLauncherWarning(run.Session(), kCannotReadSettings);
                    DWORD exit_code = 0;
                    if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, kExitFailure);
                }
            } else if (c.share & FILE_SHARE_WRITE) {
                // Held across the press, sharing writing: saved, and the game started.
                SaveOnce(run, run.IniPath());
                CloseHandle(holder);
                ReportCase("held open", c.name, failures_before, run);
                continue;
            } else if (run.Open()) {
                // Read, but not to be replaced while so held: the dialog shows the
                // player's settings, and the start button ends in the warning.
                DialogReading reading = ReadDialog(run.Session(), 0, 0);
                CHECK(reading.warning == nullptr, "the dialog is ready to start");
                CHECK_TEXT(samples::FileText(reading.saved), old_file);
                run.Session().PressLater(kStart);
                ExpectLauncherWarning(run.Session(), kCannotWriteSettings);
                DWORD exit_code = 0;
                if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, kExitFailure);
            }
        }
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        ExpectNothingWritten(run, &old_file);
        ReportCase("held open", c.name, failures_before, run);
    }
}

// The game folder takes no new files, but the player's "kaz7.ini" may be written: the save
// rewrites it where it is and the game starts. A first run there has no file to rewrite:
// refused, nothing made.
void ReadOnlyFolder(const Programs& programs) {
    struct Case {
        const char* name;
        bool has_file;
    };
    const Case cases[] = {{"with a settings file", true}, {"first run", false}};
    const std::string old_file = samples::PlayerFile();
    for (const Case& c : cases) {
        const check::Context context(c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, c.has_file ? &old_file : nullptr);
        if (run.Ready() && run.TakeNoNewFiles() && run.Open()) {
            if (c.has_file) {
                run.Session().SetChecked(kVsync, !run.Session().Checked(kVsync));
                DialogReading reading = ReadDialog(run.Session(), 0, 0);
                CHECK(reading.warning == nullptr, "the dialog is ready to start");
                run.Session().PressLater(kStart);
                DWORD exit_code = 1;
                if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
                ExpectSaved(run, samples::FileText(reading.saved));
            } else {
                StartAndExpectFailure(run, nullptr);
            }
        }
        ReportCase("read-only folder", c.name, failures_before, run);
    }
}

}  // namespace reliability
