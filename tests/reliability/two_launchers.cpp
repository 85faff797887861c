// Two launchers in one game folder, as after a double click, each with its own changes,
// and start pressed on both at the same moment. Whatever the timing, "kaz7.ini" must
// afterwards be one of their two complete files; each launcher ends with 0 and its game
// started, or with -1 after the warning; no file is left beside it. Each game reads
// "kaz7.ini" once as it starts, as the game's own reader does (sharing nothing, one try),
// while the other launcher may still be saving: it must read one launcher's complete file,
// never be shut out nor see a part of one.
#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "game_read.h"
#include "launcher/launcher_texts.h"
#include "random_player.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace reliability {

namespace {

const DWORD kExitFailure = 0xFFFFFFFF;

enum Outcome { kBothSaved, kOneRefused, kBothRefused, kLost, kNotPlayed, kOutcomes };
const char* const kOutcomeNames[kOutcomes] = {
    "both saved, kaz7.ini the complete file of one",
    "one saved, the other refused (-1 after the warning)",
    "both refused, kaz7.ini as it was",
    "LOST (a partial or mixed file, or not the saved one)",
    "not played (a launcher did not start)",
};

// What the games read as they started, over all rounds.
struct GameReads {
    int complete = 0;
    int unreadable = 0;
    int incomplete = 0;
    int missing = 0;  // a started game with no record of its read
};

struct Launcher {
    e2e::LauncherSession* session = nullptr;
    HANDLE process = nullptr;
    std::string file;  // what its start writes
    bool warned = false;
    DWORD exit_code = 1;
};

void MakeChanges(e2e::LauncherSession& session, RandomPlayer& player, unsigned draw_effect,
                 Launcher* launcher) {
    for (unsigned i = 0, n = 1 + player.Below(3); i < n; ++i) {
        player.SetCheckBox(session);
        player.EnterValidNumber(session);
    }
    DialogReading reading = ReadDialog(session, draw_effect, 0);
    CHECK(reading.warning == nullptr, "the dialog is ready to start");
    launcher->file = samples::FileText(reading.saved);
}

// Answers a warning of either launcher while both run; each ends on its own.
void WaitForBoth(Launcher* launchers) {
    const DWORD started = GetTickCount();
    for (;;) {
        bool running = false;
        for (int i = 0; i < 2; ++i) {
            Launcher& l = launchers[i];
            if (WaitForSingleObject(l.process, 0) != WAIT_TIMEOUT) continue;
            running = true;
            e2e::MessageBoxSeen box = l.session->AnswerMessageBox(20);
            if (box.found) {
                CHECK_TEXT(files::ToCp932(box.text), kCannotWriteSettings);
                l.warned = true;
            }
        }
        if (!running || GetTickCount() - started > kTimeoutMs) break;
    }
    for (int i = 0; i < 2; ++i) {
        Launcher& l = launchers[i];
        if (CHECK(l.session->WaitForExit(kTimeoutMs, &l.exit_code), "config.exe ends")) {
            CHECK(l.exit_code == 0 || (l.exit_code == kExitFailure && l.warned),
                  "exit code 0, or -1 after the warning: %lu%s", l.exit_code,
                  l.warned ? " (warned)" : "");
            CHECK(l.exit_code == 0 || l.warned, "-1 only after the warning");
            CHECK(!(l.exit_code == 0 && l.warned), "no warning before a 0");
        }
    }
}

// The game's record holds one pair of lines per start.
int GameStarts(const LauncherRun& run, int expected) {
    const std::wstring record = run.Folder().Game() + L"started.txt";
    int starts = 0;
    for (DWORD waited = 0; waited <= kTimeoutMs; waited += 20) {
        std::string text;
        starts = 0;
        if (files::ReadBytes(record, &text)) {
            for (char c : text) starts += c == '\n';
        }
        starts /= 2;
        if (starts >= expected) break;
        Sleep(20);
    }
    return starts;
}

// The folder where the stub games of a round record what they read, named to them through
// the environment that the launchers pass on, with the ask to read as the game's own reader
// does. Outside the game folder, which may take no new files.
class ReadsFolder {
  public:
    explicit ReadsFolder(const e2e::GameFolder& folder) : path_(folder.Elsewhere() + L"reads\\") {
        ok_ = CreateDirectoryW(path_.c_str(), nullptr) &&
              SetEnvironmentVariableW(e2e::kGameReadsVariable, path_.c_str()) &&
              SetEnvironmentVariableW(e2e::kStrictReadVariable, L"1");
    }
    ~ReadsFolder() {
        SetEnvironmentVariableW(e2e::kGameReadsVariable, nullptr);
        SetEnvironmentVariableW(e2e::kStrictReadVariable, nullptr);
    }
    ReadsFolder(const ReadsFolder&) = delete;
    ReadsFolder& operator=(const ReadsFolder&) = delete;

    bool Ok() const { return ok_; }

    // Every game's record, once the games have ended.
    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        for (const std::wstring& name : files::Names(path_)) {
            std::string record;
            records.push_back(files::ReadBytes(path_ + name, &record) ? record : std::string());
        }
        return records;
    }

  private:
    std::wstring path_;
    bool ok_ = false;
};

