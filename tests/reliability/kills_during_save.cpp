// The launcher ended by force at random moments after its dialog has closed, that is
// while it saves. Whatever the moment, "kaz7.ini" must afterwards be the complete old
// file or the complete new one; a new file left half-way is tolerated, and the next save
// takes its place.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "game_read.h"
#include "launcher/launcher_texts.h"
#include "launcher_session.h"
#include "random_player.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace reliability {

namespace {

const DWORD kKilledExitCode = 0xDEAD;

long long Microseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return now.QuadPart * 1000000 / frequency.QuadPart;
}

// How long after a kill its launcher's game may still show up.
const DWORD kGameShowsUpMs = 1000;

// A kill that lands while the launcher starts the game can leave the game stopped in its
// start-up for good (Wine; Windows would leave it suspended): it shows up a moment after
// the kill and is ended after 2 s. Only that launcher's own game, never one of another
// launcher that had the same process id. Returns how many had to be ended.
int EndOrphanedGame(LauncherRun& run) {
    const std::wstring record = run.Folder().Game() + L"started.txt";
    DWORD id = run.Session().RunningChild();
    for (DWORD waited = 0; id == 0 && waited < kGameShowsUpMs && !files::FileExists(record);
         waited += 20) {
        Sleep(20);
        id = run.Session().RunningChild();
    }
    int ended_by_force = 0;
    for (; id != 0; id = run.Session().RunningChild()) {
        HANDLE game = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!game) break;
        if (WaitForSingleObject(game, 2000) == WAIT_TIMEOUT) {
            ended_by_force += TerminateProcess(game, kKilledExitCode) ? 1 : 0;
        }
        const DWORD ended = WaitForSingleObject(game, 5000);
        CloseHandle(game);
        if (ended != WAIT_OBJECT_0) break;
    }
    return ended_by_force;
}

// Where in the save a kill landed, told by what it left. In a folder that takes no new
// files the file is rewritten where it is: a kill before the write leaves the old file,
// perhaps with the zero bytes of the room made for the new one after it (read as the old
// file), and a kill in the middle of the one write a mix, which is what that folder can
// lose.
enum Landing {
    kFinished,
    kBeforeNewFile,
    kNewFileNotSwapped,
    kAfterSwap,
    kOldWithRoom,
    kMixed,
    kLost,
    kLandings
};
const char* const kLandingNames[kLandings] = {
    "finished before the kill",
    "killed before the new file existed (or before the rewrite)",
    "killed with the new file not yet swapped in",
    "killed after the swap (or after the rewrite)",
    "killed with room made for the rewrite: the old file, zero bytes after it",
    "LOST in a folder that takes no new files: killed during the rewrite, a mix",
    "LOST (neither the old nor the new file)",
};

bool OldWithRoom(const std::string& now, const std::string& old_file) {
    if (now.size() <= old_file.size() || now.compare(0, old_file.size(), old_file) != 0) {
        return false;
    }
    return now.find_first_not_of('\0', old_file.size()) == std::string::npos;
}

struct KillRun {
    bool no_new_files = false;
    bool has_old = false;
    std::string old_file;
    std::string new_file;
    unsigned draw_effect = 0;
};

// A player's changes, so that the new file differs from the old.
void MakeChanges(LauncherRun& run, RandomPlayer& player, KillRun* kill) {
    for (unsigned i = 0, n = 1 + player.Below(3); i < n; ++i) {
        player.SetCheckBox(run.Session());
        player.EnterValidNumber(run.Session());
    }
    DialogReading reading = ReadDialog(run.Session(), kill->draw_effect, 0);
    CHECK(reading.warning == nullptr, "the dialog is ready to start");
    kill->new_file = samples::FileText(reading.saved);
}

Landing Classify(const LauncherRun& run, const KillRun& kill, DWORD exit_code) {
    std::string now;
    const bool has_file = run.Ini(&now);
    const bool is_old = kill.has_old ? has_file && now == kill.old_file : !has_file;
    // A rewrite in place over a longer file leaves the new text padded with a blank line.
    const bool is_new = has_file && e2e::IsSavedText(now, kill.new_file);
    const bool new_left = files::FileExists(run.NewIniPath());
    if (kill.no_new_files && has_file && !is_old && !is_new && exit_code == kKilledExitCode) {
        if (kill.has_old && OldWithRoom(now, kill.old_file)) return kOldWithRoom;
        std::printf("  a mix: \"%s\"\n", check::Printable(now).c_str());
        return kMixed;
    }
    if (!is_old && !is_new) {
        CHECK(false, "kaz7.ini is the old or the new file, not \"%s\"%s",
              check::Printable(now).c_str(), has_file ? "" : " (none)");
        return kLost;
    }
    if (exit_code != kKilledExitCode) {
        CHECK_NUM(exit_code, 0);
        CHECK(is_new && !new_left, "a save that finished left the new file alone");
        return kFinished;
    }
    if (is_new) return kAfterSwap;
    return new_left ? kNewFileNotSwapped : kBeforeNewFile;
}

