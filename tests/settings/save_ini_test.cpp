#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "sample_records.h"
#include "settings_test_support.h"
#include "tests/support/sample_files.h"

namespace {

using std::string;

const string kHighFile = samples::HighFile();
// The player's file already in place, which a failed save must leave as it is.
const string kOldFile = samples::PlayerFile();

MoxIni HighRecordAsLaunched() {
    return RecordToSave(samples::SavedSettings());
}

class SaveIni : public SettingsFolder {};

// Runs `body` in a child process and returns what it returned; for limits and lowered
// privileges that must not reach the test runner itself.
int InChild(const std::function<int()>& body) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The records behind the sample files give those files, byte for byte.
struct SavedFileCase {
    const char* name;
    samples::SavedSettings settings;
    string file;
};

void PrintTo(const SavedFileCase& c, std::ostream* os) {
    *os << c.name;
}

samples::SavedSettings WithDebugFlag() {
    samples::SavedSettings s = samples::PlayerSettings();
    s.debug_flag = 3;
    return s;
}

const SavedFileCase kSavedFiles[] = {
    {"High", samples::SavedSettings(), samples::HighFile()},
    {"Players", samples::PlayerSettings(), samples::PlayerFile()},
    {"DebugFlagAsTwentyFirstLine", WithDebugFlag(), samples::PlayerFile() + "DEBUG_FLAG=3\r\n"},
};

class SavedFile : public SettingsFolder, public ::testing::WithParamInterface<SavedFileCase> {};

TEST_P(SavedFile, RecordWritesTheFile) {
    const SavedFileCase& c = GetParam();
    MoxIni ini = RecordToSave(c.settings);
    ASSERT_EQ(ini.SaveIni(Path("kaz7.ini").c_str()), 0);
    EXPECT_EQ(ReadFileBytes(Path("kaz7.ini")), c.file);
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
}

INSTANTIATE_TEST_SUITE_P(SaveIni, SavedFile, ::testing::ValuesIn(kSavedFiles),
                         [](const auto& param_info) { return string(param_info.param.name); });

TEST_F(SaveIni, NonzeroConditionalLinesAppearInTheirPlaces) {
    MoxIni ini = HighRecordAsLaunched();
    ini.PAD_BUTTON[PAD_Y][DEVICE_JOYSTICK1] = 4;
    ini.PAD_BUTTON[PAD_R][DEVICE_JOYSTICK1] = 6;
    ini.PAD_BUTTON[PAD_L][DEVICE_JOYSTICK2] = 5;
    ini.DEBUG_FLAG = 1;
    ini.PLAYER_PAD[0] = -1;
    ini.SHADOWMAP = 3;
    ini.TEX_Q = 3;
    ASSERT_EQ(ini.SaveIni(Path("kaz7.ini").c_str()), 0);
    EXPECT_EQ(ReadFileBytes(Path("kaz7.ini")),
              "VER=KAZ7\r\nWINDOW_MODE=1\r\nRESO=1\r\nFULLSCREEN_R8G8B8=1\r\nVSYNC=1\r\n"
              "DEPTH_24=1\r\nPLAYER1_PAD=4294967295\r\nPLAYER2_PAD=1\r\nPAD1_A=1\r\nPAD1_B=2\r\n"
              "PAD1_X=3\r\nPAD1_Y=4\r\nPAD1_R=6\r\nPAD1_START=8\r\nPAD2_A=1\r\nPAD2_B=2\r\n"
              "PAD2_X=3\r\nPAD2_L=5\r\nPAD2_START=8\r\nDRAW_EDGE=1\r\nDRAW_EFFECT=1\r\n"
              "SOUND=1\r\nSYSTEM=0\r\nDEBUG_FLAG=1\r\n");
}

TEST_F(SaveIni, LoadSaveLoadKeepsTheRecord) {
    const string file =
        "VER=KAZ7\nWINDOW_MODE=0\nRESO=1\nVSYNC=2\nPLAYER1_PAD=2\nPLAYER2_PAD=0\nPAD1_A=16\n"
        "PAD1_Y=3\nPAD2_START=12\nSOUND=2\nSYSTEM=3\nDEBUG_FLAG=1\nDRAW_EFFECT=1\n";
    MoxIni first;
    ASSERT_EQ(Load(file, first), 0);
    ASSERT_EQ(first.SaveIni(Path("kaz7.ini").c_str()), 0);
    MoxIni second;
    memset(&second, 0x3C, sizeof second);
    ASSERT_EQ(second.LoadIni(Path("kaz7.ini").c_str(), "KAZ7"), 0);
    second.size = first.size;  // the file's length differs, the settings don't
    EXPECT_EQ(memcmp(&first, &second, sizeof first), 0);
    // DRAW_EFFECT is never read, so a save after a load writes what the record held: 0.
    EXPECT_NE(ReadFileBytes(Path("kaz7.ini")).find("DRAW_EFFECT=0\r\n"), string::npos);
}

TEST_F(SaveIni, SaveReplacesAnExistingFile) {
    WriteFileBytes(Path("kaz7.ini"), string(5000, 'x'));
    MoxIni ini = HighRecordAsLaunched();
    ASSERT_EQ(ini.SaveIni(Path("kaz7.ini").c_str()), 0);
    EXPECT_EQ(ReadFileBytes(Path("kaz7.ini")), kHighFile);
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
}

// A save that fails must leave the player's previous file exactly as it was, leave no
// scrap behind, and say so.
struct FailedSaveCase {
    const char* name;
    bool old_file;
    std::function<int(const string& dir, const string& path)> save;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) {
    *os << c.name;
}

int PlainSave(const string& path) {
    return HighRecordAsLaunched().SaveIni(path.c_str());
}

const FailedSaveCase kFailedSaves[] = {
    {"DiskFullWithOldFile", true,
     [](const string&, const string& path) {
         return InChild([&] {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit = {100, 100};
             setrlimit(RLIMIT_FSIZE, &limit);
             return PlainSave(path);
         });
     }},
    {"DiskFullWithoutFile", false,
     [](const string&, const string& path) {
         return InChild([&] {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit = {0, 0};
             setrlimit(RLIMIT_FSIZE, &limit);
             return PlainSave(path);
         });
     }},
    {"FlushToDiskFails", true,
     [](const string&, const string& path) {
         fake::kernel().fail_flush_file_buffers = true;
         return PlainSave(path);
     }},
    {"ReplaceFails", true,
     [](const string&, const string& path) {
         fake::kernel().fail_rename = true;
         fake::kernel().rename_error = ERROR_GEN_FAILURE;
         return PlainSave(path);
     }},
    {"ReadOnlyFile", true,
     [](const string&, const string& path) {
         chmod(path.c_str(), 0444);
         return PlainSave(path);
     }},
};

class FailedSave : public SettingsFolder, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSave, ReportsAndKeepsThePreviousFile) {
    const FailedSaveCase& c = GetParam();
    const string path = Path("kaz7.ini");
    if (c.old_file) WriteFileBytes(path, kOldFile);
    const string listing = FolderListing(dir_);
    EXPECT_EQ(c.save(dir_, path), 1);
    if (c.old_file) {
        EXPECT_EQ(ReadFileBytes(path), kOldFile);
    } else {
        EXPECT_FALSE(FileExists(path));
    }
    string after = FolderListing(dir_);
    const string taken = "kaz7.ini.new\n";
    if (after.find(taken) != string::npos && listing.find(taken) == string::npos) {
        after.erase(after.find(taken), taken.size());
    }
    EXPECT_EQ(after, listing);
}

