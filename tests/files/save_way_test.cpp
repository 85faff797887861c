// The one rule that picks the swap, the rewrite in place or the refusal, row by row from
// what a save saw, and which failures of a step show the swap can't be made.
#include "files/save_way.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_code_page.h"

namespace {

struct WayCase {
    const char* name;
    bool file_there;
    DWORD step_error;
    bool swap_impossible;
    SaveWay way;
};

void PrintTo(const WayCase& c, std::ostream* os) {
    *os << c.name;
}

const WayCase kWays[] = {
    {"PlainFile", true, NO_ERROR, false, SaveWay::kSwap},
    {"FirstRun", false, NO_ERROR, false, SaveWay::kSwap},
    // The file's final name unknown: no step failed, yet no rename may replace the name.
    {"NameUnknown", true, NO_ERROR, true, SaveWay::kInPlace},
    {"SwapCantBeMade", true, ERROR_ACCESS_DENIED, true, SaveWay::kInPlace},
    {"NoRoomForASecondCopy", true, ERROR_HANDLE_DISK_FULL, true, SaveWay::kInPlace},
    // Nothing to rewrite, or nothing a rewrite would get past.
    {"HolderSharingNothing", true, ERROR_SHARING_VIOLATION, false, SaveWay::kRefuse},
    {"AnotherFailure", true, ERROR_GEN_FAILURE, false, SaveWay::kRefuse},
    {"FirstRunSwapCantBeMade", false, ERROR_ACCESS_DENIED, true, SaveWay::kRefuse},
    {"FirstRunNoRoom", false, ERROR_HANDLE_DISK_FULL, true, SaveWay::kRefuse},
};

class Way : public ::testing::TestWithParam<WayCase> {};

TEST_P(Way, FollowsFromWhatTheSaveSaw) {
    const WayCase& c = GetParam();
    SaveSeen seen;
    seen.file_there = c.file_there;
    seen.step_error = c.step_error;
    seen.swap_impossible = c.swap_impossible;
    EXPECT_EQ(static_cast<int>(ChooseSaveWay(seen)), static_cast<int>(c.way));
}

INSTANTIATE_TEST_SUITE_P(SaveWay, Way, ::testing::ValuesIn(kWays),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A step's failure on a scratch name, and whether it shows the swap can't be made here.
struct StepCase {
    const char* name;
    DWORD error;
    bool blocked;
    const char* scratch;  // a host path: there ("/tmp") or not
    bool cant;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

const StepCase kSteps[] = {
    {"NameBlocked", ERROR_ACCESS_DENIED, true, "/tmp", true},
    // Access denied to a name that isn't there: the folder refused to make it.
    {"FolderTakesNoNewFiles", ERROR_ACCESS_DENIED, false, "/nonexistent/kaz7.ini.new", true},
    {"NoRoom", ERROR_HANDLE_DISK_FULL, false, "/tmp", true},
    {"DiskFull", ERROR_DISK_FULL, false, "/tmp", true},
    // Access denied to a name that is there: a holder, which the budget waited for.
    {"HeldBeyondTheBudget", ERROR_ACCESS_DENIED, false, "/tmp", false},
    {"SharingViolation", ERROR_SHARING_VIOLATION, false, "/tmp", false},
    {"Done", NO_ERROR, false, "/tmp", false},
};

class Step : public ::testing::TestWithParam<StepCase> {};

TEST_P(Step, ShowsWhetherTheSwapCantBeMade) {
    const StepCase& c = GetParam();
    std::u16string scratch;
    ASSERT_TRUE(fake::Utf8ToUtf16(c.scratch, &scratch));
    EXPECT_EQ(SwapCantBeMade(c.error, c.blocked, scratch.c_str()), c.cant);
}

INSTANTIATE_TEST_SUITE_P(SaveWay, Step, ::testing::ValuesIn(kSteps),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
