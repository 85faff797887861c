// Faults and hostile input against the real config.exe under Wine, one group a run:
//   reliability_driver <group> [seed count] <config.exe> <stub game.exe>
// Groups: disk_full, held_open, busy_files, read_only_folder, player_file, hostile_files,
//         kills <seed> <count>, sessions <first seed> <count>, two_launchers <seed> <count>,
//         new_file_swaps <seed> <count>;
//         kills_no_new_files and two_launchers_no_new_files: those two in a game folder
//         that takes no new files (run as an unprivileged user).
// Every case gets a fresh game folder; the exit status is 1 when a check failed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cases.h"
#include "game_folder.h"
#include "tests/support/check.h"
#include "tests/support/windows_files.h"

namespace {

int Usage() {
    std::printf(
        "usage: reliability_driver "
        "disk_full|held_open|busy_files|read_only_folder|player_file|hostile_files "
        "<config.exe> <stub.exe>\n"
        "       reliability_driver "
        "kills|sessions|two_launchers|new_file_swaps|kills_no_new_files|"
        "two_launchers_no_new_files "
        "<seed> <count> <config.exe> "
        "<stub.exe>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string group = argv[1];
    // "_no_new_files": the same in a game folder that takes no new files.
    const std::string suffix = "_no_new_files";
    const bool no_new_files =
        group.size() > suffix.size() &&
        group.compare(group.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string base = no_new_files ? group.substr(0, group.size() - suffix.size()) : group;
    const bool seeded = base == "kills" || base == "sessions" || base == "two_launchers" ||
                        base == "new_file_swaps";
    if (argc != (seeded ? 6 : 4)) return Usage();
    reliability::Programs programs;
    programs.config = files::PathArgument(argc - 2);
    programs.stub = files::PathArgument(argc - 1);
    const DWORD start = GetTickCount();
    if (group == "disk_full") {
        reliability::DiskFull(programs);
    } else if (group == "held_open") {
        reliability::HeldOpen(programs);
    } else if (group == "busy_files") {
        reliability::BusyFiles(programs);
    } else if (group == "read_only_folder") {
        reliability::ReadOnlyFolder(programs);
    } else if (group == "player_file") {
        reliability::PlayerFile(programs);
    } else if (group == "hostile_files") {
        reliability::HostileFiles(programs);
    } else if (seeded) {
        const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
        const int count = std::atoi(argv[3]);
        if (base == "kills") {
            reliability::KillsDuringSave(programs, seed, count, no_new_files);
        } else if (base == "two_launchers") {
            reliability::TwoLaunchers(programs, seed, count, no_new_files);
        } else if (base == "new_file_swaps" && !no_new_files) {
            reliability::NewFileSwaps(programs, seed, count);
        } else if (!no_new_files) {
            reliability::RandomSessions(programs, seed, count);
        } else {
            return Usage();
        }
    } else {
        return Usage();
    }
    std::printf("%s: %d failed checks, %lu ms\n", group.c_str(), check::Failures(),
                GetTickCount() - start);
    return check::Finish();
}
