// What the player made of "kaz7.ini" outlives a save: its hidden, system and archive
// attributes, and a link to a file elsewhere. The save's own files beside it (the new
// file, the lock) are the save's whatever a copy or a backup left on them.
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "fake_code_page.h"
#include "sample_records.h"
#include "settings_test_support.h"
#include "tests/support/sample_files.h"

namespace {

using std::string;

const string kHighFile = samples::HighFile();
const string kOldFile = samples::PlayerFile();

std::u16string Wide(const string& path) {
    std::u16string wide;
    EXPECT_TRUE(fake::Utf8ToUtf16(path, &wide));
    return wide;
}

DWORD Attributes(const string& path) {
    return GetFileAttributesW(Wide(path).c_str());
}

int Save(const string& path) {
    MoxIni ini = RecordToSave(samples::SavedSettings());
    return ini.SaveIni(path.c_str());
}

class SaveKeeps : public SettingsFolder {};

// The player's attributes stay; read-only is the one the save refuses (save_ini_test).
struct AttributeCase {
    const char* name;
    DWORD attributes;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

const AttributeCase kAttributes[] = {
    {"Hidden", FILE_ATTRIBUTE_HIDDEN},
    {"System", FILE_ATTRIBUTE_SYSTEM},
    {"HiddenAndSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
};

class KeptAttributes : public SaveKeeps, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(KeptAttributes, OutliveTwoSaves) {
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), GetParam().attributes));
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(Save(path), 0) << "save " << save;
        EXPECT_EQ(ReadFileBytes(path), kHighFile);
        EXPECT_EQ(Attributes(path), GetParam().attributes) << "save " << save;
    }
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
}

INSTANTIATE_TEST_SUITE_P(SaveIni, KeptAttributes, ::testing::ValuesIn(kAttributes),
                         [](const auto& param_info) { return string(param_info.param.name); });

// A link to a file elsewhere: the file it points to gets the new settings, the link stays,
// and the save's files come and go beside the target.
TEST_F(SaveKeeps, ALinkStaysALinkAndItsTargetIsSaved) {
    ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0755), 0);
    const string target = Path("elsewhere/settings.ini");
    WriteFileBytes(target, kOldFile);
    ASSERT_EQ(symlink(target.c_str(), Path("kaz7.ini").c_str()), 0);
    ASSERT_EQ(Save(Path("kaz7.ini")), 0);
    struct stat st;
    ASSERT_EQ(lstat(Path("kaz7.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(target), kHighFile);
    EXPECT_EQ(FolderListing(Path("elsewhere")), "settings.ini\n");
    EXPECT_EQ(FolderListing(dir_), "elsewhere\nkaz7.ini\n");
    // The new file was written beside the target, not beside the link.
    ASSERT_EQ(fake::kernel().rename_calls.size(), 1u);
    EXPECT_EQ(fake::kernel().rename_calls[0].from, target + ".new");
    EXPECT_EQ(fake::kernel().rename_calls[0].to, target);
}

// Where the system can't name the file, the name may be a link that a rename would
// replace: the file is written through it, in place, a plain file and a link alike.
TEST_F(SaveKeeps, AFileTheSystemCantNameIsWrittenThroughItsName) {
    ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0755), 0);
    const string target = Path("elsewhere/settings.ini");
    for (bool link : {false, true}) {
        fake::reset_kernel();
        const string file = link ? target : Path("kaz7.ini");
        unlink(Path("kaz7.ini").c_str());
        WriteFileBytes(file, kOldFile);
        if (link) {
            ASSERT_EQ(symlink(target.c_str(), Path("kaz7.ini").c_str()), 0);
        }
        fake::kernel().fail_final_path = true;
        ASSERT_EQ(Save(Path("kaz7.ini")), 0) << "link " << link;
        EXPECT_EQ(ReadFileBytes(file), RewrittenInPlace(kHighFile, kOldFile.size()));
        struct stat st;
        ASSERT_EQ(lstat(Path("kaz7.ini").c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), link);
        EXPECT_TRUE(fake::kernel().rename_calls.empty());
        EXPECT_EQ(FolderListing(dir_), "elsewhere\nkaz7.ini\n");
        EXPECT_EQ(FolderListing(Path("elsewhere")), link ? "settings.ini\n" : "");
    }
}

// A link whose target can't be reached (a drive unplugged, a share asleep) is the
// player's: the save refuses and leaves it, as the load reads it as unreadable.
TEST_F(SaveKeeps, ALinkToNothingIsNeverReplaced) {
    ASSERT_EQ(symlink(Path("gone/settings.ini").c_str(), Path("kaz7.ini").c_str()), 0);
    EXPECT_EQ(Save(Path("kaz7.ini")), 1);
    struct stat st;
    ASSERT_EQ(lstat(Path("kaz7.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
}

// A new file or a lock left read-only, hidden or system: two saves in a row go through,
// and "kaz7.ini" comes out with its own attributes, none of theirs.
struct LeftOverCase {
    const char* name;
    const char* file;
    DWORD attributes;
};

void PrintTo(const LeftOverCase& c, std::ostream* os) {
    *os << c.name;
}

const LeftOverCase kLeftOvers[] = {
    {"ReadOnlyNewFile", "kaz7.ini.new", FILE_ATTRIBUTE_READONLY},
    {"HiddenNewFile", "kaz7.ini.new", FILE_ATTRIBUTE_HIDDEN},
    {"SystemNewFile", "kaz7.ini.new", FILE_ATTRIBUTE_SYSTEM},
    {"ReadOnlyHiddenNewFile", "kaz7.ini.new", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
    {"ReadOnlyLock", "kaz7.ini.lck", FILE_ATTRIBUTE_READONLY},
    {"HiddenLock", "kaz7.ini.lck", FILE_ATTRIBUTE_HIDDEN},
    {"SystemLock", "kaz7.ini.lck", FILE_ATTRIBUTE_SYSTEM},
};

class LeftOver : public SaveKeeps, public ::testing::WithParamInterface<LeftOverCase> {};

TEST_P(LeftOver, NeverBlocksASaveNorPassesItsAttributesOn) {
    const LeftOverCase& c = GetParam();
    const string path = Path("kaz7.ini");
    WriteFileBytes(path, kOldFile);
    WriteFileBytes(Path(c.file), "left behind");
    ASSERT_TRUE(SetFileAttributesW(Wide(Path(c.file)).c_str(), c.attributes));
    ASSERT_EQ(Attributes(Path(c.file)), c.attributes);
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(Save(path), 0) << "save " << save;
        EXPECT_EQ(ReadFileBytes(path), kHighFile);
        EXPECT_EQ(Attributes(path), FILE_ATTRIBUTE_NORMAL) << "save " << save;
        EXPECT_EQ(FolderListing(dir_), "kaz7.ini\n");
    }
    EXPECT_TRUE(fake::kernel().sleeps.empty()) << "nothing to wait for";
}

INSTANTIATE_TEST_SUITE_P(SaveIni, LeftOver, ::testing::ValuesIn(kLeftOvers),
                         [](const auto& param_info) { return string(param_info.param.name); });

}  // namespace
