// Plays the player against the real config.exe under Wine, one scenario a run:
//   e2e_driver <scenario> <config.exe> <stub game.exe> [ANSI code page]
// The launcher inherits the driver's locale; given a code page, the run first checks that
// it is the one in force, so a run meant for another system can't pass on a Japanese one.
// Each scenario gets a fresh game folder holding config.exe (and the stub game as
// "kaz7.exe", and maybe a "kaz7.ini"), starts the launcher from another folder that holds
// a decoy "kaz7.exe" and "kaz7.ini", plays the dialog, and checks the exit code, the
// settings file's bytes and whether and how the game was started.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "game_folder.h"
#include "launcher/launcher_texts.h"
#include "launcher_session.h"
#include "resources/resource_ids.h"
#include "tests/support/check.h"
#include "tests/support/dialog_template.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace e2e {
namespace {

// "表示/ゲーム": in code page 932 the first folder name ends with a byte 0x5C ("\") that
// is no separator.
const wchar_t kJapaneseFolder[] = L"表示/ゲーム";
// Outside either ANSI code page of the runs: "é" is not in 932, "ゲーム" not in 1252.
const wchar_t kNonAnsiFolder[] = L"Café ゲーム";
// The deepest folder the system still starts a program from: Wine 8 starts none whose
// full path is 260 characters or more.
const size_t kDeepestProgramPath = 259;
const DWORD kTimeoutMs = 20000;

// The state of the dialog's controls.
struct ShownSettings {
    bool fullscreen = false;
    bool r8g8b8 = true;
    bool vsync = true;
    bool depth24 = true;
    bool draw_edge = true;
    bool sound = true;
    int player1 = 0;
    int player2 = 1;
    std::wstring pad1[4];
    std::wstring pad2[4];
};

// What the dialog shows of a file the launcher wrote.
ShownSettings Shown(const samples::SavedSettings& saved) {
    ShownSettings s;
    s.fullscreen = saved.window_mode == 0;
    s.r8g8b8 = saved.r8g8b8 == 1;
    s.vsync = saved.vsync == 1;
    s.depth24 = saved.depth24 == 1;
    s.draw_edge = saved.draw_edge == 1;
    s.sound = saved.sound == 1;
    s.player1 = static_cast<int>(saved.player1);
    s.player2 = static_cast<int>(saved.player2);
    for (int i = 0; i < 4; ++i) {
        s.pad1[i] = std::to_wstring(saved.pad1[i]);
        s.pad2[i] = std::to_wstring(saved.pad2[i]);
    }
    return s;
}

// Written by hand: unknown and unwritten keys, values the dialog must show as they read.
const char kHandEdited[] =
    "VER=KAZ7\r\nWINDOW_MODE=0\r\nVSYNC=2\r\nFULLSCREEN_R8G8B8=0\r\nDEPTH_24=1\r\n"
    "DRAW_EDGE=0\r\nSOUND=2\r\nPLAYER1_PAD=2\r\nPLAYER2_PAD=0\r\nPAD1_A=16\r\nPAD1_B=12abc\r\n"
    "PAD1_Y=7\r\nPAD2_START=11\r\nSHADOWMAP=3\r\nTEX_Q=2\r\nDRAW_EFFECT=1\r\nSYSTEM=3\r\n";
// The file after the start button, and what the dialog shows of it: 2 is not "on" for
// Vsync, and "12abc" reads as 12.
samples::SavedSettings HandEditedSaved() {
    samples::SavedSettings s;
    s.window_mode = 0;
    s.r8g8b8 = 0;
    s.vsync = 0;
    s.player1 = 2;
    s.player2 = 0;
    s.pad1[0] = 16;
    s.pad1[1] = 12;
    s.pad2[3] = 11;
    s.draw_edge = 0;
    s.draw_effect = 0;  // never read from the file
    return s;
}

const char kOtherVersion[] =
    "VER=KAZ6\r\nWINDOW_MODE=0\r\nSOUND=0\r\nPLAYER1_PAD=2\r\nPAD1_A=9\r\n";

samples::SavedSettings LowSaved() {
    samples::SavedSettings s;
    s.r8g8b8 = 0;
    s.depth24 = 0;
    s.draw_edge = 0;
    return s;
}

void ExpectShown(const LauncherSession& run, const ShownSettings& want, const char* when) {
    CHECK(run.Checked(kFullscreen) == want.fullscreen, "Fullscreen (%s)", when);
    CHECK(run.Checked(kR8G8B8) == want.r8g8b8, "R8G8B8 (%s)", when);
    CHECK(run.Checked(kVsync) == want.vsync, "Vsync (%s)", when);
    CHECK(run.Checked(kDepth24) == want.depth24, "Depth 24bit (%s)", when);
    CHECK(run.Checked(kDrawEdge) == want.draw_edge, "Draw Edge (%s)", when);
    CHECK(run.Checked(kSound) == want.sound, "Sound (%s)", when);
    CHECK_NUM(run.Selection(kPlayer1), want.player1);
    CHECK_NUM(run.Selection(kPlayer2), want.player2);
    for (int i = 0; i < 4; ++i) {
        CHECK_TEXT(files::ToCp932(run.Text(kPad1[i])), files::ToCp932(want.pad1[i]));
        CHECK_TEXT(files::ToCp932(run.Text(kPad2[i])), files::ToCp932(want.pad2[i]));
    }
}

// The dialog's own controls that show a text of the template: not the device boxes and
// the number fields, which hold settings.
bool ShowsTemplateText(const std::wstring& class_name) {
    return lstrcmpiW(class_name.c_str(), L"ComboBox") != 0 &&
           lstrcmpiW(class_name.c_str(), L"Edit") != 0;
}

// Each control shows its text as the template in config.exe holds it, in template order.
// The texts are read as UTF-16, so they must be the Japanese ones whatever the system's
// ANSI code page.
void ExpectTemplateTexts(const LauncherSession& run, const std::wstring& program) {
    dialog_template::Dialog dialog;
    if (!CHECK(dialog_template::ReadFromProgram(program, IDD_CONFIG, &dialog),
               "the dialog template read from config.exe")) {
        return;
    }
    std::vector<std::wstring> expected;
    for (const dialog_template::Control& control : dialog.controls) {
        if (ShowsTemplateText(control.class_name)) expected.push_back(control.text);
    }
    std::vector<std::wstring> shown;
    for (const ControlSeen& control : run.Controls()) {
        if (ShowsTemplateText(control.class_name)) shown.push_back(control.text);
    }
    CHECK(!expected.empty(), "the template has texts");
    std::printf("the dialog's texts against %u of the template\n",
                static_cast<unsigned>(expected.size()));
    CHECK_NUM(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size() && i < shown.size(); ++i) {
        const check::Context context(check::Format("control %u of the template", unsigned(i)));
        CHECK_WIDE(shown[i], expected[i]);
    }
}

// A warning of the dialog: owned by it, and the dialog stays open after it.
void ExpectDialogWarning(LauncherSession& run, const char* text) {
    MessageBoxSeen box = run.AnswerMessageBox(kTimeoutMs);
    if (!CHECK(box.found, "a warning shows")) return;
    CHECK_WIDE(box.text, files::FromCp932(text));
    CHECK(box.owner == run.Dialog(), "the warning belongs to the dialog");
    CHECK(run.DialogOpen(), "the dialog stays open after the warning");
}

// What a scenario does with the dialog. The start button ends most of them.
typedef void (*Play)(LauncherSession& run, const GameFolder& folder);

void PressExit(LauncherSession& run, const GameFolder&) {
    run.PressLater(kExit);
}
void PressEscape(LauncherSession& run, const GameFolder&) {
    run.PressEscape();
}
void PressCloseBox(LauncherSession& run, const GameFolder&) {
    run.PressCloseBox();
}
void PressStart(LauncherSession& run, const GameFolder&) {
    run.PressLater(kStart);
}
void HighThenExit(LauncherSession& run, const GameFolder&) {
    run.Press(kHigh);
    run.PressLater(kExit);
}

void FirstRunStart(LauncherSession& run, const GameFolder& folder) {
    CHECK_WIDE(run.Title(), files::FromCp932(kDialogTitle));
    ExpectTemplateTexts(run, folder.Game() + L"config.exe");
    for (int box : {kPlayer1, kPlayer2}) {
        CHECK_NUM(run.ItemCount(box), kDeviceNameCount);
        for (int i = 0; i < kDeviceNameCount; ++i) {
            CHECK_TEXT(files::ToCp932(run.Item(box, i)), kDeviceNames[i]);
        }
    }
    ExpectShown(run, Shown(samples::SavedSettings()), "High preset on a first run");
    run.PressLater(kStart);
}

void FirstRunChanges(LauncherSession& run, const GameFolder&) {
    run.SetChecked(kFullscreen, true);
    run.SetChecked(kVsync, false);
    run.SetChecked(kSound, false);
    run.Select(kPlayer1, 2);
    run.Select(kPlayer2, 0);
    run.SetText(kPad1[0], L"16");
    run.SetText(kPad2[3], L" 5");  // read as a number the way atoi does
    run.PressLater(kStart);
}
samples::SavedSettings FirstRunChangesSaved() {
    samples::SavedSettings s;
    s.window_mode = 0;
    s.vsync = 0;
    s.sound = 0;
    s.player1 = 2;
    s.player2 = 0;
    s.pad1[0] = 16;
    s.pad2[3] = 5;
    return s;
}

void ShowsSaved(LauncherSession& run, const GameFolder&) {
    ExpectShown(run, Shown(samples::PlayerSettings()), "a saved file");
    run.PressLater(kStart);
}
void ShowsHandEdited(LauncherSession& run, const GameFolder&) {
    ExpectShown(run, Shown(HandEditedSaved()), "a hand-edited file");
    run.PressLater(kStart);
}
void ShowsHigh(LauncherSession& run, const GameFolder&) {
    ExpectShown(run, Shown(samples::SavedSettings()), "a file of another version");
    run.PressLater(kStart);
}

void HighThenStart(LauncherSession& run, const GameFolder&) {
    run.Press(kHigh);
    ExpectShown(run, Shown(samples::SavedSettings()), "after High");
    run.PressLater(kStart);
}
void LowThenStart(LauncherSession& run, const GameFolder&) {
    run.Press(kLow);
    ExpectShown(run, Shown(LowSaved()), "after Low");
    run.PressLater(kStart);
}

void SameController(LauncherSession& run, const GameFolder& folder) {
    std::string before;
    files::ReadBytes(folder.Game() + L"kaz7.ini", &before);
    for (int device : {0, 1, 2}) {
        const check::Context context(check::Format("both players on device %d", device));
        run.Select(kPlayer1, device);
        run.Select(kPlayer2, device);
        run.PressLater(kStart);
        ExpectDialogWarning(run, kSameDeviceWarning);
    }
    std::string now;
    CHECK(files::ReadBytes(folder.Game() + L"kaz7.ini", &now) && now == before,
          "nothing saved while the dialog is open");
    run.Select(kPlayer1, 0);
    run.Select(kPlayer2, 2);
    run.PressLater(kStart);
}

samples::SavedSettings SameControllerSaved() {
    samples::SavedSettings s = samples::PlayerSettings();
    s.player1 = 0;
    s.player2 = 2;
    return s;
}

void ButtonRange(LauncherSession& run, const GameFolder&) {
    struct Case {
        int control;
        const wchar_t* text;
    };
    const Case cases[] = {
        {kPad1[0], L"0"},  {kPad1[3], L"17"},   {kPad2[1], L""},
        {kPad2[3], L"x5"}, {kPad2[2], L"1001"},  // read as its first three digits: 100
    };
    for (const Case& c : cases) {
        const check::Context context(check::Format("button field %d as \"%s\"", c.control,
                                                   check::PrintableWide(c.text).c_str()));
        std::wstring before = run.Text(c.control);
        run.SetText(c.control, c.text);
        run.PressLater(kStart);
        ExpectDialogWarning(run, kButtonRangeWarning);
        run.SetText(c.control, before);
    }
    run.SetText(kPad1[3], L"1");
    run.SetText(kPad2[0], L"16");
    run.PressLater(kStart);
}
samples::SavedSettings ButtonRangeSaved() {
    samples::SavedSettings s = samples::PlayerSettings();
    s.pad1[3] = 1;
    s.pad2[0] = 16;
    return s;
}

struct Scenario {
    const char* name = nullptr;
    const char* ini = nullptr;  // the file before the run; null: none
    Play play = nullptr;
    const wchar_t* game_subfolders = L"game";
    // Deeper still: Japanese folder levels until config.exe's full path has this length.
    size_t program_path_length = 0;
    // The game folder's name holds characters the ANSI code page of the run lacks.
    bool name_outside_ansi = false;
    // Started from its own folder, as from Explorer; otherwise from another folder.
    bool started_in_game_folder = false;
    bool read_only = false;
    bool game_present = true;
    // After the dialog: the launcher's own warning, or null.
    const char* launcher_warning = nullptr;
    DWORD exit_code = 0;
    // The file after the run; when not written it must be as before (or still absent).
    bool file_written = false;
    samples::SavedSettings saved;
    bool game_started = false;
};

// Leaves the dialog without starting: nothing written, nothing started, exit code 0.
Scenario Leaves(const char* name, const char* ini, Play play) {
    Scenario s;
    s.name = name;
    s.ini = ini;
    s.play = play;
    return s;
}

// Starts: the file written with these values, the game started, exit code 0.
Scenario Starts(const char* name, const char* ini, Play play, const samples::SavedSettings& saved,
                const wchar_t* game_subfolders = L"game") {
    Scenario s = Leaves(name, ini, play);
    s.game_subfolders = game_subfolders;
    s.file_written = true;
    s.saved = saved;
    s.game_started = true;
    return s;
}

// The start button, then a warning of the launcher's own and exit code -1.
Scenario Fails(const char* name, const char* ini, const char* warning) {
    Scenario s = Leaves(name, ini, PressStart);
    s.launcher_warning = warning;
    s.exit_code = 0xFFFFFFFF;
    return s;
}

const std::vector<Scenario>& Scenarios() {
    static const std::string saved = samples::FileText(samples::PlayerSettings());
    static const samples::SavedSettings high;
    static const std::vector<Scenario> scenarios = {
        Leaves("exit_button", saved.c_str(), PressExit),
        Leaves("escape_key", saved.c_str(), PressEscape),
        Leaves("close_box", saved.c_str(), PressCloseBox),
        Leaves("high_then_exit", saved.c_str(), HighThenExit),
        Leaves("first_run_exit", nullptr, PressExit),
        Leaves("first_run_escape", nullptr, PressEscape),
        Leaves("first_run_close_box", nullptr, PressCloseBox),
        Starts("first_run_start", nullptr, FirstRunStart, high),
        Starts("first_run_changes", nullptr, FirstRunChanges, FirstRunChangesSaved()),
        Starts("saved_file", saved.c_str(), ShowsSaved, samples::PlayerSettings()),
        Starts("other_version", kOtherVersion, ShowsHigh, high),
        Starts("hand_edited", kHandEdited, ShowsHandEdited, HandEditedSaved()),
        Starts("high_then_start", kHandEdited, HighThenStart, high),
        Starts("low_then_start", kHandEdited, LowThenStart, LowSaved()),
        Starts("same_controller", saved.c_str(), SameController, SameControllerSaved()),
        Starts("button_range", saved.c_str(), ButtonRange, ButtonRangeSaved()),
        Starts("japanese_folder", nullptr, PressStart, high, kJapaneseFolder),
        // The file read and written, and the game started, in a folder whose name the
        // ANSI calls can't spell.
        [] {
            Scenario s = Starts("non_ansi_folder", saved.c_str(), ShowsSaved,
                                samples::PlayerSettings(), kNonAnsiFolder);
            s.name_outside_ansi = true;
            return s;
        }(),
        [] {
            Scenario s = Starts("non_ansi_folder_started_there", saved.c_str(), ShowsSaved,
                                samples::PlayerSettings(), kNonAnsiFolder);
            s.name_outside_ansi = true;
            s.started_in_game_folder = true;
            return s;
        }(),
        // A first run as deep as the system starts a program: the dialog must show the
        // defaults, not the decoy file's values.
        [] {
            Scenario s = Starts("deepest_folder", nullptr, FirstRunStart, high, kJapaneseFolder);
            s.program_path_length = kDeepestProgramPath;
            return s;
        }(),
        [] {
            Scenario s = Fails("read_only_ini", saved.c_str(), kCannotWriteSettings);
            s.read_only = true;
            return s;
        }(),
        [] {
            // Saved, but there is no game to start.
            Scenario s = Fails("no_game", saved.c_str(), kCannotStartGame);
            s.game_present = false;
            s.file_written = true;
            s.saved = samples::PlayerSettings();
            return s;
        }(),
    };
    return scenarios;
}

// The scenarios CTest runs, from the one list.
const char* const kListedScenarios[] = {
#define E2E_SCENARIO(name, western, unprivileged) #name,
#include "scenarios.def"
#undef E2E_SCENARIO
};

// Every listed scenario has an implementation and every implementation is listed: a
// scenario in only one of them would never run.
bool TableMatchesList() {
    bool ok = true;
    for (const char* listed : kListedScenarios) {
        size_t found = 0;
        for (const Scenario& s : Scenarios()) found += std::strcmp(s.name, listed) == 0;
        ok = CHECK(found == 1, "scenarios.def lists %s, the driver has it %u times", listed,
                   static_cast<unsigned>(found)) &&
             ok;
    }
    for (const Scenario& s : Scenarios()) {
        bool listed = false;
        for (const char* name : kListedScenarios) listed = listed || std::strcmp(s.name, name) == 0;
        ok = CHECK(listed, "the driver plays %s, which scenarios.def doesn't list", s.name) && ok;
    }
    return ok;
}

const Scenario* FindScenario(const std::string& name) {
    for (const Scenario& s : Scenarios()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

// A decoy beside the folder the launcher is started from: neither may ever be touched.
const char kDecoyIni[] = "VER=KAZ7\r\nSOUND=0\r\n";

bool SameFolder(std::wstring a, std::wstring b) {
    while (!a.empty() && a.back() == L'\\') a.pop_back();
    while (!b.empty() && b.back() == L'\\') b.pop_back();
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

// The stub game's record: pairs of lines, current directory and command line.
bool WaitForRecord(const std::wstring& path, std::string* record) {
    for (int waited = 0; waited < 10000; waited += 20) {
        // A whole record is a pair of lines.
        if (files::ReadBytes(path, record) && !record->empty() && record->back() == '\n' &&
            std::count(record->begin(), record->end(), '\n') % 2 == 0) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

// Whether the ANSI calls can spell `name`.
bool AnsiHolds(const std::wstring& name) {
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, &lost);
    return !lost;
}

// What a run in a folder as deep as the system allows must come to. Where the system
// lets no program make the folder its current directory, the launcher must say so before
// anything else and end.
Scenario Expected(const Scenario& s, const GameFolder& folder) {
    if (!s.program_path_length) return s;
    const std::wstring program = folder.Game() + L"config.exe";
    wchar_t before[MAX_PATH];
    const DWORD before_length = GetCurrentDirectoryW(MAX_PATH, before);
    const bool enters = SetCurrentDirectoryW(folder.Game().c_str()) != 0;
    const DWORD error = enters ? 0 : GetLastError();
    if (before_length > 0 && before_length < MAX_PATH) SetCurrentDirectoryW(before);
    std::printf("config.exe's path: %u characters, %d bytes in code page 932; a program %s\n",
                static_cast<unsigned>(program.size()),
                WideCharToMultiByte(932, 0, program.c_str(), static_cast<int>(program.size()),
                                    nullptr, 0, nullptr, nullptr),
                enters ? "can make its folder the current directory"
                       : ("can't make its folder the current directory (error " +
                          std::to_string(error) + ")")
                             .c_str());
    if (enters) return s;
    Scenario stop = s;
    stop.play = nullptr;
    stop.launcher_warning = kCannotOpenGameFolder;
    stop.exit_code = 0xFFFFFFFF;
    stop.file_written = false;
    stop.game_started = false;
    return stop;
}

// Every settings file below the run's folder is the game's, or the decoy; nothing else
// (a temporary file of a save included) lies outside the game folder.
void ExpectNoStraySettings(const GameFolder& folder) {
    for (const std::wstring& path : files::FindFiles(folder.Root(), L"kaz7.ini")) {
        const std::wstring in = path.substr(0, path.rfind(L'\\') + 1);
        const bool decoy = path == folder.Elsewhere() + L"kaz7.ini";
        CHECK(SameFolder(in, folder.Game()) || decoy,
              "no settings file outside the game folder, found %s", files::ToUtf8(path).c_str());
    }
}

void RunScenario(const Scenario& scenario, const std::wstring& config, const std::wstring& stub) {
    const check::Context context(scenario.name);
    const int failures_before = check::Failures();
    GameFolder folder{std::wstring(scenario.game_subfolders)};
    if (!CHECK(folder.Ok(), "fresh game folder")) return;
    if (scenario.program_path_length &&
        !CHECK(folder.Deepen(scenario.program_path_length, L"config.exe"),
               "game folder as deep as asked")) {
        return;
    }
    if (scenario.name_outside_ansi) {
        CHECK(!AnsiHolds(folder.Game()), "the folder's name is one the ANSI calls can't spell");
    }
    const Scenario s = Expected(scenario, folder);
    const std::wstring ini = folder.Game() + L"kaz7.ini";
    const std::wstring program = folder.Game() + L"config.exe";
    CHECK(CopyFileW(config.c_str(), program.c_str(), TRUE), "config.exe copied");
    if (s.game_present) {
        CHECK(CopyFileW(stub.c_str(), (folder.Game() + L"kaz7.exe").c_str(), TRUE),
              "stub game copied");
    }
    CHECK(CopyFileW(stub.c_str(), (folder.Elsewhere() + L"kaz7.exe").c_str(), TRUE),
          "decoy game copied");
    CHECK(files::WriteBytes(folder.Elsewhere() + L"kaz7.ini", kDecoyIni), "decoy settings written");
    if (s.ini) {
        CHECK(files::WriteBytes(ini, s.ini), "settings file written");
        if (s.read_only) {
            SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY);
            FILE* probe = _wfopen(ini.c_str(), L"ab");
            if (probe) std::fclose(probe);
            if (!CHECK(probe == nullptr,
                       "a read-only file refuses writing (root ignores it: run this as an "
                       "unprivileged user)")) {
                return;
            }
        }
    }

    const DWORD start = GetTickCount();
    LauncherSession run;
    const std::wstring started_in = s.started_in_game_folder ? folder.Game() : folder.Elsewhere();
    if (!CHECK(run.Start(program, started_in), "config.exe started, error %lu", run.StartError())) {
        return;
    }
    if (s.play && CHECK(run.WaitForDialog(kTimeoutMs), "the dialog shows")) s.play(run, folder);
    if (s.launcher_warning) {
        MessageBoxSeen box = run.AnswerMessageBox(kTimeoutMs);
        if (CHECK(box.found, "the launcher's warning shows")) {
            CHECK_WIDE(box.text, files::FromCp932(s.launcher_warning));
            CHECK(box.owner == nullptr, "the launcher's warning has no owner");
        }
    }
    DWORD exit_code = 0;
    if (CHECK(run.WaitForExit(kTimeoutMs, &exit_code), "config.exe ends")) {
        CHECK_NUM(exit_code, s.exit_code);
    }

    std::string now;
    bool has_file = files::ReadBytes(ini, &now);
    if (s.file_written) {
        CHECK(has_file, "kaz7.ini written");
        CHECK_TEXT(now, samples::FileText(s.saved));
    } else if (s.ini) {
        CHECK(has_file, "kaz7.ini still there");
        CHECK_TEXT(now, s.ini);
    } else {
        CHECK(!has_file, "no kaz7.ini created");
    }

    const std::wstring record_path = folder.Game() + L"started.txt";
    if (s.game_started) {
        std::string record;
        if (CHECK(WaitForRecord(record_path, &record), "the game was started")) {
            size_t end = record.find('\n');
            std::wstring directory = files::FromUtf8(record.substr(0, end));
            std::string command_line = record.substr(end + 1);
            CHECK(SameFolder(directory, folder.Game()), "the game runs in its folder, not in %s",
                  files::ToUtf8(directory).c_str());
            // One pair of lines: started once.
            CHECK_TEXT(command_line, "kaz7.exe\n");
        }
    } else {
        CHECK(!run.HasRunningChild() && !files::FileExists(record_path), "no game started");
    }
    CHECK(!files::FileExists(folder.Elsewhere() + L"started.txt"),
          "no program of the same name started from elsewhere");
    std::string decoy;
    CHECK(files::ReadBytes(folder.Elsewhere() + L"kaz7.ini", &decoy) && decoy == kDecoyIni,
          "the other folder's kaz7.ini untouched");
    ExpectNoStraySettings(folder);
    // The game may still be on its way out; its folder goes once it has ended.
    run.WaitForChildren(kTimeoutMs);
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (check::Failures() != failures_before) folder.Keep();
    std::printf("%s: %s in %lu ms\n", s.name,
                check::Failures() == failures_before ? "ok" : "FAILED", GetTickCount() - start);
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::printf("usage: e2e_driver <scenario> <config.exe> <stub game.exe> [ANSI code page]\n");
        return 2;
    }
    if (argc == 5 && GetACP() != std::strtoul(argv[4], nullptr, 10)) {
        std::printf("the ANSI code page is %u, not %s: the locale was not passed on\n", GetACP(),
                    argv[4]);
        return 1;
    }
    if (!e2e::TableMatchesList()) return check::Finish();
    const e2e::Scenario* scenario = e2e::FindScenario(argv[1]);
    if (!scenario) {
        std::printf("no scenario %s\n", argv[1]);
        return 2;
    }
    e2e::RunScenario(*scenario, files::PathArgument(2), files::PathArgument(3));
    return check::Finish();
}
