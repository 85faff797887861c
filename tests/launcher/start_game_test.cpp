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
#include "fake_process.h"
#include "files/busy_retry.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kBadExeFormat = 193;  // ERROR_BAD_EXE_FORMAT

// What the launcher's folder holds under the game's name.
enum class Game { kFile, kFolder, kNone };
// What the launcher writes to its debug output: that it waits, that it gave up, or both.
enum class Said { kNothing, kBusy, kCantStart, kBusyThenCantStart };

struct StartCase {
    const char* name;
    Game game;
    DWORD error;  // what the system answers while it refuses
    int refused;  // how many starts it refuses; -1: all
    bool started;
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
    {"started at once", Game::kFile, 0, 0, true, 1, 0, Said::kNothing},
    {"held once without sharing", Game::kFile, ERROR_SHARING_VIOLATION, 1, true, 2, 1, Said::kBusy},
    {"locked three times", Game::kFile, ERROR_LOCK_VIOLATION, 3, true, 4, 3, Said::kBusy},
    {"denied while the old file is deleted", Game::kFile, ERROR_ACCESS_DENIED, 2, true, 3, 2,
     Said::kBusy},
    {"held for the whole budget", Game::kFile, ERROR_SHARING_VIOLATION, BusyRetry::kPauses, true,
     kAllTries, BusyRetry::kPauses, Said::kBusy},
    {"held one try longer than the budget", Game::kFile, ERROR_SHARING_VIOLATION, kAllTries, false,
     kAllTries, BusyRetry::kPauses, Said::kBusyThenCantStart},
    {"held for good", Game::kFile, ERROR_SHARING_VIOLATION, -1, false, kAllTries,
     BusyRetry::kPauses, Said::kBusyThenCantStart},
    {"denied for good", Game::kFile, ERROR_ACCESS_DENIED, -1, false, kAllTries, BusyRetry::kPauses,
     Said::kBusyThenCantStart},
    {"a folder of the game's name", Game::kFolder, ERROR_ACCESS_DENIED, -1, false, 1, 0,
     Said::kCantStart},
    {"no game", Game::kNone, 0, 0, false, 1, 0, Said::kCantStart},
    {"not a program", Game::kFile, kBadExeFormat, -1, false, 1, 0, Said::kCantStart},
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class StartGameTest : public ::testing::TestWithParam<StartCase> {
  protected:
    void SetUp() override {
        char root[] = "/tmp/kaz7-start-XXXXXX";
        ASSERT_NE(mkdtemp(root), nullptr);
        folder_ = std::string(root) + "/";
        fake::reset_kernel();
        fake::reset_process();
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder_;
};

TEST_P(StartGameTest, WaitsOnlyForAGameFileHeldForAMoment) {
    const StartCase& c = GetParam();
    if (c.game == Game::kFile) std::ofstream(folder_ + "kaz7.exe") << "game";
    if (c.game == Game::kFolder) fs::create_directory(folder_ + "kaz7.exe");
    fake::process().refused_starts = c.refused;
    fake::process().create_process_error = c.error;
    std::u16string folder;
    ASSERT_TRUE(fake::Utf8ToUtf16(folder_, &folder));

    EXPECT_EQ(StartGame(folder.c_str()), c.started);

    const auto& tries = fake::process().wide_create_process_calls;
    EXPECT_EQ(tries.size(), static_cast<size_t>(c.tries));
    for (const fake::CreateProcessWCall& one : tries) {
        EXPECT_EQ(one.application_name, folder + u"kaz7.exe");
        EXPECT_EQ(one.command_line, u"kaz7.exe");
    }
    EXPECT_EQ(fake::kernel().sleeps,
              std::vector<DWORD>(static_cast<size_t>(c.pauses), BusyRetry::kPauseMs));
    // One game at most, its handles closed.
    EXPECT_EQ(fake::process().started_handles.size(), c.started ? 2u : 0u);
    EXPECT_EQ(fake::kernel().open_handles, 0);

    const DWORD error = c.game == Game::kNone ? ERROR_FILE_NOT_FOUND : c.error;
    std::string expected;
    if (c.said == Said::kBusy || c.said == Said::kBusyThenCantStart) expected += Busy(error);
    if (c.said == Said::kCantStart || c.said == Said::kBusyThenCantStart) {
        expected += CantStart(error);
    }
    std::string output;
    ASSERT_TRUE(fake::Utf16ToUtf8(fake::process().wide_debug_output, &output));
    EXPECT_EQ(output, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartGameTest, ::testing::ValuesIn(kStartCases));

}  // namespace
