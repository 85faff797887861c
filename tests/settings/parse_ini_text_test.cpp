// The file's text rules on bytes in memory: which lines count and what each does to the
// record. The file work around them is in load_ini_test.cpp.
#include "settings/parse_ini_text.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample_records.h"
#include "settings/mox_ini.h"
#include "tests/support/sample_files.h"

namespace {

using std::string;

uint32_t Bytes(const char (&b)[5]) {  // the little-endian value of a field's four bytes
    return static_cast<uint32_t>(static_cast<uint8_t>(b[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[3])) << 24;
}

struct TextCase {
    const char* name;
    string text;
    std::function<void(const MoxIni&)> check;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// Nothing but the cleared block and the pad defaults.
void ExpectOnlyDefaults(const MoxIni& ini) {
    MoxIni defaults;
    memset(&defaults, 0, sizeof defaults);
    defaults.SetPadDefaults();
    EXPECT_EQ(SettingsListing(ini), SettingsListing(defaults));
}

string ManyLines(int count, const char* line_end) {
    string s;
    for (int i = 0; i < count; ++i) s += string("RESO=") + std::to_string(i % 7) + line_end;
    return s + "VER=KAZ7" + line_end + "SOUND=2" + line_end;
}

const TextCase kTextCases[] = {
    // Every key, each with its own value, as the game may leave the file.
    {"EveryKeyFillsItsField",
     "VER=KAZ7\r\nWINDOW_MODE=0\r\nRESO=1\r\nFULLSCREEN_R8G8B8=1\r\nVSYNC=1\r\nDEPTH_24=1\r\n"
     "PLAYER1_PAD=2\r\nPLAYER2_PAD=0\r\nPAD1_A=9\r\nPAD1_B=10\r\nPAD1_X=11\r\nPAD1_Y=12\r\n"
     "PAD1_L=13\r\nPAD1_R=14\r\nPAD1_START=15\r\nPAD2_A=16\r\nPAD2_B=1\r\nPAD2_X=2\r\n"
     "PAD2_Y=3\r\nPAD2_L=4\r\nPAD2_R=5\r\nPAD2_START=6\r\nDRAW_EDGE=1\r\nSOUND=2\r\n"
     "SYSTEM=3\r\nDEBUG_FLAG=7\r\nSHADOWMAP=4\r\nTEX_Q=5\r\n",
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
    {"PlayersSavedFile", samples::PlayerFile(),
     [](const MoxIni& ini) {
         EXPECT_EQ(SettingsListing(ini), SettingsListing(RecordAsRead(samples::PlayerSettings())));
     }},
    {"EmptyTextGivesTheDefaults", "", ExpectOnlyDefaults},
    // As an editor saves it: the byte order mark is no part of the first key.
    {"ByteOrderMarkBeforeTheFirstLine", "\xEF\xBB\xBFVER=KAZ7\r\nRESO=1\r\n",
     [](const MoxIni& ini) {
         EXPECT_STREQ(ini.VER, "KAZ7");
         EXPECT_EQ(ini.RESO, 1);
     }},
    {"OnlyAByteOrderMark", "\xEF\xBB\xBF", ExpectOnlyDefaults},
    // Only at the very start: anywhere else the same bytes keep their line from counting.
    {"ByteOrderMarkLaterIsText", "VER=KAZ7\r\n\xEF\xBB\xBFRESO=1\r\n",
     [](const MoxIni& ini) {
         EXPECT_STREQ(ini.VER, "KAZ7");
         EXPECT_EQ(ini.RESO, 0);
     }},
    {"HalfAByteOrderMark", "\xEF\xBBVER=KAZ7\r\n",
     [](const MoxIni& ini) { EXPECT_EQ(ini.VER[0], 0); }},
    {"AnyVersionIsRead", "VER=KAZ6\nRESO=1\n",
     [](const MoxIni& ini) {
         EXPECT_STREQ(ini.VER, "KAZ6");
         EXPECT_EQ(ini.RESO, 1);
     }},
    {"NumberStopsAtTheFirstNonDigit", "VER=KAZ7\nRESO=12abc\n",
     [](const MoxIni& ini) { EXPECT_EQ(ini.RESO, 12); }},
    {"SpaceBeforeTheDigitIsText", "VSYNC= 1\n",
     [](const MoxIni& ini) { EXPECT_EQ(static_cast<uint32_t>(ini.VSYNC), Bytes(" 1\0\0")); }},
    {"SignsAreText", "PLAYER1_PAD=-5\nSOUND=+1\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(static_cast<uint32_t>(ini.PLAYER_PAD[0]), Bytes("-5\0\0"));
         EXPECT_EQ(static_cast<uint32_t>(ini.SOUND), Bytes("+1\0\0"));
     }},
    {"KeysAreCaseSensitiveAndAnchored", "reso=1\n RESO=1\nRESO =1\nXRESO=1\n",
     [](const MoxIni& ini) { EXPECT_EQ(ini.RESO, 0); }},
    {"EmptyValueZeroesOnlyTheLowestByte", "SOUND=1234567\nSOUND=\n",
     [](const MoxIni& ini) { EXPECT_EQ(ini.SOUND, 1234567 & ~0xFF); }},
    {"EmptyVersionLine", "VER=KAZ7\nVER=\n", [](const MoxIni& ini) { EXPECT_EQ(ini.VER[0], 0); }},
    {"LargeNumbersClampAtTheSignedLimit",
     "PLAYER1_PAD=4294967295\nSOUND=2147483648\nSYSTEM=2147483647\n"
     "RESO=99999999999999999999999999\nDRAW_EDGE=0000000000000000000001\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.PLAYER_PAD[0], 2147483647);
         EXPECT_EQ(ini.SOUND, 2147483647);
         EXPECT_EQ(ini.SYSTEM, 2147483647);
         EXPECT_EQ(ini.RESO, 2147483647);
         EXPECT_EQ(ini.DRAW_EDGE, 1);
     }},
    // Values past 32 bits: 2^32 + 1, 2^32 and their like must clamp, not wrap to 1 or 0.
    {"TenDigitNumbersClamp",
     "VSYNC=4294967297\nPLAYER1_PAD=4294967296\nDEBUG_FLAG=4294967296\nSOUND=9999999999\n",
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
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.VSYNC, 2147483647);
         EXPECT_EQ(ini.PLAYER_PAD[0], 2147483647);
         EXPECT_EQ(ini.DEBUG_FLAG, 2147483647);
     }},
    {"NumericVersionStoresItsBytes", "VER=258\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(static_cast<uint8_t>(ini.VER[0]), 2);
         EXPECT_EQ(static_cast<uint8_t>(ini.VER[1]), 1);
         EXPECT_EQ(ini.VER[2], 0);
     }},
    {"CommentLineEndedByLfIsDropped", "RESO=3 ;old\nVSYNC=1\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 0);
         EXPECT_EQ(ini.VSYNC, 1);
     }},
    {"CommentLineEndedByCrLfIsRead", "RESO=3 ;old\r\nVSYNC=1\r\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 3);
         EXPECT_EQ(ini.VSYNC, 1);
     }},
    {"CommentOnTheLastLineWithoutLineEnd", "VSYNC=1\nRESO=3;",
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 0);
         EXPECT_EQ(ini.VSYNC, 1);
     }},
    {"NulAndCrEndLines", string("RESO=1\0VSYNC=1\rSOUND=1", 23),
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.RESO, 1);
         EXPECT_EQ(ini.VSYNC, 1);
         EXPECT_EQ(ini.SOUND, 1);
     }},
    // Names a byte away from a key: cut short, one longer, one byte changed or in the
    // wrong case, another number; and a key after the first "=".
    {"NearMissesOfKeysAreIgnored",
     "PAD3_A=1\nPAD1_Z=1\nPAD1_AA=1\nPAD1_=1\nPAD1=1\nPAD1_STAR=1\nPAD1_STARTS=1\n"
     "PAD0_START=1\npad1_a=1\nPad2_B=1\nPLAYER3_PAD=1\nPLAYER1_PA=1\nPLAYER1_PAD_=1\n"
     "VE=KAZ7\nVERS=KAZ7\nVER_=KAZ7\nSOUN=1\nSOUNDS=1\nDEPTH_32=1\nDEPTH24=1\n"
     "FULLSCREEN_R8G8B=1\nFULLSCREEN_R8G8B9=1\nDEBUG_FLAGS=1\nTEX_Q_=1\nSHADOWMAP_=1\n"
     "X=PAD1_A=5\nRE=SO=1\n\tRESO=1\n",
     ExpectOnlyDefaults},
    {"OnlyTheFirstEqualsEndsTheName", "VER=A=B\nRESO=2=3\nSYSTEM==4\n",
     [](const MoxIni& ini) {
         EXPECT_STREQ(ini.VER, "A=B");
         EXPECT_EQ(ini.RESO, 2);
         EXPECT_EQ(static_cast<uint32_t>(ini.SYSTEM), Bytes("=4\0\0"));
     }},
    {"WriterOnlyAndUnknownKeysAreIgnored", "DRAW_EFFECT=1\nFOO=1\n=1\n",
     [](const MoxIni& ini) { EXPECT_EQ(ini.DRAW_EFFECT, 0); }},
    {"LaterLinesWin", "RESO=1\nRESO=5\n", [](const MoxIni& ini) { EXPECT_EQ(ini.RESO, 5); }},
    // Every line counts, however many there are.
    {"TenThousandCrLfLines", ManyLines(10000, "\r\n"),
     [](const MoxIni& ini) {
         EXPECT_EQ(ini.SOUND, 2);
         EXPECT_EQ(ini.RESO, 9999 % 7);
     }},
    {"RunsOfZeroBytes", string(5000, '\0') + "VER=KAZ7",
     [](const MoxIni& ini) { EXPECT_STREQ(ini.VER, "KAZ7"); }},
    // Text longer than its field is cut to fit with its terminator.
    {"LongVersionIsCut", "VER=" + string(200, 'V') + "\nRESO=1\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(string(ini.VER), string(27, 'V'));
         EXPECT_EQ(ini.WINDOW_MODE, 0);
         EXPECT_EQ(ini.RESO, 1);
     }},
    {"LongTextInANumberIsCut", "VSYNC=abcdefghij\nDEPTH_24=1\n",
     [](const MoxIni& ini) {
         EXPECT_EQ(static_cast<uint32_t>(ini.VSYNC), Bytes("abc\0"));
         EXPECT_EQ(ini.DEPTH_24, 1);
     }},
};

class Lines : public ::testing::TestWithParam<TextCase> {};

// The record starts full of garbage; the text is followed by its zero, as LoadIni hands
// it over, in a buffer of its own so that a read or write past it shows.
TEST_P(Lines, GiveTheRecord) {
    const TextCase& c = GetParam();
    std::vector<char> bytes(c.text.begin(), c.text.end());
    bytes.push_back('\0');
    MoxIni ini;
    memset(&ini, 0xA5, sizeof ini);
    ini.data = nullptr;
    ini.size = 77;
    ParseIniText(ini, bytes.data(), c.text.size());
    c.check(ini);
    EXPECT_EQ(ini.data, nullptr);
    EXPECT_EQ(ini.size, 77u);
}

INSTANTIATE_TEST_SUITE_P(ParseIniText, Lines, ::testing::ValuesIn(kTextCases),
                         [](const auto& param_info) { return string(param_info.param.name); });

}  // namespace
