// WinMain's whole run through the stand-in: a real temporary game folder as the program's
// folder, started from another folder, with a scripted player at the dialog.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform.h"

#include "dialog/config_dlg_proc.h"
#include "fake_code_page.h"
#include "fake_dinput.h"
#include "fake_kernel.h"
#include "fake_library.h"
#include "fake_process.h"
#include "fake_thread.h"
#include "fake_user.h"
#include "launcher/launcher_texts.h"
#include "resources/resource_ids.h"
#include "tests/support/host_warning.h"
#include "tests/support/sample_files.h"

namespace {

namespace fs = std::filesystem;

// A file of this version with the joysticks' Y, L and R set, which the game has no use for.
const char kSavedFile[] =
    "VER=KAZ7\r\nWINDOW_MODE=1\r\nRESO=1\r\nFULLSCREEN_R8G8B8=0\r\nVSYNC=1\r\nDEPTH_24=0\r\n"
    "PLAYER1_PAD=0\r\nPLAYER2_PAD=2\r\nPAD1_A=2\r\nPAD1_B=3\r\nPAD1_X=4\r\nPAD1_Y=7\r\n"
    "PAD1_L=9\r\nPAD1_R=10\r\nPAD1_START=9\r\nPAD2_A=5\r\nPAD2_B=6\r\nPAD2_X=7\r\nPAD2_Y=1\r\n"
    "PAD2_L=2\r\nPAD2_R=3\r\nPAD2_START=10\r\nDRAW_EDGE=0\r\nDRAW_EFFECT=0\r\nSOUND=0\r\n"
    "SYSTEM=0\r\n";
// The same after a start: Y, L and R gone.
const char kSavedFileAfterStart[] =
    "VER=KAZ7\r\nWINDOW_MODE=1\r\nRESO=1\r\nFULLSCREEN_R8G8B8=0\r\nVSYNC=1\r\nDEPTH_24=0\r\n"
    "PLAYER1_PAD=0\r\nPLAYER2_PAD=2\r\nPAD1_A=2\r\nPAD1_B=3\r\nPAD1_X=4\r\nPAD1_START=9\r\n"
    "PAD2_A=5\r\nPAD2_B=6\r\nPAD2_X=7\r\nPAD2_START=10\r\nDRAW_EDGE=0\r\nDRAW_EFFECT=0\r\n"
    "SOUND=0\r\nSYSTEM=0\r\n";
const char kOtherVersion[] = "VER=KAZ6\r\nSOUND=0\r\nPLAYER1_PAD=2\r\nPAD1_A=9\r\n";
// Beside the folder the launcher is started from; never to be touched.
const char kDecoyIni[] = "VER=KAZ7\r\nSOUND=0\r\n";

void PressExit(HWND dialog) {
    fake::Press(dialog, IDC_EXIT);
}
void PressCancel(HWND dialog) {
    fake::Press(dialog, IDCANCEL);
}
void PressStart(HWND dialog) {
    fake::Press(dialog, IDOK);
}
void HighThenExit(HWND dialog) {
    fake::Press(dialog, IDC_HIGH);
    fake::Press(dialog, IDC_EXIT);
}
// The start button's check fails, and the player gives up.
void SameDeviceThenExit(HWND dialog) {
    fake::Control(dialog, IDC_PLAYER2_PAD)->selection = 0;
    fake::Control(dialog, IDC_PLAYER1_PAD)->selection = 0;
    fake::Press(dialog, IDOK);
    fake::Press(dialog, IDC_EXIT);
}

// One run of the launcher: the game folder before it, the player at the dialog, and what
// the run must leave. Built by name, from Launch(name, player) on; what a row does not say
// is a plain folder holding the game and no settings file, where nothing is written,
// nothing started and the exit code is 0.
// ERROR_ELEVATION_REQUIRED: a game marked to run as administrator.
constexpr DWORD kElevationRequired = 740;
const char kToTheShell[] =
    "kaz7 config: kaz7.exe needs elevation, starting it through the shell: error 740: "
    "system message 740\n";

struct Scenario {
    const char* name;
    void (*player)(HWND dialog);
    std::optional<std::string> ini = std::nullopt;  // the file before the run; none: no file
    bool ini_is_folder = false;  // "kaz7.ini" is a folder: it can be neither read nor written
    bool ini_read_only = false;  // "kaz7.ini" is read-only: it can be read, not written
    bool ini_held = false;       // another program holds "kaz7.ini" for good, sharing nothing
    bool game_present = true;    // "kaz7.exe" beside the launcher
    int refused_starts = 0;      // how many starts the system refuses; -1: all
    DWORD start_error = 0;       // and with which error
    bool to_shell = false;       // a game that needs elevation goes to the shell's start
    DWORD shell_answer = 0;      // which answers this; 0: started
    bool long_folder = false;    // the launcher's folder path is far longer than 256 bytes
    // The game folder's own name (UTF-8, as host paths are); nullptr: a plain one.
    const char* folder_name = nullptr;
    int exit_code = 0;
    std::optional<std::string> file_after = std::nullopt;  // none: as it was (or still none)
    const char* warning = nullptr;  // the launcher's own message box, or nullptr
    bool dialog_shown = true;
    bool game_started = false;
    // What the launcher writes to its debug output after its folder: why a read, a save or
    // the game's start failed.
    std::string said = std::string();

