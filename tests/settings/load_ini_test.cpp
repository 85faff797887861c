// The file part of LoadIni: the open, the wait for a passing holder, the read and the
// close, through the kernel32 stand-in; and the version check on what the reader gives.
// The text rules themselves are in parse_ini_text_test.cpp.
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "fake_process.h"
#include "sample_records.h"
#include "settings/parse_ini_text.h"
#include "settings_test_support.h"
#include "tests/support/sample_files.h"

// Huge buffers must fail like on a 32-bit Windows process instead of aborting the test.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

namespace {

using std::string;

class LoadIni : public SettingsFolder {};

// The record starts full of garbage: all of the file, and nothing else, reaches it.
TEST_F(LoadIni, GivesWhatTheReaderGivesTheWholeFile) {
    const string file = samples::PlayerFile() + "SHADOWMAP=3\r\nPAD1_Y=7\r\n";
    MoxIni loaded;
    ASSERT_EQ(Load(file, loaded), 0);
    EXPECT_EQ(loaded.data, nullptr);
    EXPECT_EQ(loaded.size, file.size());
    MoxIni parsed;
    memset(&parsed, 0x3C, sizeof parsed);
    std::vector<char> bytes(file.begin(), file.end());
    bytes.push_back('\0');
    ParseIniText(parsed, bytes.data(), file.size());
    EXPECT_EQ(SettingsListing(loaded), SettingsListing(parsed));
    MoxIni expected = RecordAsRead(samples::PlayerSettings());
    expected.SHADOWMAP = 3;
    expected.PAD_BUTTON[PAD_Y][DEVICE_JOYSTICK1] = 7;
    EXPECT_EQ(SettingsListing(loaded), SettingsListing(expected));
}

// 0 only for a file whose VER is the one the launcher expects, whole.
struct VersionCase {
    const char* name;
    string file;
    const char* expected;
    int result;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

const VersionCase kVersions[] = {
    {"Same", "VER=KAZ7\r\n", "KAZ7", 0},
    {"Other", "VER=KAZ6\r\n", "KAZ7", 1},
    {"Longer", "VER=KAZ77\r\n", "KAZ7", 1},
    {"Shorter", "VER=KAZ\r\n", "KAZ7", 1},
    {"LaterLineWins", "VER=KAZ6\r\nVER=KAZ7\r\n", "KAZ7", 0},
    {"NoVersionLine", "RESO=1\r\n", "KAZ7", 1},
    {"EmptyFile", "", "KAZ7", 1},
    {"TwentySevenCharacters", "VER=" + string(27, 'V') + "\r\n", "VVVVVVVVVVVVVVVVVVVVVVVVVVV", 0},
    // Cut to 27 characters, a longer VER can never equal what the launcher expects.
    {"ExpectedLongerThanTheField", "VER=" + string(28, 'V') + "\r\n",
     "VVVVVVVVVVVVVVVVVVVVVVVVVVVV", 1},
};

class Version : public SettingsFolder, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(Version, MustBeTheExpectedOne) {
    const VersionCase& c = GetParam();
    MoxIni ini;
    EXPECT_EQ(Load(c.file, ini, c.expected), c.result);
}

INSTANTIATE_TEST_SUITE_P(LoadIni, Version, ::testing::ValuesIn(kVersions),
                         [](const auto& param_info) { return string(param_info.param.name); });

// Shared every way: a sync client, an editor or the game that has the file open, sharing
// it, never makes the launcher think the file is missing.
TEST_F(LoadIni, OpensTheFileForReadingSharedEveryWay) {
    MoxIni ini;
    ASSERT_EQ(Load("VER=KAZ7\r\n", ini), 0);
    ASSERT_EQ(fake::kernel().create_file_calls.size(), 1u);
    const fake::CreateFileCall& call = fake::kernel().create_file_calls[0];
    EXPECT_EQ(call.name, Path("kaz7.ini"));
    EXPECT_EQ(call.access, GENERIC_READ);
    EXPECT_EQ(call.share, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_EQ(call.creation, static_cast<DWORD>(OPEN_EXISTING));
    EXPECT_EQ(call.flags, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(fake::kernel().read_file_calls, 1);
}

// Every way the file can't be had leaves the record cleared, without even the pad
// defaults. Only a file that isn't there asks for the defaults (1); one that is there but
// can't be read (2) is the player's all the same, and must not be written over.
struct UnreadableCase {
    const char* name;
    std::function<void(const std::string& dir)> arm;
    int result;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

const UnreadableCase kUnreadable[] = {
    {"Missing", [](const std::string& dir) { unlink((dir + "/kaz7.ini").c_str()); }, 1},
    {"FolderMissing",
     [](const std::string& dir) {
         unlink((dir + "/kaz7.ini").c_str());
         rmdir(dir.c_str());
     },
     1},
    {"HeldForGood",
     [](const std::string&) {
         fake::kernel().busy = {{"open kaz7.ini", ERROR_SHARING_VIOLATION, -1}};
     },
     2},
    {"AFolder",
     [](const std::string& dir) {
         unlink((dir + "/kaz7.ini").c_str());
         mkdir((dir + "/kaz7.ini").c_str(), 0755);
     },
     2},
    // A link whose target's folder is gone (an unplugged drive, a sleeping share): the
    // player's settings are there, only not now.
    {"LinkToATargetThatCantBeReached",
     [](const std::string& dir) {
         unlink((dir + "/kaz7.ini").c_str());
         symlink((dir + "/gone/kaz7.ini").c_str(), (dir + "/kaz7.ini").c_str());
     },
     2},
    {"SizeUnreadable", [](const std::string&) { fake::kernel().fail_get_file_size = true; }, 2},
    {"ReadRefused", [](const std::string&) { fake::kernel().fail_read_file = true; }, 2},
    {"NoMemoryForTheBuffer",
     [](const std::string&) { fake::kernel().file_size_override = 0xFFFFFFF0ll; }, 2},
    {"SizeOfAllOnes", [](const std::string&) { fake::kernel().file_size_override = 0xFFFFFFFFll; },
     2},
};

class Unreadable : public SettingsFolder, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(Unreadable, LeavesTheRecordClearedAndSaysWhetherAFileIsThere) {
    MoxIni ini;
    memset(&ini, 0xA5, sizeof ini);
    ini.data = nullptr;
    WriteFileBytes(Path("kaz7.ini"), "VER=KAZ7\r\nRESO=1\r\n");
    GetParam().arm(dir_);
    EXPECT_EQ(ini.LoadIni(Path("kaz7.ini").c_str(), "KAZ7"), GetParam().result);
    MoxIni cleared;
    memset(&cleared, 0, sizeof cleared);
    EXPECT_EQ(SettingsListing(ini), SettingsListing(cleared));
    EXPECT_EQ(ini.data, nullptr);
    // Why, for whoever reads the debug output; a first run is no failure.
    const std::u16string report = fake::process().wide_debug_output;
    if (GetParam().result == 2) {
        EXPECT_EQ(report.rfind(u"kaz7 config: can't read kaz7.ini: error ", 0), 0u);
    } else {
        EXPECT_EQ(report, u"");
    }
    mkdir(dir_.c_str(), 0755);  // for the folder's removal
}

INSTANTIATE_TEST_SUITE_P(LoadIni, Unreadable, ::testing::ValuesIn(kUnreadable),
                         [](const auto& param_info) { return string(param_info.param.name); });

// A file another program holds for a moment is read once it is let go; one held for good
// reads as unreadable after the budget of pauses, and one that isn't there as missing at
// once.
struct BusyLoadCase {
    const char* name;
    std::vector<fake::BusyFile> busy;
    bool file_exists;
    int result;
    size_t pauses;
};

void PrintTo(const BusyLoadCase& c, std::ostream* os) {
    *os << c.name;
}

const BusyLoadCase kBusyLoads[] = {
    {"HeldForAMoment", {{"open kaz7.ini", ERROR_SHARING_VIOLATION, 3}}, true, 0, 3},
    {"LockedForAMoment", {{"open kaz7.ini", ERROR_LOCK_VIOLATION, 1}}, true, 0, 1},
    {"DeniedForAMoment", {{"open kaz7.ini", ERROR_ACCESS_DENIED, 2}}, true, 0, 2},
    {"HeldForGood", {{"open kaz7.ini", ERROR_SHARING_VIOLATION, -1}}, true, 2, 20},
    {"MissingIsNotWaitedFor", {}, false, 1, 0},
};

class BusyLoad : public SettingsFolder, public ::testing::WithParamInterface<BusyLoadCase> {};

TEST_P(BusyLoad, WaitsOnlyForAPassingHolder) {
    const BusyLoadCase& c = GetParam();
    if (c.file_exists) WriteFileBytes(Path("kaz7.ini"), "VER=KAZ7\r\nRESO=1\r\n");
    fake::kernel().busy = c.busy;
    MoxIni ini;
    EXPECT_EQ(ini.LoadIni(Path("kaz7.ini").c_str(), "KAZ7"), c.result);
    EXPECT_EQ(ini.RESO, c.result == 0 ? 1 : 0);
    EXPECT_EQ(fake::kernel().sleeps.size(), c.pauses);
    for (DWORD ms : fake::kernel().sleeps) EXPECT_EQ(ms, 50u);
    EXPECT_EQ(fake::kernel().open_handles, 0);
}

INSTANTIATE_TEST_SUITE_P(LoadIni, BusyLoad, ::testing::ValuesIn(kBusyLoads),
                         [](const auto& param_info) { return string(param_info.param.name); });

TEST_F(LoadIni, ShortReadLeavesTheRestEmpty) {
    MoxIni ini;
    fake::kernel().read_limit = 10;  // "VER=KAZ7\r\n"
    EXPECT_EQ(Load("VER=KAZ7\r\nSOUND=1\r\n", ini), 0);
    EXPECT_STREQ(ini.VER, "KAZ7");
    EXPECT_EQ(ini.SOUND, 0);
    EXPECT_EQ(ini.size, 19u);
}

}  // namespace
