// Which running process is the game a given launcher started. Process ids are reused
// (under Wine at once) and a process keeps its parent's id after the parent has ended, so
// a parent id alone can name an earlier launcher's game: the times settle it. A plain
// function on what the system tells, so that its rows can be tested anywhere.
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
    // Creation and end as FILETIME values (100 ns since 1601); `ended` is 0 while it runs,
    // `created` 0 when the system would not tell.
    std::uint64_t created = 0;
    std::uint64_t ended = 0;
};

// The id of the game (kaz7.exe) among `processes` that `launcher` started, or 0. Its
// child was created while it ran: not before it (a game of an earlier process with the
// same id) and not after its end (a game of a later one).
std::uint32_t LauncherGame(const ProcessFacts& launcher,
                           const std::vector<ProcessFacts>& processes);

}  // namespace e2e