INSTANTIATE_TEST_SUITE_P(SaveIni, FailedSave, ::testing::ValuesIn(kFailedSaves),
                         [](const auto& param_info) { return string(param_info.param.name); });

// Read-only as Windows means it, checked by a player who is not the administrator: a
// file without write permission, and a file someone else owns.
TEST_F(SaveIni, ReadOnlyFileStaysUntouchedForAnOrdinaryUser) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    const string other = Path("owned-by-root.ini");
    WriteFileBytes(other, kOldFile);
    chmod(path.c_str(), 0444);
    chmod(dir_.c_str(), 0777);
    const bool drop = getuid() == 0;
    const int result = InChild([&] {
        if (drop && (setgid(65534) != 0 || setuid(65534) != 0)) return 50;
        if (access(dir_.c_str(), W_OK) != 0) return 51;
        const int read_only = PlainSave(path);
        // Only someone else's file is a test of ownership.
        const int not_ours = drop ? PlainSave(other) : 1;
        return read_only * 10 + not_ours;
    });
    EXPECT_EQ(result, 11) << "50/51: could not become an ordinary user";
    EXPECT_EQ(ReadFileBytes(path), kOldFile);
    EXPECT_EQ(ReadFileBytes(other), kOldFile);
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\nowned-by-root.ini\n");
}