// Each game that started read one launcher's complete file.
void CheckGameReads(const ReadsFolder& reads, const Launcher* launchers, int started,
                    GameReads* counts) {
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i) {
        if (launchers[i].exit_code == 0) saved.push_back(launchers[i].file);
    }
    const std::vector<std::string> records = reads.Records();
    for (const std::string& record : records) {
        switch (e2e::JudgeGameRead(record, saved)) {
            case e2e::GameRead::kComplete:
                ++counts->complete;
                break;
            case e2e::GameRead::kUnreadable:
                ++counts->unreadable;
                CHECK(false, "a game could not read kaz7.ini: %s",
                      check::Printable(record).c_str());
                break;
            case e2e::GameRead::kIncomplete:
            case e2e::GameRead::kNoRecord:
                ++counts->incomplete;
                CHECK(false, "a game read no launcher's complete kaz7.ini: \"%s\"",
                      check::Printable(record).c_str());
                break;
        }
    }
    const int recorded = static_cast<int>(records.size());
    if (recorded < started) counts->missing += started - recorded;
    CHECK(recorded == started, "%d games started, %d recorded their read", started, recorded);
}

Outcome Round(const Programs& programs, RandomPlayer& player, bool no_new_files,
              int* overlapping_records, GameReads* reads_seen) {
    const int failures_before = check::Failures();
    const bool has_old = player.Below(5) != 0;
    const std::string old_file = samples::PlayerFile();
    const unsigned draw_effect = has_old ? 0 : 1;
    LauncherRun run(programs, has_old ? &old_file : nullptr);
    if (!run.Ready()) return kNotPlayed;
    const ReadsFolder reads(run.Folder());
    if (!CHECK(reads.Ok(), "the games are asked for their reads") ||
        (no_new_files && !run.TakeNoNewFiles()) || !run.Open()) {
        return kNotPlayed;
    }
    e2e::LauncherSession second;
    if (!CHECK(second.Start(run.ProgramPath(), run.Folder().Elsewhere()),
               "second started, error %lu", second.StartError()) ||
        !CHECK(second.WaitForDialog(kTimeoutMs), "the second dialog shows")) {
        return kNotPlayed;
    }
    Launcher launchers[2];
    launchers[0].session = &run.Session();
    launchers[1].session = &second;
    for (Launcher& l : launchers) {
        MakeChanges(*l.session, player, draw_effect, &l);
        l.process = OpenProcess(SYNCHRONIZE, FALSE, l.session->ProcessId());
    }
    // Either may be pressed first; both presses are posted at once.
    const int first = static_cast<int>(player.Below(2));
    launchers[first].session->PressLater(kStart);
    launchers[1 - first].session->PressLater(kStart);
    WaitForBoth(launchers);
    for (Launcher& l : launchers) {
        if (l.process) CloseHandle(l.process);
    }

    const int saved = (launchers[0].exit_code == 0) + (launchers[1].exit_code == 0);
    std::string now;
    const bool has_file = run.Ini(&now);
    bool kept = false;
    if (saved == 0) {
        kept = has_old ? has_file && now == old_file : !has_file;
    } else {
        for (const Launcher& l : launchers) {
            kept = kept || (l.exit_code == 0 && has_file && e2e::IsSavedText(now, l.file) &&
                            IsWrittenFile(l.file));
        }
    }
    CHECK(kept, "kaz7.ini is a saved file whole (or the old one if none saved): \"%s\"",
          check::Printable(now).c_str());
    CHECK(run.StrayFiles().empty(), "no stray file, found: %s", Joined(run.StrayFiles()).c_str());
    // The stub game appends its record without a lock: two games starting at the same
    // moment can write over each other and leave one record.
    const int starts = GameStarts(run, saved);
    if (saved == 2 && starts == 1) {
        ++*overlapping_records;
    } else {
        CHECK_NUM(starts, saved);
    }
    second.WaitForChildren(kTimeoutMs);
    run.Session().WaitForChildren(kTimeoutMs);
    CheckGameReads(reads, launchers, saved, reads_seen);
    if (check::Failures() != failures_before) run.Keep();
    if (!kept) return kLost;
    return saved == 2 ? kBothSaved : saved == 1 ? kOneRefused : kBothRefused;
}

}  // namespace

void TwoLaunchers(const Programs& programs, unsigned seed, int count, bool no_new_files) {
    RandomPlayer player(seed);
    int outcomes[kOutcomes] = {};
    int overlapping_records = 0;
    GameReads reads;
    for (int i = 0; i < count; ++i) {
        const check::Context context(check::Format("round %d", i));
        const int failures_before = check::Failures();
        ++outcomes[Round(programs, player, no_new_files, &overlapping_records, &reads)];
        if (check::Failures() != failures_before) std::printf("round %d: FAILED\n", i);
        std::fflush(stdout);
    }
    std::printf("two launchers%s: %d rounds from seed %u\n",
                no_new_files ? " in a folder that takes no new files" : "", count, seed);
    for (int o = 0; o < kOutcomes; ++o) std::printf("  %5d %s\n", outcomes[o], kOutcomeNames[o]);
    std::printf("  %5d both games started, their records written over each other\n",
                overlapping_records);
    std::printf(
        "  games started, reading as the game does (no sharing, one try): %d read a complete "
        "kaz7.ini, %d could not read it, %d read a part or a mix, %d left no record\n",
        reads.complete, reads.unreadable, reads.incomplete, reads.missing);
    std::fflush(stdout);
}

}  // namespace reliability
