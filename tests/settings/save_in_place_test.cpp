// A game folder that takes no new files (installed for all users, shared, its rights
// narrowed) while "kaz7.ini" itself is the player's to write: the save rewrites the file
// where it is, shared with readers only, and still refuses what it refused before.
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "sample_records.h"
#include "settings/parse_ini_text.h"
#include "settings_test_support.h"
#include "tests/support/sample_files.h"

namespace {

using std::string;

const string kHighFile = samples::HighFile();
const string kOldFile = samples::PlayerFile();

int Save(const string& path) {
    MoxIni ini = RecordToSave(samples::SavedSettings());
    return ini.SaveIni(path.c_str());
}

class SaveInPlace : public SettingsFolder {
  protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        fake::kernel().no_new_files_in = dir_;
    }
};

// Whatever the old file held, the new one's lines come first; a longer old file keeps its
// length, the rest a blank line.
struct InPlaceCase {
    const char* name;
    string old_file;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

const InPlaceCase kInPlace[] = {
    {"PlayersFile", kOldFile},
    {"LongerFile", kOldFile + string(5000, ';') + "\r\n"},
    {"EmptyFile", ""},
};

class Rewrites : public SaveInPlace, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(Rewrites, TheFileWhereItIsSharedOnlyWithReaders) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, GetParam().old_file);
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadFileBytes(path), RewrittenInPlace(kHighFile, GetParam().old_file.size()));
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
    // Its one write: the file opened for reading (the old bytes, to put back should the
    // write fail) and writing, shared with readers only: a second launcher, which opens it
    // for writing, waits for it as it waits for the lock, while the game the other launcher
    // has just started still reads it.
    const fake::CreateFileCall& write = fake::kernel().create_file_calls.back();
    EXPECT_EQ(write.name, path);
    EXPECT_EQ(write.access, GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(write.share, static_cast<DWORD>(FILE_SHARE_READ));
    EXPECT_EQ(write.creation, static_cast<DWORD>(OPEN_EXISTING));
    EXPECT_TRUE(fake::kernel().rename_calls.empty());
    EXPECT_TRUE(fake::kernel().sleeps.empty()) << "a refusing folder is not waited for";
}

INSTANTIATE_TEST_SUITE_P(SaveIni, Rewrites, ::testing::ValuesIn(kInPlace),
                         [](const auto& param_info) { return string(param_info.param.name); });

// What the save refused before, it still refuses there, leaving everything as it was.
struct RefusedCase {
    const char* name;
    bool has_file;
    std::vector<fake::BusyFile> busy;
    bool read_only = false;
    bool no_room = false;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

const RefusedCase kRefused[] = {
    {"FirstRun", false, {}},
    {"ReadOnlyFile", true, {}, true},
    {"HeldForGood", true, {{"open kaz7.ini", ERROR_SHARING_VIOLATION, -1}}},
    {"NoRoomForTheLongerFile", true, {}, false, true},
};

class Refuses : public SaveInPlace, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refuses, AndLeavesTheFolderAsItWas) {
    const RefusedCase& c = GetParam();
    const string path = Path("kaz7.ini");
    // Shorter than the new file, so that the save must first make room.
    const string old_file = "VER=KAZ7\r\n";
    if (c.has_file) WriteFileBytes(path, old_file);
    if (c.read_only) chmod(path.c_str(), 0444);
    fake::kernel().busy = c.busy;
    if (c.no_room) fake::kernel().short_write = 0;  // the room's blank line
    EXPECT_EQ(Save(path), 1);
    if (c.has_file) {
        EXPECT_EQ(ReadFileBytes(path), old_file);
        EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
    } else {
        EXPECT_EQ(FolderListing(dir_), "");
    }
}

INSTANTIATE_TEST_SUITE_P(SaveIni, Refuses, ::testing::ValuesIn(kRefused),
                         [](const auto& param_info) { return string(param_info.param.name); });

// Another program holding the file for a moment is waited for, as in the usual save.
TEST_F(SaveInPlace, WaitsForAFileHeldForAMoment) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    fake::kernel().busy = {{"open kaz7.ini", ERROR_SHARING_VIOLATION, 3}};
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadFileBytes(path), RewrittenInPlace(kHighFile, kOldFile.size()));
    EXPECT_EQ(fake::kernel().sleeps.size(), 3u);
}

// A folder that lets the new file in but refuses the swap for good (no right to replace
// its files): the new file goes again, and the file is rewritten where it is.
class SwapRefused : public SettingsFolder {};

TEST_F(SwapRefused, RewritesTheFileWhereItIs) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    fake::kernel().fail_rename = true;  // access denied
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadFileBytes(path), RewrittenInPlace(kHighFile, kOldFile.size()));
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
}

// What the reader makes of `bytes`: the settings block, as text.
string ReadAs(const string& bytes) {
    MoxIni ini;
    std::memset(&ini, 0, sizeof ini);
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    ParseIniText(ini, text.data(), bytes.size());
    return SettingsListing(ini);
}