    Scenario& Given(std::string file) {
        ini = std::move(file);
        return *this;
    }
    Scenario& SettingsFileIsAFolder() {
        ini_is_folder = true;
        return *this;
    }
    Scenario& ReadOnly() {
        ini_read_only = true;
        return *this;
    }
    Scenario& HeldForGood() {
        ini_held = true;
        return *this;
    }
    Scenario& WithoutGame() {
        game_present = false;
        return *this;
    }
    // The system refuses the first `times` starts (-1: all) with `error`.
    Scenario& SystemRefusesStarts(DWORD error, int times) {
        start_error = error;
        refused_starts = times;
        return *this;
    }
    // A game marked to run as administrator: every start of the launcher's own is refused,
    // and the shell's start answers `answer`.
    Scenario& NeedsElevation(DWORD answer) {
        SystemRefusesStarts(kElevationRequired, -1);
        to_shell = true;
        shell_answer = answer;
        return *this;
    }
    Scenario& InLongFolder() {
        long_folder = true;
        return *this;
    }
    Scenario& InFolder(const char* name_utf8) {
        folder_name = name_utf8;
        return *this;
    }
    Scenario& Saves(std::string file) {
        file_after = std::move(file);
        return *this;
    }
    Scenario& StartsGame() {
        game_started = true;
        return *this;
    }
    // The run ends with -1 and the launcher's own warning.
    Scenario& Warns(const char* text) {
        exit_code = -1;
        warning = text;
        return *this;
    }
    // The same, before any dialog: nothing the player could choose would be saved.
    Scenario& WarnsAtStart(const char* text) {
        dialog_shown = false;
        return Warns(text);
    }
    Scenario& Says(std::string lines) {
        said = std::move(lines);
        return *this;
    }
};

Scenario Launch(const char* name, void (*player)(HWND dialog)) {
    return Scenario{name, player};
}

const Scenario kScenarios[] = {
    // Leaving the dialog any other way than by the start button writes and starts nothing.
    Launch("exit", PressExit).Given(kSavedFile),
    Launch("cancel", PressCancel).Given(kSavedFile),
    Launch("first run, exit", PressExit),
    Launch("first run, cancel", PressCancel),
    Launch("High, then exit", HighThenExit).Given(kSavedFile),
    Launch("failed check, then exit", SameDeviceThenExit).Given(kSavedFile),
    // The start button: saved, then started.
    Launch("first run, start", PressStart).Saves(samples::HighFile()).StartsGame(),
    Launch("other version, start", PressStart)
        .Given(kOtherVersion)
        .Saves(samples::HighFile())
        .StartsGame(),
    Launch("saved file, start", PressStart)
        .Given(kSavedFile)
        .Saves(kSavedFileAfterStart)
        .StartsGame(),
    Launch("long folder, start", PressStart).InLongFolder().Saves(samples::HighFile()).StartsGame(),
    // Names that no single ANSI code page holds: the W calls carry them whole.
    Launch("non-ANSI folder, start", PressStart)
        .InFolder("Café ゲーム")
        .Given(kSavedFile)
        .Saves(kSavedFileAfterStart)
        .StartsGame(),
    Launch("non-ANSI folder, exit", PressExit).InFolder("Łukasz 𠮷").Given(kSavedFile),
    // What the player is told when it goes wrong. A file that is there but can't be read
    // is the player's: neither shown as the defaults nor written over.
    Launch("settings can't be read", PressStart)
        .SettingsFileIsAFolder()
        .WarnsAtStart(kCannotReadSettings)
        .Says("kaz7 config: can't read kaz7.ini: error 5: system message 5\n"),
    Launch("settings held for good", PressStart)
        .Given(kSavedFile)
        .HeldForGood()
        .WarnsAtStart(kCannotReadSettings)
        .Says("kaz7 config: can't read kaz7.ini: error 32: system message 32\n"),
    Launch("settings can't be written", PressStart)
        .Given(kSavedFile)
        .ReadOnly()
        .Warns(kCannotWriteSettings)
        .Says("kaz7 config: can't write kaz7.ini: error 5: system message 5\n"),
    // The player sees the warning; the system's reason goes to the debug output.
    Launch("no game", PressStart)
        .Given(kSavedFile)
        .WithoutGame()
        .Saves(kSavedFileAfterStart)
        .Warns(kCannotStartGame)
        .Says("kaz7 config: can't start kaz7.exe: error 2: system message 2\n"),
    Launch("game refused", PressStart)
        .Given(kSavedFile)
        .SystemRefusesStarts(ERROR_ACCESS_DENIED, -1)
        .Saves(kSavedFileAfterStart)
        .Warns(kCannotStartGame)
        .Says("kaz7 config: kaz7.exe is busy, trying again: error 5: system message 5\n"
              "kaz7 config: can't start kaz7.exe: error 5: system message 5\n"),
    // A virus scanner reading the game's file right after an update: waited for.
    Launch("game held for a moment", PressStart)
        .Given(kSavedFile)
        .SystemRefusesStarts(ERROR_SHARING_VIOLATION, 2)
        .Saves(kSavedFileAfterStart)
        .StartsGame()
        .Says("kaz7 config: kaz7.exe is busy, trying again: error 32: system message 32\n"),
    Launch("game started after the elevation prompt", PressStart)
        .Given(kSavedFile)
        .NeedsElevation(0)
        .Saves(kSavedFileAfterStart)
        .Says(kToTheShell),
    // The player's own answer to the system's prompt: no second box to tell them.
    Launch("elevation prompt declined", PressStart)
        .Given(kSavedFile)
        .NeedsElevation(ERROR_CANCELLED)
        .Saves(kSavedFileAfterStart)
        .Says(std::string(kToTheShell) +
              "kaz7 config: kaz7.exe not started, the player declined to elevate it: error 1223: "
              "system message 1223\n"),
    Launch("game refused by the shell", PressStart)
        .Given(kSavedFile)
        .NeedsElevation(ERROR_ACCESS_DENIED)
        .Saves(kSavedFileAfterStart)
        .Warns(kCannotStartGame)
        .Says(std::string(kToTheShell) +
              "kaz7 config: can't start kaz7.exe through the shell: error 5: system message 5\n"),
};

std::u16string Wide(const std::string& utf8) {
    std::u16string text;
    EXPECT_TRUE(fake::Utf8ToUtf16(utf8, &text));
    return text;
}

std::string ReadFile(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    *exists = in.is_open() && !fs::is_directory(path);
    std::ostringstream bytes;
    if (*exists) bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class WinMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char* cwd = getcwd(nullptr, 0);
        saved_cwd_ = cwd;
        std::free(cwd);
        char root[] = "/tmp/kaz7-launcher-XXXXXX";
        ASSERT_NE(mkdtemp(root), nullptr);
        root_ = root;
        elsewhere_ = root_ + "/elsewhere/";
        fs::create_directory(elsewhere_);
        WriteFile(elsewhere_ + "kaz7.ini", kDecoyIni);
        WriteFile(elsewhere_ + "kaz7.exe", "decoy");
        ASSERT_EQ(chdir(elsewhere_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
        fs::remove_all(root_);
    }

    // A fresh game folder for one scenario, with its closing "/".
    std::string MakeGameFolder(const Scenario& s, int index) {
        std::string game = root_ + "/game" + std::to_string(index) + "/";
        if (s.folder_name) game += std::string(s.folder_name) + "/";
        if (s.long_folder) {
            // Four names of 80 Japanese characters: over 320 UTF-16 units in all.
            std::string name;
            for (int i = 0; i < 80; ++i) name += "ゲ";
            for (int i = 0; i < 4; ++i) game += name + "/";
        }
        fs::create_directories(game);
        if (s.ini) WriteFile(game + "kaz7.ini", *s.ini);
        if (s.ini_is_folder) fs::create_directory(game + "kaz7.ini");
        if (s.ini_read_only) chmod((game + "kaz7.ini").c_str(), 0444);
        if (s.game_present) WriteFile(game + "kaz7.exe", "game");
        return game;
    }

    std::string saved_cwd_;
    std::string root_;
    std::string elsewhere_;
};

TEST_F(WinMainTest, RunsTheDialogThenSavesAndStartsOnlyAfterTheStartButton) {
    HINSTANCE const instance = reinterpret_cast<HINSTANCE>(0x400000);
    int index = 0;
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        fake::reset_kernel();
        fake::reset_process();
        fake::reset_user();
        fake::reset_library();
        ASSERT_EQ(chdir(elsewhere_.c_str()), 0);
        const std::string game = MakeGameFolder(s, ++index);
        fake::process().module_path = game + "config.exe";
        fake::process().refused_starts = s.refused_starts;
        fake::process().create_process_error = s.start_error;
        fake::process().shell_start_error = s.shell_answer;
        if (s.ini_held) fake::kernel().busy = {{"open kaz7.ini", ERROR_SHARING_VIOLATION, -1}};
        fake::user().player = s.player;
        // Whether the save's lock was still held while the launcher waited for its game.
        std::vector<bool> locked_at_wait;
        fake::process().on_input_idle_wait = [&] {
            locked_at_wait.push_back(fs::exists(game + "kaz7.ini.lck") &&
                                     fake::process().mutexes_held == 1);
        };
        // And whether it was still held while the system asked the player to elevate it.
        std::vector<bool> locked_at_prompt;
        fake::process().on_shell_start = [&] {
            locked_at_prompt.push_back(fs::exists(game + "kaz7.ini.lck") ||
                                       fake::process().mutexes_held != 0);
        };

        char command_line[] = "";
        EXPECT_EQ(WinMain(instance, nullptr, command_line, 1), s.exit_code);

        // The game it started is waited for, a few seconds at most, until it is ready for
        // input, having read the file: the save's lock kept till then, so that no second
        // launcher's save has the file open meanwhile; then let go. Not for a game started
        // through the shell: the lock went before the player was asked to elevate it.
        const bool started = s.game_started || (s.to_shell && s.shell_answer == 0);
        EXPECT_EQ(locked_at_wait, std::vector<bool>(started ? 1 : 0, !s.to_shell));
        for (const auto& wait : fake::process().input_idle_waits) {
            EXPECT_GE(wait.second, 1000u);
            EXPECT_LE(wait.second, 5000u);
        }
        EXPECT_FALSE(fs::exists(game + "kaz7.ini.lck"));
        // Never while the player is asked: the prompt may stay open longer than a second
        // launcher waits for the lock.
        EXPECT_EQ(locked_at_prompt, std::vector<bool>(fake::process().shell_starts.size(), false));
        // The folder's turn given back in the end.
        EXPECT_EQ(fake::process().mutexes_held, 0);
        EXPECT_EQ(fake::process().bad_mutex_releases, 0);

        // Settled in its own folder, and said so to the debugger, through the Unicode
        // calls only; then why the game would not start, if it would not.
        EXPECT_EQ(fake::process().wide_set_directory_calls,
                  std::vector<std::u16string>{Wide(game)});
        const std::u16string& debug_output = fake::process().wide_debug_output;
        const std::u16string folder_line = Wide(game + "\n");
        EXPECT_EQ(debug_output.substr(0, folder_line.size()), folder_line);
        EXPECT_EQ(debug_output.substr(std::min(folder_line.size(), debug_output.size())),
                  Wide(s.said));

        ASSERT_EQ(fake::user().dialog_box_calls.size(), s.dialog_shown ? 1u : 0u);
        if (!s.dialog_shown) continue;
        const fake::DialogBoxCall& dialog = fake::user().dialog_box_calls[0];
        // A Unicode dialog: its template's Japanese texts read right on any system.
        EXPECT_EQ(dialog.char_set, fake::CharSet::Unicode);
        EXPECT_EQ(dialog.instance, instance);
        EXPECT_EQ(dialog.template_id, static_cast<uintptr_t>(IDD_CONFIG));
        EXPECT_EQ(dialog.owner, nullptr);
        EXPECT_EQ(dialog.procedure, &ConfigDlgProc);
        EXPECT_EQ(dialog.init_param, 0);

        bool exists = false;
        const std::string after = ReadFile(game + "kaz7.ini", &exists);
        if (s.file_after) {
            EXPECT_TRUE(exists);
            EXPECT_EQ(after, *s.file_after);
        } else if (s.ini) {
            EXPECT_EQ(after, *s.ini);
        } else {
            EXPECT_FALSE(exists);
        }
        EXPECT_EQ(ReadFile(elsewhere_ + "kaz7.ini", &exists), kDecoyIni);

        // The launcher's own warnings have no owner; the dialog's belong to the dialog.
        std::vector<fake::MessageBoxCall> warnings;
        for (const fake::MessageBoxCall& box : fake::user().message_boxes) {
            if (box.owner == nullptr) warnings.push_back(box);
            EXPECT_EQ(box.text.char_set, fake::CharSet::Unicode);
        }
        if (s.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(host_warning::IsWarning(warnings[0], s.warning, nullptr));
        } else {
            EXPECT_TRUE(warnings.empty());
        }

        // Only a saved start reaches the system, and then always with the game's full path
        // (how often it tries is start_game_test's).
        const bool saved_start = s.file_after.has_value();
        const auto& starts = fake::process().wide_create_process_calls;
        ASSERT_EQ(!starts.empty(), saved_start);
        for (const fake::CreateProcessWCall& start : starts) {
            EXPECT_TRUE(start.has_application_name);
            EXPECT_EQ(start.application_name, Wide(game + "kaz7.exe"));
            EXPECT_TRUE(start.has_command_line);
            EXPECT_EQ(start.command_line, u"kaz7.exe");
            EXPECT_TRUE(start.process_attributes_null);
            EXPECT_TRUE(start.thread_attributes_null);
            EXPECT_EQ(start.inherit_handles, FALSE);
            EXPECT_EQ(start.creation_flags, 0u);
            EXPECT_TRUE(start.environment_null);
            EXPECT_FALSE(start.has_current_directory);
            EXPECT_EQ(start.startup_info_size, sizeof(STARTUPINFOW));
            EXPECT_TRUE(start.startup_info_otherwise_zero);
            // Inherited: the game runs in its own folder.
            EXPECT_EQ(start.inherited_directory + "/", game);
        }
        EXPECT_EQ(fake::process().started_handles.size(), s.game_started ? 2u : 0u);
        // The shell, for a saved start of a game that needs elevation only, in the game's
        // folder; its DLL kept to the end, DirectInput's given back.
        const auto& shell_starts = fake::process().shell_starts;
        ASSERT_EQ(shell_starts.size(), s.to_shell && saved_start ? 1u : 0u);
        for (const fake::ShellStartCall& start : shell_starts) {
            EXPECT_EQ(start.file, Wide(game + "kaz7.exe"));
            EXPECT_EQ(start.directory, Wide(game));
        }
        EXPECT_EQ(fake::library().loaded, static_cast<int>(shell_starts.size()));
        // Every handle closed, the game's process and thread included.
        EXPECT_EQ(fake::kernel().open_handles, 0);
    }
}

// Anywhere but in its own folder, "kaz7.ini" would be a file the game never reads: the
// player is told, no file is read or written and nothing is started, whatever the player
// would have done at the dialog.
TEST_F(WinMainTest, StopsWhenItCannotSettleInItsOwnFolder) {
    struct Case {
        const char* name;
        bool folder_refused;  // SetCurrentDirectoryW refuses the folder
        bool folder_gone;     // the program's folder no longer exists
        bool no_path;         // the system can't tell the program's path
    };
    const Case cases[] = {
        {"folder refused", true, false, false},
        {"folder gone", false, true, false},
        {"no program path", false, false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset_kernel();
        fake::reset_process();
        fake::reset_user();
        ASSERT_EQ(chdir(elsewhere_.c_str()), 0);
        const Scenario with_file = Launch("settled", PressStart).Given(kSavedFile);
        const std::string game = MakeGameFolder(with_file, 100 + ++index);
        const std::string folder = c.folder_gone ? game + "gone/" : game;
        fake::process().module_path = folder + "config.exe";
        fake::process().fail_set_current_directory = c.folder_refused;
        fake::process().fail_module_file_name = c.no_path;
        fake::user().player = PressStart;

        char command_line[] = "";
        EXPECT_EQ(WinMain(nullptr, nullptr, command_line, 1), -1);

        const std::string shown = c.no_path ? "" : folder;
        EXPECT_EQ(
            fake::process().wide_set_directory_calls,
            c.no_path ? std::vector<std::u16string>{} : std::vector<std::u16string>{Wide(folder)});
        EXPECT_EQ(fake::process().wide_debug_output, Wide(shown + "\n"));
        EXPECT_TRUE(host_warning::ShowedOneWarning(kCannotOpenGameFolder, nullptr));

        EXPECT_TRUE(fake::user().dialog_box_calls.empty());
        EXPECT_TRUE(fake::kernel().create_file_calls.empty());
        EXPECT_TRUE(fake::process().wide_create_process_calls.empty());
        bool exists = false;
        EXPECT_EQ(ReadFile(game + "kaz7.ini", &exists), kSavedFile);
        EXPECT_EQ(ReadFile(elsewhere_ + "kaz7.ini", &exists), kDecoyIni);
        // Where it was started from, only the two decoys: nothing written beside them.
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere_), fs::directory_iterator()), 2);
    }
}

