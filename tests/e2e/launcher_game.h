// Which running process is the game a given launcher started. Process ids are given again
// (under Wine once a few hundred others have come and gone) and a process keeps its
// parent's id after the parent has ended, so a parent id alone can name an earlier
// launcher's game: the creation times settle it. A plain function on what the system
// tells, so that its rows can be tested anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// What the system tells of one process.
struct ProcessFacts {
    std::uint32_t id = 0;
    std::uint32_t parent_id = 0;
    std::wstring name;  // its program's file name, e.g. L"kaz7.exe"
    // When it was created, as a FILETIME value (100 ns since 1601); 0 when the system
    // would not tell.
    std::uint64_t created = 0;
};

// The id of the game (kaz7.exe) among `processes` that `launcher` started, or 0: a child
// of its id created no earlier than it (one created earlier is the game of an earlier
// process that had the same id). `launcher` must be read through a handle held since its
// start, so that no later process can have had its id. A child may be created after its
// parent's end: Wine counts a process as created once it has started up, which for the
// game of a launcher ended by force comes after the end.
std::uint32_t LauncherGame(const ProcessFacts& launcher,
                           const std::vector<ProcessFacts>& processes);

}  // namespace e2e
