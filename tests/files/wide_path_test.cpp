// A file's name in a folder as the system names the folder: one separator between them,
// whatever shape the folder's final name has.
#include "files/wide_path.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_code_page.h"

namespace {

struct JoinCase {
    const char* name;
    const char* folder;
    const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

const JoinCase kJoins[] = {
    // The system names a root with its separator; after \\?\ nothing is normalised.
    {"DriveRoot", "\\\\?\\D:\\", "\\\\?\\D:\\kaz7.ini"},
    {"ShareRoot", "\\\\?\\UNC\\server\\share\\", "\\\\?\\UNC\\server\\share\\kaz7.ini"},
    {"FolderOnADrive", "\\\\?\\C:\\Games\\KAZ7", "\\\\?\\C:\\Games\\KAZ7\\kaz7.ini"},
    {"FolderOnAShare", "\\\\?\\UNC\\server\\share\\KAZ7",
     "\\\\?\\UNC\\server\\share\\KAZ7\\kaz7.ini"},
    {"PlainFolderWithItsSeparator", "C:\\Games\\KAZ7\\", "C:\\Games\\KAZ7\\kaz7.ini"},
    {"ForwardSlash", "/tmp/", "/tmp/kaz7.ini"},
    {"NoFolder", "", "kaz7.ini"},
};

class Join : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Join, PutsOneSeparatorBetweenFolderAndName) {
    std::u16string folder_text, name;
    ASSERT_TRUE(fake::Utf8ToUtf16(GetParam().folder, &folder_text));
    ASSERT_TRUE(fake::Utf8ToUtf16("kaz7.ini", &name));
    WidePath folder, joined;
    ASSERT_TRUE(folder.Assign(folder_text.c_str(), folder_text.size()));
    ASSERT_TRUE(folder.JoinInFolder(name.c_str(), &joined));
    std::string text;
    ASSERT_TRUE(fake::Utf16ToUtf8(joined.Text(), &text));
    EXPECT_EQ(text, GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(WidePath, Join, ::testing::ValuesIn(kJoins),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
