// The rule that tells a launcher's game among the running processes, on facts as the
// system gives them: ids that were used before, parents that have ended, times.
#include "launcher_game.h"

#include <gtest/gtest.h>

namespace {

using e2e::LauncherGame;
using e2e::ProcessFacts;

// FILETIME units.
constexpr std::uint64_t kMs = 10000;
constexpr std::uint64_t kLauncherCreated = 134000000000000000ull;
constexpr std::uint32_t kLauncherId = 0x104;

ProcessFacts Launcher() {
    ProcessFacts launcher;
    launcher.id = kLauncherId;
    launcher.parent_id = 0x20;
    launcher.name = L"config.exe";
    launcher.created = kLauncherCreated;
    return launcher;
}

ProcessFacts Process(std::uint32_t id, std::uint32_t parent_id, const wchar_t* name,
                     std::uint64_t created) {
    ProcessFacts process;
    process.id = id;
    process.parent_id = parent_id;
    process.name = name;
    process.created = created;
    return process;
}

struct Row {
    const char* name;
    ProcessFacts launcher;
    std::vector<ProcessFacts> processes;
    std::uint32_t game;  // 0: none of them
};

TEST(LauncherGameTest, IsTheGameItStartedWhileItRan) {
    const std::uint64_t t = kLauncherCreated;
    const Row rows[] = {
        {"the game it started",
         Launcher(),
         {Process(0x210, kLauncherId, L"kaz7.exe", t + 300 * kMs)},
         0x210},
        // An earlier launcher had this id and started a game that still runs.
        {"an earlier launcher's game, the id used again",
         Launcher(),
         {Process(0x1f0, kLauncherId, L"kaz7.exe", t - 900 * kMs)},
         0},
        {"an earlier launcher's game listed before its own",
         Launcher(),
         {Process(0x1f0, kLauncherId, L"kaz7.exe", t - 900 * kMs),
          Process(0x210, kLauncherId, L"kaz7.exe", t + 300 * kMs)},
         0x210},
        // Ended by force 500 ms after its start while it started its game, which Wine
        // counts as created once it has started up: after the launcher's end.
        {"its game, started up after it was ended",
         Launcher(),
         {Process(0x210, kLauncherId, L"kaz7.exe", t + 520 * kMs)},
         0x210},
        {"another launcher's game",
         Launcher(),
         {Process(0x210, 0x108, L"kaz7.exe", t + 300 * kMs)},
         0},
        // Wine starts its desktop process as a child of the first program with a window.
        {"Wine's desktop process, its child",
         Launcher(),
         {Process(0x210, kLauncherId, L"explorer.exe", t + 100 * kMs)},
         0},
        {"the game's name in capitals",
         Launcher(),
         {Process(0x210, kLauncherId, L"KAZ7.EXE", t + 300 * kMs)},
         0x210},
        {"a name that begins as the game's",
         Launcher(),
         {Process(0x210, kLauncherId, L"kaz7.exe.new", t + 300 * kMs)},
         0},
        // The system's clock may tick more coarsely than a start takes.
        {"created in the launcher's clock tick",
         Launcher(),
         {Process(0x210, kLauncherId, L"kaz7.exe", t)},
         0x210},
        {"a game whose times the system would not tell",
         Launcher(),
         {Process(0x210, kLauncherId, L"kaz7.exe", 0)},
         0},
        {"no process", Launcher(), {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LauncherGame(row.launcher, row.processes), row.game);
    }
}

}  // namespace