// The new file replaces the old one through the handle it was made and written by, held
// from its making to its rename, so that nothing else can take its name meanwhile; it is
// on disk before the rename.
TEST_F(SaveIni, SwapsInTheVeryFileItWroteThroughItsHandle) {
    WriteFileBytes(Path("kaz7.ini"), kOldFile);
    ASSERT_EQ(HighRecordAsLaunched().SaveIni(Path("kaz7.ini").c_str()), 0);
    ASSERT_EQ(fake::kernel().rename_calls.size(), 1u);
    const fake::RenameCall& rename = fake::kernel().rename_calls[0];
    EXPECT_TRUE(rename.through_handle);
    EXPECT_EQ(rename.from, Path("kaz7.ini.new"));
    EXPECT_EQ(rename.to, Path("kaz7.ini"));
    EXPECT_EQ(rename.flags, static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING));
    const std::vector<string>& events = fake::kernel().file_events;
    const auto made = std::find(events.begin(), events.end(), "open kaz7.ini.new");
    const auto renamed = std::find(events.begin(), events.end(), "rename kaz7.ini.new kaz7.ini");
    ASSERT_NE(made, events.end());
    ASSERT_NE(renamed, events.end());
    EXPECT_EQ(std::find(made, renamed, "close kaz7.ini.new"), renamed)
        << "the new file was let go before its rename";
    for (const fake::CreateFileCall& call : fake::kernel().create_file_calls) {
        if (call.name != Path("kaz7.ini.new")) continue;
        EXPECT_EQ(call.share, 0u);
        EXPECT_TRUE(call.access & DELETE) << "a rename through the handle needs it";
    }
}

TEST_F(SaveIni, SaveOpensWithoutAnythingLeftOpen) {
    MoxIni ini = HighRecordAsLaunched();
    WriteFileBytes(Path("kaz7.ini"), kOldFile);
    ASSERT_EQ(ini.SaveIni(Path("kaz7.ini").c_str()), 0);
    EXPECT_EQ(fake::kernel().open_handles, 0);
}

// Another program holding a file for a moment (a virus scanner, a sync client, another
// launcher's save): the save pauses and tries again, within one budget of pauses for the
// whole save, and only for the errors such a holder causes.
struct BusyCase {
    const char* name;
    std::vector<fake::BusyFile> busy;
    int result;
    size_t pauses;
    std::function<void(const string& dir)> prepare;
    bool in_place = false;  // saved, but rewritten where it is
};

void PrintTo(const BusyCase& c, std::ostream* os) {
    *os << c.name;
}

const int kForGood = -1;
const size_t kAllPauses = 20;

const BusyCase kBusyCases[] = {
    // A holder that lets go: the save goes through.
    {"FileHeldForAMoment", {{"open kaz7.ini", ERROR_SHARING_VIOLATION, 3}}, 0, 3, nullptr},
    {"FileLockedForAMoment", {{"open kaz7.ini", ERROR_LOCK_VIOLATION, 2}}, 0, 2, nullptr},
    {"FileDeniedForAMoment", {{"open kaz7.ini", ERROR_ACCESS_DENIED, 2}}, 0, 2, nullptr},
    {"NewFileHeldForAMoment", {{"open kaz7.ini.new", ERROR_SHARING_VIOLATION, 5}}, 0, 5, nullptr},
    // A swap refused for a moment (a scanner on the new file, a reader of the old one) is
    // tried again; refused for good while the file may be written, the file is rewritten
    // where it is once the budget is spent.
    {"SwapRefusedOnce", {{"rename kaz7.ini.new kaz7.ini", ERROR_ACCESS_DENIED, 1}}, 0, 1, nullptr},
    {"SwapRefusedTwice",
     {{"rename kaz7.ini.new kaz7.ini", ERROR_SHARING_VIOLATION, 2}},
     0,
     2,
     nullptr},
    {"SwapRefusedAlways",
     {{"rename kaz7.ini.new kaz7.ini", ERROR_ACCESS_DENIED, kForGood}},
     0,
     kAllPauses,
     nullptr,
     true},
    // A system that renames nothing through a handle: the rewrite in place, at once.
    {"RenameThroughHandleNotSupported",
     {{"rename kaz7.ini.new kaz7.ini", ERROR_INVALID_PARAMETER, kForGood}},
     0,
     0,
     nullptr,
     true},
    {"AnotherSaveEndsInTime", {{"open kaz7.ini.lck", ERROR_SHARING_VIOLATION, 19}}, 0, 19, nullptr},
    // Windows answers access denied for a file it is still deleting, to its name too.
    {"LockStillBeingDeleted",
     {{"open kaz7.ini.lck", ERROR_ACCESS_DENIED, 1},
      {"query kaz7.ini.lck", ERROR_ACCESS_DENIED, 2}},
     0,
     1,
     nullptr},
    // A holder that doesn't: the save gives up after the whole budget.
    {"FileHeldForGood",
     {{"open kaz7.ini", ERROR_SHARING_VIOLATION, kForGood}},
     1,
     kAllPauses,
     nullptr},
    {"NewFileHeldForGood",
     {{"open kaz7.ini.new", ERROR_SHARING_VIOLATION, kForGood}},
     1,
     kAllPauses,
     nullptr},
    // The budget is the save's, not each step's.
    {"BudgetSharedBySteps",
     {{"open kaz7.ini", ERROR_SHARING_VIOLATION, 12},
      {"open kaz7.ini.new", ERROR_SHARING_VIOLATION, 12}},
     1,
     kAllPauses,
     nullptr},
    // Not a passing holder: no pause at all.
    {"ReadOnlyFileNotRetried",
     {},
     1,
     0,
     [](const string& dir) { chmod((dir + "/kaz7.ini").c_str(), 0444); }},
    // No room for a second copy, or no new file possible: rewritten in place at once.
    {"FolderAsNewFileNotRetried",
     {},
     0,
     0,
     [](const string& dir) { mkdir((dir + "/kaz7.ini.new").c_str(), 0755); },
     true},
    {"DiskFullNotRetried",
     {{"open kaz7.ini.new", ERROR_HANDLE_DISK_FULL, kForGood}},
     0,
     0,
     nullptr,
     true},
};

