// Starting the game: a game file held by another program for a moment is waited for
// within the budget of pauses the settings file has, anything else is given up at once,
// and the system's reason goes to the debug output. Never more than one game.
#include "launcher/start_game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_code_page.h"
#include "fake_kernel.h"
#include "fake_library.h"
#include "fake_process.h"
#include "fake_user.h"
#include "files/busy_retry.h"
#include "launcher/launcher_texts.h"
#include "tests/support/host_warning.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kBadExeFormat = 193;       // ERROR_BAD_EXE_FORMAT
constexpr DWORD kElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED

// What the launcher's folder holds under the game's name.
enum class Game { kFile, kFolder, kNone };
// What the launcher writes to its debug output: that it waits, that it gave up, or both.
enum class Said { kNothing, kBusy, kCantStart, kBusyThenCantStart };

struct StartCase {
    const char* name;
    Game game;
    DWORD error;  // what the system answers while it refuses
    int refused;  // how many starts it refuses; -1: all
    GameStart result;
    int tries;   // CreateProcessW calls
    int pauses;  // of BusyRetry::kPauseMs each
    Said said;
};

std::string Busy(DWORD error) {
    return "kaz7 config: kaz7.exe is busy, trying again: error " + std::to_string(error) +
           ": system message " + std::to_string(error) + "\n";
}
std::string CantStart(DWORD error) {
    return "kaz7 config: can't start kaz7.exe: error " + std::to_string(error) +
           ": system message " + std::to_string(error) + "\n";
}

// Every try is its own CreateProcessW call; a budget of 20 pauses allows 21.
constexpr int kAllTries = BusyRetry::kPauses + 1;

const StartCase kStartCases[] = {
    {"started at once", Game::kFile, 0, 0, GameStart::kStarted, 1, 0, Said::kNothing},
    {"held once without sharing", Game::kFile, ERROR_SHARING_VIOLATION, 1, GameStart::kStarted, 2,
     1, Said::kBusy},
    {"locked three times", Game::kFile, ERROR_LOCK_VIOLATION, 3, GameStart::kStarted, 4, 3,
     Said::kBusy},
    {"denied while the old file is deleted", Game::kFile, ERROR_ACCESS_DENIED, 2,
     GameStart::kStarted, 3, 2, Said::kBusy},
    {"held for the whole budget", Game::kFile, ERROR_SHARING_VIOLATION, BusyRetry::kPauses,
     GameStart::kStarted, kAllTries, BusyRetry::kPauses, Said::kBusy},
    {"held one try longer than the budget", Game::kFile, ERROR_SHARING_VIOLATION, kAllTries,
     GameStart::kFailed, kAllTries, BusyRetry::kPauses, Said::kBusyThenCantStart},
    {"held for good", Game::kFile, ERROR_SHARING_VIOLATION, -1, GameStart::kFailed, kAllTries,
     BusyRetry::kPauses, Said::kBusyThenCantStart},
    {"denied for good", Game::kFile, ERROR_ACCESS_DENIED, -1, GameStart::kFailed, kAllTries,
     BusyRetry::kPauses, Said::kBusyThenCantStart},
    {"a folder of the game's name", Game::kFolder, ERROR_ACCESS_DENIED, -1, GameStart::kFailed, 1,
     0, Said::kCantStart},
    {"no game", Game::kNone, 0, 0, GameStart::kFailed, 1, 0, Said::kCantStart},
    {"not a program", Game::kFile, kBadExeFormat, -1, GameStart::kFailed, 1, 0, Said::kCantStart},
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class StartGameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char root[] = "/tmp/kaz7-start-XXXXXX";
        ASSERT_NE(mkdtemp(root), nullptr);
        folder_ = std::string(root) + "/";
        fake::reset_kernel();
        fake::reset_process();
        fake::reset_library();
        fake::reset_user();
        std::u16string folder;
        ASSERT_TRUE(fake::Utf8ToUtf16(folder_, &folder));
        wide_folder_ = folder;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string DebugOutput() const {
        std::string output;
        EXPECT_TRUE(fake::Utf16ToUtf8(fake::process().wide_debug_output, &output));
        return output;
    }

    std::string folder_;
    std::u16string wide_folder_;
};

class StartGameTest : public StartGameFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartGameTest, WaitsOnlyForAGameFileHeldForAMoment) {
    const StartCase& c = GetParam();
    if (c.game == Game::kFile) std::ofstream(folder_ + "kaz7.exe") << "game";
    if (c.game == Game::kFolder) fs::create_directory(folder_ + "kaz7.exe");
    fake::process().refused_starts = c.refused;
    fake::process().create_process_error = c.error;
    const std::u16string& folder = wide_folder_;

