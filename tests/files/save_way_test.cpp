// The one rule that picks the swap, the rewrite in place or the refusal, row by row from
// what a save saw.
#include "files/save_way.h"

#include <gtest/gtest.h>

namespace {

struct WayCase {
    const char* name;
    SaveSeen seen;
    SaveWay way;
};

void PrintTo(const WayCase& c, std::ostream* os) {
    *os << c.name;
}

SaveSeen There() {
    SaveSeen seen;
    seen.file_there = true;
    return seen;
}

SaveSeen Failed(SaveSeen seen, DWORD error) {
    seen.step_error = error;
    return seen;
}

template <typename Set>
SaveSeen With(SaveSeen seen, Set set) {
    set(seen);
    return seen;
}

const WayCase kWays[] = {
    {"PlainFile", There(), SaveWay::kSwap},
    {"FirstRun", SaveSeen(), SaveWay::kSwap},
    {"NameUnknown", With(There(), [](SaveSeen& s) { s.name_known = false; }), SaveWay::kInPlace},
    {"ScratchNameBlocked",
     With(Failed(There(), ERROR_ACCESS_DENIED), [](SaveSeen& s) { s.scratch_blocked = true; }),
     SaveWay::kInPlace},
    {"FolderTakesNoNewFiles",
     With(Failed(There(), ERROR_ACCESS_DENIED), [](SaveSeen& s) { s.folder_refused = true; }),
     SaveWay::kInPlace},
    {"NoRoomForASecondCopy",
     With(Failed(There(), ERROR_HANDLE_DISK_FULL), [](SaveSeen& s) { s.no_room = true; }),
     SaveWay::kInPlace},
    {"HolderSharingWriting",
     With(Failed(There(), ERROR_ACCESS_DENIED),
          [](SaveSeen& s) { s.writable_beside_holder = true; }),
     SaveWay::kInPlace},
    // Nothing to rewrite, or nothing a rewrite would get past.
    {"HolderSharingNothing", Failed(There(), ERROR_SHARING_VIOLATION), SaveWay::kRefuse},
    {"AnotherFailure", Failed(There(), ERROR_GEN_FAILURE), SaveWay::kRefuse},
    {"FirstRunFolderTakesNoNewFiles",
     With(Failed(SaveSeen(), ERROR_ACCESS_DENIED), [](SaveSeen& s) { s.folder_refused = true; }),
     SaveWay::kRefuse},
    {"FirstRunNoRoom",
     With(Failed(SaveSeen(), ERROR_HANDLE_DISK_FULL), [](SaveSeen& s) { s.no_room = true; }),
     SaveWay::kRefuse},
};

class Way : public ::testing::TestWithParam<WayCase> {};

TEST_P(Way, FollowsFromWhatTheSaveSaw) {
    EXPECT_EQ(static_cast<int>(ChooseSaveWay(GetParam().seen)), static_cast<int>(GetParam().way));
}

INSTANTIATE_TEST_SUITE_P(SaveWay, Way, ::testing::ValuesIn(kWays),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