class BusyFile : public SettingsFolder, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyFile, PausesOnlyForAPassingHolder) {
    const BusyCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    if (c.prepare) c.prepare(dir_);
    const string listing = FolderListing(dir_);
    fake::kernel().busy = c.busy;
    EXPECT_EQ(PlainSave(path), c.result);
    const string saved = c.in_place ? RewrittenInPlace(kHighFile, kOldFile.size()) : kHighFile;
    EXPECT_EQ(ReadFileBytes(path), c.result == 0 ? saved : kOldFile);
    const std::vector<DWORD>& sleeps = fake::kernel().sleeps;
    EXPECT_EQ(sleeps.size(), c.pauses);
    for (DWORD ms : sleeps) EXPECT_EQ(ms, 50u);
    // Neither the lock nor a new file stays; a new file left from before may go.
    const string after = FolderListing(dir_);
    if (c.in_place) {
        EXPECT_EQ(after, listing) << "what stood in the swap's way stays";
    } else if (c.result == 0 || after == "kaz7.ini\n") {
        EXPECT_EQ(after, "kaz7.ini\n");
    } else {
        EXPECT_EQ(after, listing);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveIni, BusyFile, ::testing::ValuesIn(kBusyCases),
                         [](const auto& param_info) { return string(param_info.param.name); });

// The lock is the first thing the save takes and the last it lets go, on success and
// on failure alike, so a second launcher never sees half of a save.
TEST_F(SaveIni, SaveLockSpansTheWholeSave) {
    const string path = Path("kaz7.ini");
    for (int result : {0, 1}) {
        fake::reset_kernel();
        WriteFileBytes(path, kOldFile);
        if (result == 1) fake::kernel().fail_flush_file_buffers = true;
        ASSERT_EQ(PlainSave(path), result);
        // Before it, the save only asks the file's real name.
        const std::vector<string>& events = fake::kernel().file_events;
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events[0], "name kaz7.ini");
        EXPECT_EQ(events[1], "close kaz7.ini");
        EXPECT_EQ(events[2], "open kaz7.ini.lck");
        EXPECT_EQ(events.back(), "close kaz7.ini.lck");
        const fake::CreateFileCall& lock = fake::kernel().create_file_calls.at(1);
        EXPECT_EQ(lock.name, Path("kaz7.ini.lck"));
        EXPECT_EQ(lock.share, 0u) << "a second save must not get in";
        EXPECT_TRUE(lock.flags & FILE_FLAG_DELETE_ON_CLOSE);
        EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
    }
}

// What a launcher ended by force may leave: a new file half-written, a lock file the
// system did not get to delete. The next save writes over both and leaves neither.
TEST_F(SaveIni, NextSaveWritesOverWhatAKilledSaveLeft) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    WriteFileBytes(Path("kaz7.ini.new"), string(5000, 'x'));
    WriteFileBytes(Path("kaz7.ini.lck"), "");
    ASSERT_EQ(PlainSave(path), 0);
    EXPECT_EQ(ReadFileBytes(path), kHighFile);
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
    EXPECT_TRUE(fake::kernel().sleeps.empty());
}

}  // namespace