    EXPECT_EQ(StartGame(folder.c_str(), nullptr), c.result);

    const auto& tries = fake::process().wide_create_process_calls;
    EXPECT_EQ(tries.size(), static_cast<size_t>(c.tries));
    for (const fake::CreateProcessWCall& one : tries) {
        EXPECT_EQ(one.application_name, folder + u"kaz7.exe");
        EXPECT_EQ(one.command_line, u"kaz7.exe");
    }
    EXPECT_EQ(fake::kernel().sleeps,
              std::vector<DWORD>(static_cast<size_t>(c.pauses), BusyRetry::kPauseMs));
    // One game at most, its handles closed.
    const bool started = c.result == GameStart::kStarted;
    EXPECT_EQ(fake::process().started_handles.size(), started ? 2u : 0u);
    EXPECT_EQ(fake::kernel().open_handles, 0);
    // Only a game that needs elevation goes to the shell.
    EXPECT_TRUE(fake::library().loads.empty());
    EXPECT_TRUE(fake::process().shell_starts.empty());

    const DWORD error = c.game == Game::kNone ? ERROR_FILE_NOT_FOUND : c.error;
    std::string expected;
    if (c.said == Said::kBusy || c.said == Said::kBusyThenCantStart) expected += Busy(error);
    if (c.said == Said::kCantStart || c.said == Said::kBusyThenCantStart) {
        expected += CantStart(error);
    }
    EXPECT_EQ(DebugOutput(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartGameTest, ::testing::ValuesIn(kStartCases));

// A game marked to run as administrator: the system refuses every start of the launcher's
// own with ERROR_ELEVATION_REQUIRED, and the shell starts it as Explorer would, asking the
// player. The shell's DLL is loaded from the system folder and kept; the prompt is asked
// for on behalf of a window of the launcher's own, in front.
struct ElevationCase {
    const char* name;
    DWORD shell_answer;     // what the shell's start answers; 0: started
    bool shell_missing;     // no shell32.dll can be loaded
    bool shell_lacks_call;  // shell32.dll without ShellExecuteExW
    bool old_loader;        // the loader refuses LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 7)
    GameStart result;
    const char* said;  // after the line that it goes to the shell
};

const ElevationCase kElevationCases[] = {
    {"the player allows it", 0, false, false, false, GameStart::kStarted, ""},
    {"the player declines", ERROR_CANCELLED, false, false, false, GameStart::kDeclined,
     "kaz7 config: kaz7.exe not started, the player declined to elevate it: error 1223: "
     "system message 1223\n"},
    {"the shell refuses", ERROR_ACCESS_DENIED, false, false, false, GameStart::kFailed,
     "kaz7 config: can't start kaz7.exe through the shell: error 5: system message 5\n"},
    {"the shell finds no file", ERROR_FILE_NOT_FOUND, false, false, false, GameStart::kFailed,
     "kaz7 config: can't start kaz7.exe through the shell: error 2: system message 2\n"},
    {"no shell DLL", 0, true, false, false, GameStart::kFailed,
     "kaz7 config: can't start kaz7.exe through the shell: error 126: system message 126\n"},
    {"a shell DLL without the call", 0, false, true, false, GameStart::kFailed,
     "kaz7 config: can't start kaz7.exe through the shell: error 127: system message 127\n"},
    {"allowed, on a loader without the search flag", 0, false, false, true, GameStart::kStarted,
     ""},
};

void PrintTo(const ElevationCase& c, std::ostream* out) {
    *out << c.name;
}

class ElevationTest : public StartGameFixture,
                      public ::testing::WithParamInterface<ElevationCase> {};

TEST_P(ElevationTest, GoesToTheShellOnlyForAGameThatNeedsElevation) {
    const ElevationCase& c = GetParam();
    std::ofstream(folder_ + "kaz7.exe") << "game";
    fake::process().refused_starts = -1;
    fake::process().create_process_error = kElevationRequired;
    fake::process().shell_start_error = c.shell_answer;
    fake::library().refuse_load = c.shell_missing;
    fake::library().lacks_entry = c.shell_lacks_call;
    fake::library().refuse_search_flag = c.old_loader;
    fake::library().system_folder = u"C:\\Windows\\system32";

    EXPECT_EQ(StartGame(wide_folder_.c_str(), nullptr), c.result);

    // One try of its own: the refusal is no passing holder, so nothing is waited for.
    EXPECT_EQ(fake::process().wide_create_process_calls.size(), 1u);
    EXPECT_TRUE(fake::kernel().sleeps.empty());

    // shell32.dll from the system folder only, by the search flag or, where the loader
    // refuses it, by its full path there; never by its bare name alone.
    const auto& loads = fake::library().loads;
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads[0].name, u"shell32.dll");
    EXPECT_EQ(loads[0].flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (c.old_loader) {
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[1].name, u"C:\\Windows\\system32\\shell32.dll");
        EXPECT_EQ(loads[1].flags, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH));
    } else {
        EXPECT_EQ(loads.size(), 1u);
    }
    // Kept until the process ends: the shell may still have work of the start queued.
    EXPECT_EQ(fake::library().loaded, c.shell_missing ? 0 : 1);
    EXPECT_EQ(fake::library().frees, 0);