// Whether `moment`, the file at some point of a rewrite of `old_file`, is the old text
// followed by nothing but blanks (the room being made) or the complete new text with its
// padding: never a zero byte, never old and new bytes mixed.
::testing::AssertionResult OldOrNew(const string& moment, const string& old_file) {
    if (moment.find('\0') != string::npos) {
        return ::testing::AssertionFailure() << "a zero byte in:\n" << moment;
    }
    if (moment == RewrittenInPlace(kHighFile, old_file.size())) {
        return ::testing::AssertionSuccess();
    }
    if (moment.compare(0, old_file.size(), old_file) == 0 &&
        moment.find_first_not_of(" \r\n", old_file.size()) == string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "neither old nor new:\n" << moment;
}

// Shorter and longer than the new file, with a last line of its own; and one whose last
// line has no line end, which the room must not run on.
const string kShortOld = "VER=KAZ7\r\nSOUND=0\r\n";
const string kLongOld = kOldFile + string(300, ';') + "\r\nSOUND=0\r\n";
const string kUnendedOld = "VER=KAZ7\r\nSOUND=0";

// A rewrite that fails at any step leaves the file as it was, length and bytes, whether
// the new text is longer or shorter than the old one, with never a zero byte on the way.
struct FailedRewriteCase {
    const char* name;
    void (*arm)(bool grows);
    bool needs_room = false;  // a step only a file that must grow takes
};

void PrintTo(const FailedRewriteCase& c, std::ostream* os) {
    *os << c.name;
}

// The new text's write comes after the room's where the file grows.
void ShortNewText(bool grows, long bytes) {
    fake::kernel().short_write = bytes;
    fake::kernel().short_write_after = grows ? 1 : 0;
}

const FailedRewriteCase kFailedRewrites[] = {
    {"NoRoomAtAll", [](bool) { fake::kernel().short_write = 0; }, true},
    {"RoomStopsPartWay", [](bool) { fake::kernel().short_write = 3; }, true},
    {"NewTextStopsHalfWay", [](bool grows) { ShortNewText(grows, 40); }},
    {"NothingOfTheNewTextWritten", [](bool grows) { ShortNewText(grows, 0); }},
    {"FlushFails", [](bool) { fake::kernel().fail_flush_file_buffers = true; }},
};

class FailedRewrite : public SaveInPlace,
                      public ::testing::WithParamInterface<FailedRewriteCase> {};

TEST_P(FailedRewrite, LeavesTheFileAsItWas) {
    for (const string& old_file : {kShortOld, kLongOld, kUnendedOld}) {
        const bool grows = old_file.size() < kHighFile.size();
        if (GetParam().needs_room && !grows) continue;
        const string path = Path("kaz7.ini");
        WriteFileBytes(path, old_file);
        GetParam().arm(grows);
        std::vector<string> moments;
        fake::kernel().after_change = [&] { moments.push_back(ReadFileBytes(path)); };
        EXPECT_EQ(Save(path), 1);
        fake::kernel().after_change = nullptr;
        EXPECT_EQ(ReadFileBytes(path), old_file) << old_file.size() << " bytes before";
        // On the way to the failure and back, never a byte that is no text.
        for (size_t i = 0; i < moments.size(); ++i) {
            EXPECT_EQ(moments[i].find('\0'), string::npos) << "change " << i;
        }
        fake::kernel().fail_flush_file_buffers = false;
        fake::kernel().short_write = -1;
        fake::kernel().short_write_after = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(SaveIni, FailedRewrite, ::testing::ValuesIn(kFailedRewrites),
                         [](const auto& param_info) { return string(param_info.param.name); });

// A launcher ended right after any change the rewrite makes to the file leaves a file
// that holds the old text (with blanks after it) or the new one, never a zero byte nor a
// mix, and so reads as the old or the new settings.
TEST_F(SaveInPlace, EndedAtAnyChangeLeavesTheOldOrTheNewText) {
    for (const string& old_file : {kShortOld, kLongOld, kOldFile, kUnendedOld}) {
        const string path = Path("kaz7.ini");
        WriteFileBytes(path, old_file);
        std::vector<string> moments;
        fake::kernel().after_change = [&] { moments.push_back(ReadFileBytes(path)); };
        ASSERT_EQ(Save(path), 0);
        fake::kernel().after_change = nullptr;
        ASSERT_FALSE(moments.empty());
        EXPECT_EQ(ReadFileBytes(path).size(), std::max(old_file.size(), kHighFile.size()))
            << "the file never gets shorter";
        const string old_read = ReadAs(old_file);
        const string new_read = ReadAs(kHighFile);
        ASSERT_NE(old_read, new_read);
        for (size_t i = 0; i < moments.size(); ++i) {
            EXPECT_TRUE(OldOrNew(moments[i], old_file))
                << old_file.size() << " bytes before, change " << i;
            const string read = ReadAs(moments[i]);
            EXPECT_TRUE(read == old_read || read == new_read)
                << old_file.size() << " bytes before, change " << i;
        }
        EXPECT_EQ(ReadAs(ReadFileBytes(path)), new_read);
    }
}

}  // namespace