// The controllers' opening still under way when the dialog closes (DirectInput slow to
// enumerate): the game is saved and started at once, and only then does the launcher wait
// for the opening, a bounded time, to let the controllers go before it ends. An opening
// that never ends may hold the loader's lock: the launcher then ends its process without
// the DLLs' detach code, with its exit code, once the file is closed and the game started.
TEST_F(WinMainTest, ControllersStillOpeningAtTheCloseAreLetGoAfterTheGameStarts) {
    struct Case {
        const char* name;
        void (*player)(HWND dialog);
        bool ends;  // the opening ends during the launcher's wait
        bool game;  // kaz7.exe beside the launcher
        int exit_code;
    };
    const Case cases[] = {
        {"start, the opening ends meanwhile", PressStart, true, true, 0},
        {"exit, the opening ends meanwhile", PressExit, true, true, 0},
        {"start, the opening never ends", PressStart, false, true, 0},
        {"cancel, the opening never ends", PressCancel, false, true, 0},
        {"start without a game, the opening never ends", PressStart, false, false, -1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset_kernel();
        fake::reset_process();
        fake::reset_user();
        fake::reset_dinput();
        fake::reset_library();
        fake::reset_threads();
        fake::AttachJoystick(2);
        ASSERT_EQ(chdir(elsewhere_.c_str()), 0);
        Scenario with_file = Launch("opening", c.player).Given(kSavedFile);
        if (!c.game) with_file.WithoutGame();
        const std::string game = MakeGameFolder(with_file, 200 + ++index);
        fake::process().module_path = game + "config.exe";
        fake::user().player = c.player;
        fake::threads().start = fake::ThreadStart::Held;
        size_t starts_at_wait = 99;
        const bool ends = c.ends;
        fake::threads().on_wait = [&starts_at_wait, ends](HANDLE thread, DWORD milliseconds) {
            // The dialog's close only looks (0 ms); the launcher's wait is the one.
            if (milliseconds == 0) return;
            starts_at_wait = fake::process().wide_create_process_calls.size();
            if (ends) fake::RunThread(thread);
        };

        char command_line[] = "";
        EXPECT_EQ(WinMain(nullptr, nullptr, command_line, 1), c.exit_code);

        const bool started = c.player == PressStart;  // the game's start tried
        EXPECT_EQ(fake::process().wide_create_process_calls.size(), started ? 1u : 0u);
        // The dialog's close looked without waiting; the launcher waited, a bounded time.
        ASSERT_EQ(fake::threads().waits.size(), 2u);
        EXPECT_EQ(fake::threads().waits[0].milliseconds, 0u);
        EXPECT_EQ(fake::threads().waits[1].milliseconds, kControllersWaitAfterDialogMs);
        EXPECT_EQ(starts_at_wait, started ? 1u : 0u) << "the game starts before the wait";
        EXPECT_LE(kControllersWaitAfterDialogMs, 5000u);
        const std::vector<fake::SelfTermination>& ended = fake::process().self_terminations;
        if (ends) {
            EXPECT_TRUE(ended.empty()) << "a normal end once the opening has ended";
        } else {
            ASSERT_EQ(ended.size(), 1u) << "ended without the DLLs' detach code";
            EXPECT_EQ(ended[0].exit_code, static_cast<UINT>(c.exit_code));
            EXPECT_EQ(ended[0].open_handles, 0) << "the settings file closed first";
            EXPECT_EQ(ended[0].games_started, started ? 1u : 0u) << "the game's start tried first";
        }
        if (ends) {
            EXPECT_EQ(fake::dinput().objects_created, 2);  // DirectInput and the controller
            EXPECT_EQ(fake::dinput().objects_live, 0);
            EXPECT_EQ(fake::library().loaded, 0);
            EXPECT_EQ(fake::ThreadHandlesOpen(), 0);
        } else {
            // The process's end takes the stuck opening with it; here it is let go by hand.
            EXPECT_EQ(fake::ThreadsRunning(), 1);
            fake::RunHeldThreads();
            ReleaseControllersAfterDialog(0);
        }
        fake::reset_dinput();
        fake::reset_library();
        fake::reset_threads();
    }
}

}  // namespace