    const auto& shell_starts = fake::process().shell_starts;
    const bool reaches_shell = !c.shell_missing && !c.shell_lacks_call;
    ASSERT_EQ(shell_starts.size(), reaches_shell ? 1u : 0u);
    const auto& windows = fake::user().created_windows;
    if (reaches_shell) {
        const fake::ShellStartCall& start = shell_starts[0];
        EXPECT_EQ(start.size, sizeof(SHELLEXECUTEINFOW));
        // Done before the launcher ends, failures shown by the launcher alone, and the
        // game's process handed over to wait until it has read its settings.
        EXPECT_EQ(start.mask, static_cast<ULONG>(SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI |
                                                 SEE_MASK_NOCLOSEPROCESS));
        // The prompt's owner: the launcher's own window, in front when the shell is asked,
        // and any process let take the foreground (the prompt is the system's, not a child).
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(start.window, windows[0].window);
        EXPECT_TRUE(start.window_live);
        EXPECT_TRUE(start.window_in_front);
        EXPECT_TRUE(start.foreground_given_to_any);
        // Seen by nobody: no size, no taskbar button, a class of the system's.
        EXPECT_EQ(windows[0].class_name, u"STATIC");
        EXPECT_EQ(windows[0].width, 0);
        EXPECT_EQ(windows[0].height, 0);
        EXPECT_NE(windows[0].ex_style & WS_EX_TOOLWINDOW, 0u);
        EXPECT_EQ(windows[0].parent, nullptr);
        // Gone once the shell has answered, whatever it answered.
        EXPECT_EQ(fake::user().destroyed_windows, std::vector<HWND>{windows[0].window});
        EXPECT_FALSE(start.has_verb);  // the default verb, as a double click
        EXPECT_EQ(start.file, wide_folder_ + u"kaz7.exe");
        EXPECT_FALSE(start.has_parameters);
        EXPECT_TRUE(start.has_directory);
        EXPECT_EQ(start.directory, wide_folder_);
        EXPECT_EQ(start.show, SW_SHOWNORMAL);
        EXPECT_EQ(start.libraries_loaded, 1);
    } else {
        // Without the shell's call there is nothing to bring to the front.
        EXPECT_TRUE(windows.empty());
        EXPECT_TRUE(fake::user().foreground_allowed.empty());
    }
    // Never a notice here: nothing of this game folder is virtualised.
    EXPECT_TRUE(fake::user().message_boxes.empty());
    EXPECT_EQ(fake::kernel().open_handles, 0);
    EXPECT_EQ(fake::process().input_idle_waits.size(), c.result == GameStart::kStarted ? 1u : 0u);

    EXPECT_EQ(DebugOutput(),
              "kaz7 config: kaz7.exe needs elevation, starting it through the shell: error 740: "
              "system message 740\n" +
                  std::string(c.said));
}

INSTANTIATE_TEST_SUITE_P(Rows, ElevationTest, ::testing::ValuesIn(kElevationCases));

// A launcher under Program Files that the system virtualises: its save may be kept in the
// player's VirtualStore, which a game run as administrator never reads. The player is told,
// once, before the game is started through the shell all the same; where nothing is
// redirected, nothing changes.
struct VirtualisedCase {
    const char* name;
    const char16_t* folder;    // the launcher's own folder, as Windows names it
    int token;                 // the token's virtualisation: 0, 1, -1 for a refused query
    const char16_t* app_data;  // LOCALAPPDATA; null: not set
    const char* store_copy;    // the copy in the store, as a host path under the fixture's
                               // folder; null: none
    bool elevated_game;        // the game needs elevation (else it starts at once)
    bool told;
};