// When the file at `path` was last written; zero when that can't be read.
FILETIME LastWritten(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The longest time, over a few undisturbed runs, from the dialog closing to the new
// file being swapped in, or the file rewritten in place (or to the launcher's end, if
// neither was seen; the launcher then still waits for its game): the kills are spread over
// twice that. Only names and times are looked
// at: a program reading "kaz7.ini" at the moment of the save makes the save refuse, as it
// should.
long long MeasureTimeToSwap(const Programs& programs, bool no_new_files) {
    long long longest = 0;
    const std::string old_file = samples::PlayerFile();
    for (int i = 0; i < 3; ++i) {
        LauncherRun run(programs, &old_file);
        if (!run.Ready() || (no_new_files && !run.TakeNoNewFiles()) || !run.Open()) continue;
        HANDLE launcher = OpenProcess(SYNCHRONIZE, FALSE, run.Session().ProcessId());
        if (!CHECK(launcher != nullptr, "the launcher can be watched")) continue;
        if (CHECK(StartAndWaitForDialogToClose(run.Session()), "the dialog closes")) {
            const long long closed = Microseconds();
            const std::wstring new_path = run.NewIniPath();
            bool seen = false;
            // Where the folder takes no new files there is no new file to see: the rewrite
            // shows as the file's time of last writing changing.
            const FILETIME written_before = LastWritten(run.IniPath());
            while (WaitForSingleObject(launcher, 0) == WAIT_TIMEOUT) {
                // A swap shows the same way: the file in place is the newly written one.
                const FILETIME written = LastWritten(run.IniPath());
                if (CompareFileTime(&written_before, &written) != 0) break;
                if (no_new_files) continue;
                const bool exists = GetFileAttributesW(new_path.c_str()) != INVALID_FILE_ATTRIBUTES;
                if (seen && !exists) break;
                seen = seen || exists;
            }
            const long long swapped = Microseconds() - closed;
            if (swapped > longest) longest = swapped;
        }
        CloseHandle(launcher);
        DWORD exit_code = 1;
        if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
    }
    return longest;
}

}  // namespace

void KillsDuringSave(const Programs& programs, unsigned seed, int count, bool no_new_files) {
    const long long to_swap = MeasureTimeToSwap(programs, no_new_files);
    if (!CHECK(to_swap > 0, "the time to the swap measured")) return;
    const long long stretch = 2 * to_swap;
    RandomPlayer player(seed);
    int landings[kLandings] = {};
    int follow_ups = 0;
    int orphans = 0;
    for (int i = 0; i < count; ++i) {
        const check::Context context(check::Format("kill %d", i));
        const int failures_before = check::Failures();
        KillRun kill;
        kill.no_new_files = no_new_files;
        // One run in five is a first run, with no file before it; a folder that takes no
        // new files refuses those before any save, so there each run has a file.
        kill.has_old = player.Below(5) != 0 || no_new_files;
        kill.old_file = samples::PlayerFile();
        kill.draw_effect = kill.has_old ? 0 : 1;
        const long long delay = player.Below(static_cast<unsigned>(stretch) + 1);
        LauncherRun run(programs, kill.has_old ? &kill.old_file : nullptr);
        if (!run.Ready() || (no_new_files && !run.TakeNoNewFiles()) || !run.Open()) continue;
        MakeChanges(run, player, &kill);
        HANDLE launcher =
            OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, run.Session().ProcessId());
        if (!CHECK(launcher != nullptr, "the launcher can be ended")) continue;
        if (CHECK(StartAndWaitForDialogToClose(run.Session()), "the dialog closes")) {
            const long long at = Microseconds() + delay;
            while (Microseconds() < at) {
            }
            TerminateProcess(launcher, kKilledExitCode);
        }
        CloseHandle(launcher);
        DWORD exit_code = 0;
        if (!run.WaitForExit(&exit_code)) continue;
        // The game is started right after the swap: only a kill after it can leave one.
        std::string now;
        if (exit_code == kKilledExitCode && run.Ini(&now) && now == kill.new_file) {
            orphans += EndOrphanedGame(run);
        }
        const Landing landing = Classify(run, kill, exit_code);
        ++landings[landing];
        const std::vector<std::string> stray = run.StrayFiles();
        CHECK(stray.empty() || (stray.size() == 1 && stray[0] == "kaz7.ini.new"),
              "no stray file but the new one, found: %s", Joined(stray).c_str());
        if (landing == kNewFileNotSwapped) {
            // The next run saves over what the killed one left behind.
            ++follow_ups;
            run.ForgetGameStart();
            if (run.Open()) {
                DialogReading reading = ReadDialog(run.Session(), kill.draw_effect, 0);
                run.Session().PressLater(kStart);
                DWORD next_exit = 1;
                if (run.WaitForExit(&next_exit)) CHECK_NUM(next_exit, 0);
                ExpectSaved(run, samples::FileText(reading.saved));
            }
        }
        if (check::Failures() != failures_before) {
            run.Keep();
            std::printf("kill %d (delay %lld us): FAILED\n", i, delay);
        }
    }
    std::printf(
        "kills%s: %d runs from seed %u, each 0 to %lld us after the dialog closed "
        "(new file in place after %lld us at most, undisturbed)\n",
        no_new_files ? " in a folder that takes no new files" : "", count, seed, stretch, to_swap);
    for (int l = 0; l < kLandings; ++l) std::printf("  %5d %s\n", landings[l], kLandingNames[l]);
    std::printf("  %5d next runs saved over a new file left behind\n", follow_ups);
    std::printf("  %5d games stopped in their start-up by the kill, ended after 2 s\n", orphans);
    std::fflush(stdout);
}

}  // namespace reliability
