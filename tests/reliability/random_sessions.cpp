// Seeded random player sessions: check boxes, device choices, any text in the button
// fields, the presets, the start button (with its warnings), "Exit", Esc and the close
// box. After each: no crash or hang, exit code 0 or -1, the file unchanged unless a
// start succeeded, and then exactly what the dialog showed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cases.h"
#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "launcher/launcher_texts.h"
#include "random_player.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"

namespace reliability {

namespace {

// The file a session starts from, and what the dialog can't show of it after the load.
struct StartingFile {
    const char* name;
    bool exists;
    std::string bytes;
    unsigned draw_effect;
    unsigned debug_flag;
    // Held open by another program for the whole session, shared for reading only: the
    // dialog shows the file, and the save must refuse.
    bool held_open;
};

std::vector<StartingFile> StartingFiles() {
    std::string random(2048, '\0');
    unsigned state = 1;
    for (char& b : random) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    return {
        {"no file", false, "", 1, 0, false},
        {"a saved file", true, samples::PlayerFile(), 0, 0, false},
        {"a debug flag, player 1 on no device", true,
         "VER=KAZ7\r\nPLAYER1_PAD=7\r\nDEBUG_FLAG=3\r\nPAD2_A=16\r\n", 0, 3, false},
        {"another version", true, "VER=KAZ6\r\nSOUND=0\r\nPAD1_A=9\r\n", 1, 0, false},
        {"random bytes", true, random, 1, 0, false},
        {"a saved file held open", true, samples::PlayerFile(), 0, 0, true},
    };
}

enum Ending { kSaved, kSaveRefused, kExitButton, kEscape, kCloseBox, kEndings };
const char* const kEndingNames[kEndings] = {"started and saved", "started, save refused (-1)",
                                            "left with Exit", "left with Esc",
                                            "left with the close box"};

struct Tally {
    int endings[kEndings] = {};
    int same_controller = 0;
    int button_range = 0;
    int texts = 0;
    int presets = 0;
};

class Session {
  public:
    Session(LauncherRun& run, RandomPlayer& player, const StartingFile& file, Tally& tally)
        : run_(run),
          player_(player),
          tally_(tally),
          draw_effect_(file.draw_effect),
          debug_flag_(file.debug_flag) {}

    // Plays until the dialog is left; the ending, with `saved` the file a start must write.
    Ending Play(std::string* saved, std::vector<std::string>* log) {
        e2e::LauncherSession& s = run_.Session();
        for (unsigned i = 0, n = 1 + player_.Below(12); i < n; ++i) {
            switch (player_.Below(10)) {
                case 0:
                case 1:
                    player_.SetCheckBox(s);
                    log->push_back("check box");
                    break;
                case 2:
                    player_.ChooseDevice(s);
                    log->push_back("device");
                    break;
                case 3:
                case 4:
                case 5: {
                    std::string what;
                    player_.EnterText(s, &what);
                    log->push_back(what);
                    ++tally_.texts;
                    break;
                }
                case 6:
                case 7: {
                    const bool high = player_.Below(2) == 1;
                    s.Press(high ? kHigh : kLow);
                    draw_effect_ = 1, debug_flag_ = 0;
                    log->push_back(high ? "High" : "Low");
                    ++tally_.presets;
                    break;
                }
                case 8:
                    log->push_back("start");
                    if (TryStart(saved)) return kSaved;
                    break;
                default:
                    return Leave(log);
            }
        }
        log->push_back("start");
        if (TryStart(saved)) return kSaved;
        return Leave(log);
    }

  private:
    // The start button; true when the dialog accepted it and closed.
    bool TryStart(std::string* saved) {
        const DialogReading reading = ReadDialog(run_.Session(), draw_effect_, debug_flag_);
        run_.Session().PressLater(kStart);
        if (reading.warning == nullptr) {
            *saved = samples::FileText(reading.saved);
            return true;
        }
        ++(std::strcmp(reading.warning, kSameDeviceWarning) == 0 ? tally_.same_controller
                                                                 : tally_.button_range);
        ExpectDialogWarning(run_.Session(), reading.warning);
        return false;
    }

    Ending Leave(std::vector<std::string>* log) {
        const Ending ending = static_cast<Ending>(kExitButton + player_.Below(3));
        log->push_back(kEndingNames[ending]);
        if (ending == kExitButton) run_.Session().PressLater(kExit);
        if (ending == kEscape) run_.Session().PressEscape();
        if (ending == kCloseBox) run_.Session().PressCloseBox();
        return ending;
    }

    LauncherRun& run_;
    RandomPlayer& player_;
    Tally& tally_;
    unsigned draw_effect_;
    unsigned debug_flag_;
};

}  // namespace

void RandomSessions(const Programs& programs, unsigned first_seed, int count) {
    const std::vector<StartingFile> files = StartingFiles();
    Tally tally;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = first_seed + static_cast<unsigned>(i);
        const check::Context context(check::Format("session of seed %u", seed));
        const int failures_before = check::Failures();
        RandomPlayer player(seed);
        const StartingFile& file = files[player.Below(static_cast<unsigned>(files.size()))];
        LauncherRun run(programs, file.exists ? &file.bytes : nullptr);
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (file.held_open) {
            holder = CreateFileW(run.IniPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            CHECK(holder != INVALID_HANDLE_VALUE, "kaz7.ini held open");
        }
        std::vector<std::string> log;
        if (run.Ready() && run.Open()) {
            std::string saved;
            Ending ending = Session(run, player, file, tally).Play(&saved, &log);
            if (ending == kSaved && file.held_open) {
                ending = kSaveRefused;
                ExpectLauncherWarning(run.Session(), kCannotWriteSettings);
            }
            ++tally.endings[ending];
            DWORD exit_code = 1;
            if (run.WaitForExit(&exit_code)) {
                CHECK_NUM(exit_code, ending == kSaveRefused ? 0xFFFFFFFF : 0);
            }
            if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
            holder = INVALID_HANDLE_VALUE;
            if (ending == kSaved) {
                ExpectSaved(run, saved);
            } else {
                ExpectNothingWritten(run, file.exists ? &file.bytes : nullptr);
            }
        }
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        if (check::Failures() != failures_before) {
            run.Keep();
            std::string steps;
            for (const std::string& step : log) steps += (steps.empty() ? "" : "; ") + step;
            std::printf("session seed %u from %s: FAILED after %s\n", seed, file.name,
                        steps.c_str());
        }
    }
    std::printf("sessions: %d from seed %u\n", count, first_seed);
    for (int e = 0; e < kEndings; ++e) std::printf("  %5d %s\n", tally.endings[e], kEndingNames[e]);
    std::printf("  %5d same-controller warnings, %5d button-range warnings\n",
                tally.same_controller, tally.button_range);
    std::printf("  %5d texts typed or pasted, %5d presets pressed\n", tally.texts, tally.presets);
    std::fflush(stdout);
}

}  // namespace reliability