const char16_t kGameFolder[] = u"C:\\Program Files (x86)\\KAZ7\\";
const char16_t kAppData[] = u"C:\\Users\\player\\AppData\\Local";
const char kCopy[] = "C:/Users/player/AppData/Local/VirtualStore/Program Files (x86)/KAZ7/kaz7.ini";

const VirtualisedCase kVirtualisedCases[] = {
    {"virtualised, the save in the store, the game elevated", kGameFolder, 1, kAppData, kCopy, true,
     true},
    {"the same, the store's folder named with its closing separator", kGameFolder, 1,
     u"C:\\Users\\player\\AppData\\Local\\", kCopy, true, true},
    {"a folder on another drive", u"D:\\Games\\KAZ7\\", 1, kAppData,
     "C:/Users/player/AppData/Local/VirtualStore/Games/KAZ7/kaz7.ini", true, true},
    {"virtualised, but the game starts without elevation (virtualised too, it reads the copy)",
     kGameFolder, 1, kAppData, kCopy, false, false},
    {"virtualised, nothing in the store (the folder is the player's to write)", kGameFolder, 1,
     kAppData, nullptr, true, false},
    {"a copy in the store, but the launcher runs as administrator", kGameFolder, 0, kAppData, kCopy,
     true, false},
    {"the token can't be asked", kGameFolder, -1, kAppData, kCopy, true, false},
    {"no LOCALAPPDATA", kGameFolder, 1, nullptr, kCopy, true, false},
    {"a folder of the store's name, not a file", kGameFolder, 1, kAppData,
     "C:/Users/player/AppData/Local/VirtualStore/Program Files (x86)/KAZ7/kaz7.ini/", true, false},
    {"a game on a share, never virtualised", u"\\\\server\\games\\KAZ7\\", 1, kAppData,
     "C:/Users/player/AppData/Local/VirtualStore/games/KAZ7/kaz7.ini", true, false},
};

void PrintTo(const VirtualisedCase& c, std::ostream* out) {
    *out << c.name;
}

// On the host a Windows name is a relative path, its separators the host's ("C:" a folder):
// the fixture's folder is the current directory while a row runs.
class VirtualisedSaveTest : public StartGameFixture,
                            public ::testing::WithParamInterface<VirtualisedCase> {
  protected:
    void SetUp() override {
        StartGameFixture::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_directory_ = here;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(previous_directory_.c_str()), 0);
        StartGameFixture::TearDown();
    }

    // The host path of a Windows name.
    static std::string Host(const std::u16string& name) {
        std::string path;
        EXPECT_TRUE(fake::Utf16ToUtf8(name, &path));
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        return path;
    }

    std::string previous_directory_;
};

TEST_P(VirtualisedSaveTest, TellsThePlayerOnlyWhereTheElevatedGameMissesTheSave) {
    const VirtualisedCase& c = GetParam();
    const std::u16string folder = c.folder;
    fs::create_directories(Host(folder));
    std::ofstream(Host(folder + u"kaz7.exe")) << "game";
    if (c.store_copy) {
        const std::string copy = c.store_copy;
        if (copy.back() == '/') {
            fs::create_directories(copy);
        } else {
            fs::create_directories(fs::path(copy).parent_path());
            std::ofstream(copy) << "VER=KAZ7\r\n";
        }
    }
    if (c.app_data) fake::process().environment.push_back({u"LOCALAPPDATA", c.app_data});
    fake::process().token_virtualization = c.token;
    if (c.elevated_game) {
        fake::process().refused_starts = -1;
        fake::process().create_process_error = kElevationRequired;
    }

    EXPECT_EQ(StartGame(folder.c_str(), nullptr), GameStart::kStarted);

    const auto& boxes = fake::user().message_boxes;
    if (c.told) {
        EXPECT_TRUE(host_warning::ShowedOneWarning(kSettingsMissTheElevatedGame, nullptr));
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    // The game is started all the same, through the shell where it needs elevation; the
    // notice comes first, so that the prompt and then the game come after it, in front.
    const auto& shell_starts = fake::process().shell_starts;
    ASSERT_EQ(shell_starts.size(), c.elevated_game ? 1u : 0u);
    if (c.elevated_game) {
        EXPECT_EQ(shell_starts[0].message_boxes_before, boxes.size());
    }
    // The token was opened to be read only, and closed.
    if (c.told) {
        EXPECT_EQ(fake::process().token_queries, std::vector<DWORD>{TOKEN_QUERY});
    }
    EXPECT_EQ(fake::kernel().open_handles, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, VirtualisedSaveTest, ::testing::ValuesIn(kVirtualisedCases));

}  // namespace
