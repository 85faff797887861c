#include <string>

#include <gtest/gtest.h>

#include "fake_process.h"
#include "launcher/ModuleFolder.h"

namespace {

TEST(FolderLength, KeepsEverythingUpToTheLastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Games\\KAZ7\\config.exe", "C:\\Games\\KAZ7\\"},
        {"C:\\config.exe", "C:\\"},
        {"\\\\server\\share\\KAZ7\\config.exe", "\\\\server\\share\\KAZ7\\"},
        {"C:/Games/KAZ7/config.exe", "C:/Games/KAZ7/"},
        {"C:\\Games/KAZ7\\config.exe", "C:\\Games/KAZ7\\"},
        {"config.exe", ""},
        {"", ""},
        // "表" is 0x95 0x5C: its second byte is the byte of "\" but no separator.
        {"C:\\\x95\x5c\\config.exe", "C:\\\x95\x5c\\"},
        {"C:\\Games\\\x95\x5c"
         "config.exe",
         "C:\\Games\\"},
        {"C:\\\x83Q\x81[\x83\x80\\\x95\x5c\x8e\xa6\\config.exe",
         "C:\\\x83Q\x81[\x83\x80\\\x95\x5c\x8e\xa6\\"},
        // A lead byte with nothing after it ends the path; the end is not read past.
        {"C:\\Games\\\x95", "C:\\Games\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A copy of exactly the path's bytes, so ASan sees any read past its end.
        std::string path = c.path;
        EXPECT_EQ(path.substr(0, FolderLength(path.c_str())), c.folder);
    }
}

// Program paths around and far beyond the first buffer the system is asked to fill.
TEST(ModuleFolder, IsFoundWhateverTheLengthOfThePath) {
    for (size_t length : {20u, 255u, 256u, 259u, 260u, 261u, 300u, 520u, 1000u, 30000u}) {
        SCOPED_TRACE(length);
        fake::reset_process();
        const std::string name = "config.exe";
        std::string folder = "C:\\";
        while (folder.size() + name.size() < length) folder += folder.size() % 60 ? 'k' : '\\';
        folder.back() = '\\';
        fake::process().module_path = folder + name;
        ASSERT_EQ(fake::process().module_path.size(), length);
        EXPECT_EQ(std::string(ModuleFolder().Path()), folder);
    }
}

TEST(ModuleFolder, IsEmptyWhenTheSystemCannotTellThePath) {
    fake::reset_process();
    fake::process().fail_module_file_name = true;
    EXPECT_STREQ(ModuleFolder().Path(), "");
}

}  // namespace
