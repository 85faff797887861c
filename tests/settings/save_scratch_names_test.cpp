// The save's own names beside "kaz7.ini" lead nowhere else, and a program holding the file
// is told apart from a folder that takes no new files. Each case is played twice: with
// links as Windows has them (an open may ask for the link itself) and as Wine has them
// (every open follows a link).
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fake_code_page.h"
#include "sample_records.h"
#include "settings_test_support.h"
#include "tests/support/sample_files.h"

namespace {

using std::string;

const string kHighFile = samples::HighFile();
const string kOldFile = samples::PlayerFile();
// Another program's file, which no save may touch.
const string kOtherFile = "another program's file\r\n";

int Save(const string& path) {
    MoxIni ini = RecordToSave(samples::SavedSettings());
    return ini.SaveIni(path.c_str());
}

bool IsLink(const string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

enum class Saved { kSwapped, kInPlace };

struct ScratchCase {
    const char* name;
    // Puts something under a scratch name of the folder `dir`, beside "kaz7.ini" and
    // "other.ini".
    void (*prepare)(const string& dir);
    bool links_followed;  // as Wine
    Saved saved;
    const char* listing;  // the folder afterwards
    size_t pauses = 0;
};

void PrintTo(const ScratchCase& c, std::ostream* os) {
    *os << c.name;
}

void LockLinkedToOther(const string& d) {
    symlink((d + "/other.ini").c_str(), (d + "/kaz7.ini.lck").c_str());
}
void NewLinkedToOther(const string& d) {
    symlink((d + "/other.ini").c_str(), (d + "/kaz7.ini.new").c_str());
}
void LockHardLinkedToOther(const string& d) {
    link((d + "/other.ini").c_str(), (d + "/kaz7.ini.lck").c_str());
}
void NewHardLinkedToOther(const string& d) {
    link((d + "/other.ini").c_str(), (d + "/kaz7.ini.new").c_str());
}
void LockLinkedToTheFile(const string& d) {
    symlink((d + "/kaz7.ini").c_str(), (d + "/kaz7.ini.lck").c_str());
}
void NewLinkedToTheFile(const string& d) {
    symlink((d + "/kaz7.ini").c_str(), (d + "/kaz7.ini.new").c_str());
}
void LockLinkedToNothing(const string& d) {
    symlink((d + "/gone/x").c_str(), (d + "/kaz7.ini.lck").c_str());
}
void LockFolder(const string& d) {
    mkdir((d + "/kaz7.ini.lck").c_str(), 0755);
}
void NewFolder(const string& d) {
    mkdir((d + "/kaz7.ini.new").c_str(), 0755);
}

constexpr bool kWindows = false;
constexpr bool kWine = true;
const char kJustTheFiles[] = "kaz7.ini\nother.ini\n";

const ScratchCase kScratchCases[] = {
    // Windows lets the save hold a link as itself: only the link goes, and the swap is made.
    {"LockLinkedToOtherOnWindows", LockLinkedToOther, kWindows, Saved::kSwapped, kJustTheFiles},
    {"NewLinkedToOtherOnWindows", NewLinkedToOther, kWindows, Saved::kSwapped, kJustTheFiles},
    {"LockLinkedToTheFileOnWindows", LockLinkedToTheFile, kWindows, Saved::kSwapped, kJustTheFiles},
    {"NewLinkedToTheFileOnWindows", NewLinkedToTheFile, kWindows, Saved::kSwapped, kJustTheFiles},
    {"LockLinkedToNothingOnWindows", LockLinkedToNothing, kWindows, Saved::kSwapped, kJustTheFiles},
    // Wine follows every link: the name can't be used, the file is rewritten in place, and
    // the link stays.
    {"LockLinkedToOtherOnWine", LockLinkedToOther, kWine, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.lck\nother.ini\n"},
    {"NewLinkedToOtherOnWine", NewLinkedToOther, kWine, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.new\nother.ini\n"},
    {"LockLinkedToTheFileOnWine", LockLinkedToTheFile, kWine, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.lck\nother.ini\n"},
    {"NewLinkedToTheFileOnWine", NewLinkedToTheFile, kWine, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.new\nother.ini\n"},
    // A link to nothing is not there for Wine, yet its name is taken: waited for, then
    // given up for the rewrite.
    {"LockLinkedToNothingOnWine", LockLinkedToNothing, kWine, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.lck\nother.ini\n", 20},
    // A hard link loses only the save's name, under both.
    {"LockHardLinkedToOtherOnWindows", LockHardLinkedToOther, kWindows, Saved::kSwapped,
     kJustTheFiles},
    {"NewHardLinkedToOtherOnWindows", NewHardLinkedToOther, kWindows, Saved::kSwapped,
     kJustTheFiles},
    {"LockHardLinkedToOtherOnWine", LockHardLinkedToOther, kWine, Saved::kSwapped, kJustTheFiles},
    {"NewHardLinkedToOtherOnWine", NewHardLinkedToOther, kWine, Saved::kSwapped, kJustTheFiles},
    // A folder is never removed: the file is rewritten in place.
    {"LockFolderOnWindows", LockFolder, kWindows, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.lck\nother.ini\n"},
    {"NewFolderOnWindows", NewFolder, kWindows, Saved::kInPlace,
     "kaz7.ini\nkaz7.ini.new\nother.ini\n"},
    {"LockFolderOnWine", LockFolder, kWine, Saved::kInPlace, "kaz7.ini\nkaz7.ini.lck\nother.ini\n"},
};

class ScratchName : public SettingsFolder, public ::testing::WithParamInterface<ScratchCase> {};

TEST_P(ScratchName, LeadsNowhereElseAndTheSaveIsMade) {
    const ScratchCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    WriteFileBytes(Path("other.ini"), kOtherFile);
    c.prepare(dir_);
    fake::kernel().links_followed = c.links_followed;
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadFileBytes(path), c.saved == Saved::kSwapped
                                       ? kHighFile
                                       : RewrittenInPlace(kHighFile, kOldFile.size()));
    EXPECT_FALSE(IsLink(path)) << "kaz7.ini stays the plain file it was";
    EXPECT_EQ(ReadFileBytes(Path("other.ini")), kOtherFile) << "another program's file";
    EXPECT_EQ(FolderListing(dir_), c.listing);
    EXPECT_EQ(fake::kernel().sleeps.size(), c.pauses);
    EXPECT_EQ(fake::kernel().rename_calls.size(), c.saved == Saved::kSwapped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SaveIni, ScratchName, ::testing::ValuesIn(kScratchCases),
                         [](const auto& param_info) { return string(param_info.param.name); });

// Left-overs a launcher ended by force or a copy left: plain files of the save's own go, as
// long as the folder lets them; where it doesn't, they stay and the file is rewritten.
struct LeftOverCase {
    const char* name;
    const char* file;
    bool folder_takes_no_new_files;
    Saved saved;
    const char* listing;
};

void PrintTo(const LeftOverCase& c, std::ostream* os) {
    *os << c.name;
}

const LeftOverCase kLeftOvers[] = {
    {"Lock", "kaz7.ini.lck", false, Saved::kSwapped, "kaz7.ini\n"},
    {"NewFile", "kaz7.ini.new", false, Saved::kSwapped, "kaz7.ini\n"},
    {"LockWhereNothingMayGo", "kaz7.ini.lck", true, Saved::kInPlace, "kaz7.ini\nkaz7.ini.lck\n"},
    {"NewFileWhereNothingMayGo", "kaz7.ini.new", true, Saved::kInPlace, "kaz7.ini\nkaz7.ini.new\n"},
};

class LeftOverName : public SettingsFolder, public ::testing::WithParamInterface<LeftOverCase> {};

TEST_P(LeftOverName, GoesWhereItCanElseTheFileIsRewritten) {
    const LeftOverCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    WriteFileBytes(Path(c.file), "left behind");
    if (c.folder_takes_no_new_files) fake::kernel().no_new_files_in = dir_;
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadFileBytes(path), c.saved == Saved::kSwapped
                                       ? kHighFile
                                       : RewrittenInPlace(kHighFile, kOldFile.size()));
    EXPECT_EQ(FolderListing(dir_), c.listing);
}

INSTANTIATE_TEST_SUITE_P(SaveIni, LeftOverName, ::testing::ValuesIn(kLeftOvers),
                         [](const auto& param_info) { return string(param_info.param.name); });

// Another program with "kaz7.ini" open across the save, by what it shares.
struct HolderCase {
    const char* name;
    DWORD access;
    DWORD share;
    bool links_followed;  // as Wine: no rename replaces a file any program has open
    int result;
    Saved saved;
    size_t pauses;
};

void PrintTo(const HolderCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

const HolderCase kHolders[] = {
    // No rename replaces a file that is open, whatever its holder shares (Windows as
    // Microsoft documents it, and Wine): the swap is tried again within the budget, then
    // the file is rewritten where it is, beside a holder that lets it be written.
    {"SharesReadingAndWriting", kReadWrite, kShareReadWrite, kWindows, 0, Saved::kInPlace, 20},
    {"SharesReadingAndWritingOnWine", kReadWrite, kShareReadWrite, kWine, 0, Saved::kInPlace, 20},
    {"SharesEverything", kReadWrite, kShareAll, kWindows, 0, Saved::kInPlace, 20},
    {"SharesEverythingOnWine", kReadWrite, kShareAll, kWine, 0, Saved::kInPlace, 20},
    {"ReaderSharingEverything", GENERIC_READ, kShareAll, kWindows, 0, Saved::kInPlace, 20},
    // Writing is not shared: waited for within the budget, then refused as ever.
    {"SharesReadingOnly", GENERIC_READ, FILE_SHARE_READ, kWindows, 1, Saved::kSwapped, 20},
    {"SharesNothing", GENERIC_READ, 0, kWindows, 1, Saved::kSwapped, 20},
    {"SharesNothingOnWine", GENERIC_READ, 0, kWine, 1, Saved::kSwapped, 20},
};

class Holder : public SettingsFolder, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(Holder, IsToldApartFromAFolderThatTakesNoNewFiles) {
    const HolderCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    fake::kernel().links_followed = c.links_followed;
    std::u16string wide;
    ASSERT_TRUE(fake::Utf8ToUtf16(path, &wide));
    HANDLE held = CreateFileW(wide.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Save(path), c.result);
    CloseHandle(held);
    const string saved =
        c.saved == Saved::kSwapped ? kHighFile : RewrittenInPlace(kHighFile, kOldFile.size());
    EXPECT_EQ(ReadFileBytes(path), c.result == 0 ? saved : kOldFile);
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
    EXPECT_EQ(fake::kernel().sleeps.size(), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(SaveIni, Holder, ::testing::ValuesIn(kHolders),
                         [](const auto& param_info) { return string(param_info.param.name); });

// A reader of the file is shut out by no step of a swap: every open of "kaz7.ini" itself
// shares reading and writing.
class SaveShares : public SettingsFolder {};

TEST_F(SaveShares, NoStepOfASwapShutsAReaderOut) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    ASSERT_EQ(Save(path), 0);
    ASSERT_EQ(ReadFileBytes(path), kHighFile);
    int opens = 0;
    for (const fake::CreateFileCall& call : fake::kernel().create_file_calls) {
        if (call.name != path) continue;
        ++opens;
        EXPECT_EQ(call.share & kShareReadWrite, kShareReadWrite) << "access " << call.access;
    }
    EXPECT_GE(opens, 2) << "its name, and whether it may be written";
}

}  // namespace
