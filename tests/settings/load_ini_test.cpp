#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings_test_support.h"

// Huge buffers must fail like on a 32-bit Windows process instead of aborting the test.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

namespace {

using std::string;

uint32_t Bytes(const char (&b)[5]) {  // the little-endian value of a field's four bytes
    return static_cast<uint32_t>(static_cast<uint8_t>(b[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[3])) << 24;
}

struct ReadCase {
    const char* name;
    string file;
    int result;
    std::function<void(const MoxIni&)> check;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

void ExpectOnlyDefaults(const MoxIni& ini) {
    EXPECT_EQ(ini.VER[0], 0);
    for (int32_t v :
         {ini.WINDOW_MODE, ini.FULLSCREEN_R8G8B8, ini.VSYNC, ini.DEPTH_24, ini.SHADOWMAP, ini.RESO,
          ini.DRAW_EDGE, ini.DRAW_EFFECT, ini.TEX_Q, ini.SOUND, ini.SYSTEM, ini.DEBUG_FLAG}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(ini.PLAYER_PAD[1], 1);
    EXPECT_EQ(ini.PAD_BUTTON[PAD_START][DEVICE_JOYSTICK2], 8);
}

string ManyLines(int count, const char* line_end) {
    string s;
    for (int i = 0; i < count; ++i) s += string("RESO=") + std::to_string(i % 7) + line_end;
    return s + "VER=KAZ7" + line_end + "SOUND=2" + line_end;
}

const ReadCase kReadCases[] = {
    {"TypicalFile",
     "VER=KAZ7\r\nWINDOW_MODE=0\r\nRESO=1\r\nFULLSCREEN_R8G8B8=1\r\nVSYNC=1\r\nDEPTH_24=1\r\n"
     "PLAYER1_PAD=2\r\nPLAYER2_PAD=0\r\nPAD1_A=9\r\nPAD1_B=10\r\nPAD1_X=11\r\nPAD1_Y=12\r\n"
     "PAD1_L=13\r\nPAD1_R=14\r\nPAD1_START=15\r\nPAD2_A=16\r\nPAD2_B=1\r\nPAD2_X=2\r\n"
     "PAD2_Y=3\r\nPAD2_L=4\r\nPAD2_R=5\r\nPAD2_START=6\r\nDRAW_EDGE=1\r\nSOUND=2\r\n"
     "SYSTEM=3\r\nDEBUG_FLAG=7\r\nSHADOWMAP=4\r\nTEX_Q=5\r\n",
     0,
     [](const MoxIni& ini) {
         EXPECT_STREQ(ini.VER, "KAZ7");
         EXPECT_EQ(ini.WINDOW_MODE, 0);
         EXPECT_EQ(ini.RESO, 1);
         EXPECT_EQ(ini.FULLSCREEN_R8G8B8, 1);
         EXPECT_EQ(ini.VSYNC, 1);
         EXPECT_EQ(ini.DEPTH_24, 1);
         EXPECT_EQ(ini.PLAYER_PAD[0], 2);
         EXPECT_EQ(ini.PLAYER_PAD[1], 0);
         EXPECT_EQ(ini.PLAYER_PAD[2], 2);  // untouched defaults
         EXPECT_EQ(ini.PLAYER_PAD[3], 3);
         const int32_t pad1[PAD_ROWS] = {9, 10, 11, 12, 13, 14, 15};
         const int32_t pad2[PAD_ROWS] = {16, 1, 2, 3, 4, 5, 6};
         const int32_t defaults[PAD_ROWS] = {1, 2, 3, 4, 5, 6, 8};
         for (int row = 0; row < PAD_ROWS; ++row) {
             EXPECT_EQ(ini.PAD_BUTTON[row][DEVICE_JOYSTICK1], pad1[row]) << row;
             EXPECT_EQ(ini.PAD_BUTTON[row][DEVICE_JOYSTICK2], pad2[row]) << row;
             EXPECT_EQ(ini.PAD_BUTTON[row][DEVICE_KEYBOARD], defaults[row]) << row;
             EXPECT_EQ(ini.PAD_BUTTON[row][DEVICE_FOURTH], defaults[row]) << row;
         }
         EXPECT_EQ(ini.DRAW_EDGE, 1);
         EXPECT_EQ(ini.SOUND, 2);
         EXPECT_EQ(ini.SYSTEM, 3);
         EXPECT_EQ(ini.DEBUG_FLAG, 7);
         EXPECT_EQ(ini.SHADOWMAP, 4);
         EXPECT_EQ(ini.TEX_Q, 5);
         EXPECT_EQ(ini.DRAW_EFFECT, 0);
     }},
    {"EmptyFileGivesDefaultsAndNoVersion", "", 1, ExpectOnlyDefaults},
    {"OtherVersionIsStillParsed", "VER=KAZ6\nRESO=1\n", 1,
     [](const MoxIni& ini) {
         EXPECT_STREQ(ini.VER, "KAZ6");
         EXPECT_EQ(ini.RESO, 1);
     }},
    {"VersionIsComparedWhole", "VER=KAZ77\n", 1,
     [](const MoxIni& ini) { EXPECT_STREQ(ini.VER, "KAZ77"); }},
    {"NumberStopsAtTheFirstNonDigit", "VER=KAZ7\nRESO=12abc\n", 0,
     [](const MoxIni& ini) { EXPECT_EQ(ini.RESO, 12); }},
    {"SpaceBeforeTheDigitIsText", "VSYNC= 1\n", 1,
     [](const MoxIni& ini) { EXPECT_EQ(static_cast<uint32_t>(ini.VSYNC), Bytes(" 1\0\0")); }},
    {"SignsAreText", "PLAYER1_PAD=-5\nSOUND=+1\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(static_cast<uint32_t>(ini.PLAYER_PAD[0]), Bytes("-5\0\0"));
         EXPECT_EQ(static_cast<uint32_t>(ini.SOUND), Bytes("+1\0\0"));
     }},
    {"KeysAreCaseSensitiveAndAnchored", "reso=1\n RESO=1\nRESO =1\nXRESO=1\n", 1,
     [](const MoxIni& ini) { EXPECT_EQ(ini.RESO, 0); }},
    {"EmptyValueZeroesOnlyTheLowestByte", "SOUND=1234567\nSOUND=\n", 1,
     [](const MoxIni& ini) { EXPECT_EQ(ini.SOUND, 1234567 & ~0xFF); }},
    {"EmptyVersionLine", "VER=KAZ7\nVER=\n", 1,
     [](const MoxIni& ini) { EXPECT_EQ(ini.VER[0], 0); }},
    {"LargeNumbersClampAtTheSignedLimit",
     "PLAYER1_PAD=4294967295\nSOUND=2147483648\nSYSTEM=2147483647\n"
     "RESO=99999999999999999999999999\nDRAW_EDGE=0000000000000000000001\n",
     1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.PLAYER_PAD[0], 2147483647);
         EXPECT_EQ(ini.SOUND, 2147483647);
         EXPECT_EQ(ini.SYSTEM, 2147483647);
         EXPECT_EQ(ini.RESO, 2147483647);
         EXPECT_EQ(ini.DRAW_EDGE, 1);
     }},
    // Values past 32 bits: 2^32 + 1, 2^32 and their like must clamp, not wrap to 1 or 0.
    {"TenDigitNumbersClamp",
     "VSYNC=4294967297\nPLAYER1_PAD=4294967296\nDEBUG_FLAG=4294967296\nSOUND=9999999999\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.VSYNC, 2147483647);
         EXPECT_EQ(ini.PLAYER_PAD[0], 2147483647);
         EXPECT_EQ(ini.DEBUG_FLAG, 2147483647);
         EXPECT_EQ(ini.SOUND, 2147483647);
     }},
    // 2^64 + 1, 2^64 and 2^64 - 2^32 + 1: also wrong for a 64-bit sum.
    {"TwentyDigitNumbersClamp",
     "VSYNC=18446744073709551617\nPLAYER1_PAD=18446744073709551616\n"
     "DEBUG_FLAG=18446744069414584321\n",
     1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.VSYNC, 2147483647);
         EXPECT_EQ(ini.PLAYER_PAD[0], 2147483647);
         EXPECT_EQ(ini.DEBUG_FLAG, 2147483647);
     }},
    {"NumericVersionStoresItsBytes", "VER=258\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(static_cast<uint8_t>(ini.VER[0]), 2);
         EXPECT_EQ(static_cast<uint8_t>(ini.VER[1]), 1);
         EXPECT_EQ(ini.VER[2], 0);
     }},
    {"CommentLineEndedByLfIsDropped", "RESO=3 ;old\nVSYNC=1\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 0);
         EXPECT_EQ(ini.VSYNC, 1);
     }},
    {"CommentLineEndedByCrLfIsRead", "RESO=3 ;old\r\nVSYNC=1\r\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 3);
         EXPECT_EQ(ini.VSYNC, 1);
     }},
    {"CommentOnTheLastLineWithoutLineEnd", "VSYNC=1\nRESO=3;", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 0);
         EXPECT_EQ(ini.VSYNC, 1);
     }},
    {"NulAndCrEndLines", string("RESO=1\0VSYNC=1\rSOUND=1", 23), 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 1);
         EXPECT_EQ(ini.VSYNC, 1);
         EXPECT_EQ(ini.SOUND, 1);
     }},
    {"WriterOnlyAndUnknownKeysAreIgnored", "DRAW_EFFECT=1\nFOO=1\n=1\n", 1,
     [](const MoxIni& ini) { EXPECT_EQ(ini.DRAW_EFFECT, 0); }},
    {"LaterLinesWin", "RESO=1\nRESO=5\n", 1, [](const MoxIni& ini) { EXPECT_EQ(ini.RESO, 5); }},
    // Every line counts, however many there are.
    {"TenThousandCrLfLines", ManyLines(10000, "\r\n"), 0,
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.SOUND, 2);
         EXPECT_EQ(ini.RESO, 9999 % 7);
     }},
    {"RunsOfZeroBytes", string(5000, '\0') + "VER=KAZ7", 0,
     [](const MoxIni& ini) { EXPECT_STREQ(ini.VER, "KAZ7"); }},
    // Text longer than its field is cut to fit with its terminator.
    {"LongVersionIsCut", "VER=" + string(200, 'V') + "\nRESO=1\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(string(ini.VER), string(27, 'V'));
         EXPECT_EQ(ini.WINDOW_MODE, 0);
         EXPECT_EQ(ini.RESO, 1);
     }},
    {"LongTextInANumberIsCut", "VSYNC=abcdefghij\nDEPTH_24=1\n", 1,
     [](const MoxIni& ini) {
         EXPECT_EQ(static_cast<uint32_t>(ini.VSYNC), Bytes("abc\0"));
         EXPECT_EQ(ini.DEPTH_24, 1);
     }},
};

