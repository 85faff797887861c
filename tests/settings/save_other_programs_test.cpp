// Other programs at work beside the save: another launcher holding the save lock, a
// program putting a link under the new file's name between its writing and its rename,
// and a new file the system would not delete at once.
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fake_code_page.h"
#include "fake_process.h"
#include "files/busy_retry.h"
#include "sample_records.h"
#include "settings_test_support.h"
#include "tests/support/sample_files.h"

namespace {

using std::string;

const string kHighFile = samples::HighFile();
const string kOldFile = samples::PlayerFile();
const string kOtherFile = "another program's file\r\n";

int Save(const string& path) {
    MoxIni ini = RecordToSave(samples::SavedSettings());
    return ini.SaveIni(path.c_str());
}

std::u16string Wide(const string& path) {
    std::u16string wide;
    EXPECT_TRUE(fake::Utf8ToUtf16(path, &wide));
    return wide;
}

// Another launcher's lock is waited for far longer than a passing holder of the file: its
// save may be slow under load, and it keeps the lock until its game has read the file. The
// lock of one that died goes with it.
struct LockWaitCase {
    const char* name;
    int holder_pauses;      // the other launcher holds the lock for this many of our pauses
    bool lock_left_behind;  // a lock file no one holds, as a crash of the system leaves it
    std::vector<fake::BusyFile> busy;
    int result;
    size_t pauses;
};

void PrintTo(const LockWaitCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kNoHolder = -1;
constexpr int kForGood = -1;
constexpr int kNeverLetsGo = 1 << 20;
constexpr size_t kAnotherSave = BusyRetry::kAnotherSavePauses;
constexpr size_t kPassing = BusyRetry::kPauses;

const LockWaitCase kLockWaits[] = {
    {"HolderEndsAfterThreeSeconds", 60, false, {}, 0, 60},
    {"HolderGoneItsLockLeftBehind", kNoHolder, true, {}, 0, 0},
    {"HolderNeverEnds", kNeverLetsGo, false, {}, 1, kAnotherSave},
    // The other launcher's save first, then a passing holder of the file: each its own wait.
    {"HolderEndsThenTheFileIsHeldForAMoment",
     60,
     false,
     {{"open kaz7.ini", ERROR_SHARING_VIOLATION, 5}},
     0,
     65},
    // A holder of the file itself keeps the short budget.
    {"FileHeldForGood",
     kNoHolder,
     false,
     {{"open kaz7.ini", ERROR_SHARING_VIOLATION, kForGood}},
     1,
     kPassing},
};

class LockWait : public SettingsFolder, public ::testing::WithParamInterface<LockWaitCase> {};

TEST_P(LockWait, WaitsForAnotherLaunchersSaveToEnd) {
    const LockWaitCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    if (c.lock_left_behind) WriteFileBytes(Path("kaz7.ini.lck"), "");
    // The other launcher's lock, as it takes it: made anew, shared with no one, deleted as
    // its handle closes.
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (c.holder_pauses != kNoHolder) {
        holder =
            CreateFileW(Wide(Path("kaz7.ini.lck")).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        fake::kernel().after_event = [&](const string&) {
            if (holder != INVALID_HANDLE_VALUE &&
                fake::kernel().sleeps.size() >= static_cast<size_t>(c.holder_pauses)) {
                HANDLE closing = holder;
                holder = INVALID_HANDLE_VALUE;
                CloseHandle(closing);
            }
        };
    }
    fake::kernel().busy = c.busy;
    EXPECT_EQ(Save(path), c.result);
    fake::kernel().after_event = nullptr;
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    EXPECT_EQ(ReadFileBytes(path), c.result == 0 ? kHighFile : kOldFile);
    EXPECT_EQ(fake::kernel().sleeps.size(), c.pauses);
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
}

INSTANTIATE_TEST_SUITE_P(SaveIni, LockWait, ::testing::ValuesIn(kLockWaits),
                         [](const auto& param_info) { return string(param_info.param.name); });

// Another program that, at every step of the save from the new file's making on, tries to
// put a link to its own file under the new file's name (deleting what is there first, as
// Windows lets it). Nothing but the file the save wrote may end up as "kaz7.ini".
struct NameSwapCase {
    const char* name;
    bool hard_link;
    bool links_followed;  // as Wine
};

void PrintTo(const NameSwapCase& c, std::ostream* os) {
    *os << c.name;
}

const NameSwapCase kNameSwaps[] = {
    {"SymbolicLinkOnWindows", false, false},
    {"HardLinkOnWindows", true, false},
    {"SymbolicLinkOnWine", false, true},
    {"HardLinkOnWine", true, true},
};

class NameSwap : public SettingsFolder, public ::testing::WithParamInterface<NameSwapCase> {};

TEST_P(NameSwap, NeverMovesAnotherFileOntoTheSettings) {
    const NameSwapCase& c = GetParam();
    const string path = Path("kaz7.ini");
    const string new_path = Path("kaz7.ini.new");
    const string other = Path("other.ini");
    WriteFileBytes(path, kOldFile);
    WriteFileBytes(other, kOtherFile);
    fake::kernel().links_followed = c.links_followed;
    bool made = false, busy = false;
    int swapped = 0, tries = 0;
    fake::kernel().after_event = [&](const string& event) {
        if (busy) return;
        if (event == "open kaz7.ini.new") made = true;
        if (!made || swapped > 0) return;
        busy = true;
        ++tries;
        if (DeleteFileW(Wide(new_path).c_str())) {
            const int linked = c.hard_link ? link(other.c_str(), new_path.c_str())
                                           : symlink(other.c_str(), new_path.c_str());
            if (linked == 0) ++swapped;
        }
        busy = false;
    };
    const int result = Save(path);
    fake::kernel().after_event = nullptr;
    ASSERT_GT(tries, 0) << "the other program had no turn";
    EXPECT_EQ(result, 0);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "kaz7.ini became a link";
    EXPECT_EQ(st.st_nlink, 1u) << "kaz7.ini became a name of another file";
    EXPECT_EQ(ReadFileBytes(path), kHighFile);
    EXPECT_EQ(ReadFileBytes(other), kOtherFile) << "another program's file changed";
    ASSERT_EQ(lstat(other.c_str(), &st), 0) << "another program's file moved";
    EXPECT_EQ(swapped, 0) << "the new file's name was free while the save held its file";
}

INSTANTIATE_TEST_SUITE_P(SaveIni, NameSwap, ::testing::ValuesIn(kNameSwaps),
                         [](const auto& param_info) { return string(param_info.param.name); });

// A swap refused for good leaves its new file to be deleted through its handle; where the
// system refuses that for a moment, the name is freed later in the same save, and where it
// can't be freed at all, the debug output says so.
struct LeftNewFileCase {
    const char* name;
    int refused_deletions;
    const char* listing;
    bool told;
};

void PrintTo(const LeftNewFileCase& c, std::ostream* os) {
    *os << c.name;
}

const LeftNewFileCase kLeftNewFiles[] = {
    {"DeletedAtOnce", 0, "kaz7.ini\n", false},
    {"DeletedLaterInTheSave", 1, "kaz7.ini\n", false},
    {"NeverDeleted", kForGood, "kaz7.ini\nkaz7.ini.new\n", true},
};

class LeftNewFile : public SettingsFolder, public ::testing::WithParamInterface<LeftNewFileCase> {};

TEST_P(LeftNewFile, IsFreedInTheSaveOrNamedInTheDebugOutput) {
    const LeftNewFileCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    fake::kernel().busy = {{"rename kaz7.ini.new kaz7.ini", ERROR_ACCESS_DENIED, kForGood},
                           {"dispose kaz7.ini.new", ERROR_ACCESS_DENIED, c.refused_deletions}};
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadFileBytes(path), RewrittenInPlace(kHighFile, kOldFile.size()));
    EXPECT_EQ(FolderListing(dir_), c.listing);
    string said;
    ASSERT_TRUE(fake::Utf16ToUtf8(fake::process().wide_debug_output, &said));
    EXPECT_EQ(said.find("kaz7.ini.new stays") != string::npos, c.told) << said;
}

INSTANTIATE_TEST_SUITE_P(SaveIni, LeftNewFile, ::testing::ValuesIn(kLeftNewFiles),
                         [](const auto& param_info) { return string(param_info.param.name); });

// The game folder's final name in each shape the system gives it: a drive's root and a
// share's, which it names with their separator, and a folder, all after "\\?\", where
// the system takes a name as it is. A first run and a second save both go through.
struct ShapeCase {
    const char* name;
    const char* windows_name;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

const ShapeCase kShapes[] = {
    {"DriveRoot", "\\\\?\\D:\\"},
    {"ShareRoot", "\\\\?\\UNC\\server\\share\\"},
    {"FolderOnADrive", "\\\\?\\C:\\Games\\KAZ7"},
    {"FolderOnAShare", "\\\\?\\UNC\\server\\share\\Games"},
};

class FolderShape : public SettingsFolder, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FolderShape, FirstRunAndNextSaveGoThrough) {
    fake::kernel().volume_folder = dir_;
    fake::kernel().volume_name = GetParam().windows_name;
    const string path = Path("kaz7.ini");
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(Save(path), 0) << "save " << save;
        EXPECT_EQ(ReadFileBytes(path), kHighFile) << "save " << save;
        EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n") << "save " << save;
    }
    ASSERT_FALSE(fake::kernel().rename_calls.empty());
    EXPECT_EQ(fake::kernel().rename_calls.back().to, path);
}

INSTANTIATE_TEST_SUITE_P(SaveIni, FolderShape, ::testing::ValuesIn(kShapes),
                         [](const auto& param_info) { return string(param_info.param.name); });

}  // namespace
