#include "launcher/module_folder.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_code_page.h"
#include "fake_process.h"

namespace {

std::string Utf8(const std::u16string& text) {
    std::string bytes;
    EXPECT_TRUE(fake::Utf16ToUtf8(text, &bytes));
    return bytes;
}

TEST(FolderLength, KeepsEverythingUpToTheLastSeparator) {
    struct Case {
        const char16_t* path;
        const char16_t* folder;
    };
    const Case cases[] = {
        {u"C:\\Games\\KAZ7\\config.exe", u"C:\\Games\\KAZ7\\"},
        {u"C:\\config.exe", u"C:\\"},
        {u"\\\\server\\share\\KAZ7\\config.exe", u"\\\\server\\share\\KAZ7\\"},
        {u"C:/Games/KAZ7/config.exe", u"C:/Games/KAZ7/"},
        {u"C:\\Games/KAZ7\\config.exe", u"C:\\Games/KAZ7\\"},
        {u"config.exe", u""},
        {u"", u""},
        // Names no single ANSI code page holds. "表" is the one whose code page 932 form
        // ends in the byte of "\"; in UTF-16 it is one unit like any other.
        {u"C:\\Café ゲーム\\config.exe", u"C:\\Café ゲーム\\"},
        {u"C:\\Users\\Łukasz\\表\\config.exe", u"C:\\Users\\Łukasz\\表\\"},
        {u"C:\\Games\\表config.exe", u"C:\\Games\\"},
        // A character beyond the first 65536 takes two units.
        {u"C:\\𠮷野家\\config.exe", u"C:\\𠮷野家\\"},
    };
    for (const Case& c : cases) {
        const std::u16string path = c.path;
        SCOPED_TRACE(Utf8(path));
        EXPECT_EQ(path.substr(0, FolderLength(path.c_str())), c.folder);
    }
}

// Program paths around and far beyond the first buffer the system is asked to fill, of
// Japanese folder names: the length counts UTF-16 units, not bytes.
TEST(ModuleFolder, IsFoundWhateverTheLengthOfThePath) {
    for (size_t length : {20u, 259u, 260u, 261u, 300u, 520u, 1000u, 30000u, 32767u}) {
        SCOPED_TRACE(length);
        fake::reset_process();
        const std::u16string name = u"config.exe";
        std::u16string folder = u"C:\\";
        while (folder.size() + name.size() < length) folder += folder.size() % 60 ? u'ゲ' : u'\\';
        folder.back() = u'\\';
        fake::process().module_path = Utf8(folder + name);
        EXPECT_EQ(std::u16string(ModuleFolder().Path()), folder);
        // Only the Unicode call: the ANSI one would turn the names into "?".
        EXPECT_FALSE(fake::process().wide_module_file_name_sizes.empty());
    }
}

TEST(ModuleFolder, IsEmptyWhenTheSystemCannotTellThePath) {
    fake::reset_process();
    fake::process().fail_module_file_name = true;
    EXPECT_EQ(ModuleFolder().Path()[0], 0);

    // Longer than any path the system has: not believed, and the asking stops.
    fake::reset_process();
    fake::process().module_path = "C:\\" + std::string(40000, 'k') + "\\config.exe";
    EXPECT_EQ(ModuleFolder().Path()[0], 0);
    EXPECT_LE(fake::process().wide_module_file_name_sizes.size(), 8u);
}

}  // namespace