class ReadRules : public SettingsFolder, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRules, FileGivesRecord) {
    const ReadCase& c = GetParam();
    MoxIni ini;
    EXPECT_EQ(Load(c.file, ini), c.result);
    EXPECT_EQ(ini.data, nullptr);
    EXPECT_EQ(ini.size, c.file.size());
    c.check(ini);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReadRules, ::testing::ValuesIn(kReadCases),
                         [](const auto& param_info) { return string(param_info.param.name); });

TEST_F(SettingsFolder, OpensTheFileForReadingWithoutSharing) {
    MoxIni ini;
    ASSERT_EQ(Load("VER=KAZ7\r\n", ini), 0);
    ASSERT_EQ(fake::kernel().create_file_calls.size(), 1u);
    const fake::CreateFileCall& call = fake::kernel().create_file_calls[0];
    EXPECT_EQ(call.name, Path("kaz7.ini"));
    EXPECT_EQ(call.access, GENERIC_READ);
    EXPECT_EQ(call.share, 0u);
    EXPECT_EQ(call.creation, static_cast<DWORD>(OPEN_EXISTING));
    EXPECT_EQ(call.flags, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(fake::kernel().read_file_calls, 1);
}

// Every way the file can't be had leaves the record cleared, without even the pad
// defaults, so the caller's High preset starts from nothing.
struct UnreadableCase {
    const char* name;
    std::function<void(const std::string& dir)> arm;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

const UnreadableCase kUnreadable[] = {
    {"Missing", [](const std::string& dir) { unlink((dir + "/kaz7.ini").c_str()); }},
    {"OpenFails", [](const std::string&) { fake::kernel().fail_create_file = true; }},
    {"SizeUnreadable", [](const std::string&) { fake::kernel().fail_get_file_size = true; }},
    {"NoMemoryForTheBuffer",
     [](const std::string&) { fake::kernel().file_size_override = 0xFFFFFFF0ll; }},
    {"SizeOfAllOnes", [](const std::string&) { fake::kernel().file_size_override = 0xFFFFFFFFll; }},
};

class Unreadable : public SettingsFolder, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(Unreadable, ReturnsOneWithTheRecordCleared) {
    MoxIni ini;
    memset(&ini, 0xA5, sizeof ini);
    ini.data = nullptr;
    WriteFileBytes(Path("kaz7.ini"), "VER=KAZ7\r\nRESO=1\r\n");
    GetParam().arm(dir_);
    EXPECT_EQ(ini.LoadIni(Path("kaz7.ini").c_str(), "KAZ7"), 1);
    EXPECT_EQ(ini.VER[0], 0);
    EXPECT_EQ(ini.RESO, 0);
    EXPECT_EQ(ini.PLAYER_PAD[1], 0);
    EXPECT_EQ(ini.PAD_BUTTON[PAD_A][DEVICE_JOYSTICK1], 0);
    EXPECT_EQ(ini.DEBUG_FLAG, 0);
    EXPECT_EQ(ini.data, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Settings, Unreadable, ::testing::ValuesIn(kUnreadable),
                         [](const auto& param_info) { return string(param_info.param.name); });

// A file another program holds for a moment is read once it is let go; one held for good,
// or one that isn't there, reads as missing, after at most the budget of pauses.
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
    {"HeldForGood", {{"open kaz7.ini", ERROR_SHARING_VIOLATION, -1}}, true, 1, 20},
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

INSTANTIATE_TEST_SUITE_P(Settings, BusyLoad, ::testing::ValuesIn(kBusyLoads),
                         [](const auto& param_info) { return string(param_info.param.name); });

TEST_F(SettingsFolder, ShortReadLeavesTheRestEmpty) {
    MoxIni ini;
    fake::kernel().read_limit = 10;  // "VER=KAZ7\r\n"
    EXPECT_EQ(Load("VER=KAZ7\r\nSOUND=1\r\n", ini), 0);
    EXPECT_STREQ(ini.VER, "KAZ7");
    EXPECT_EQ(ini.SOUND, 0);
    EXPECT_EQ(ini.size, 19u);
}

}  // namespace
