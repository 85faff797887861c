#include "settings_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "fake_process.h"

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string FolderListing(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "\n";
    return out;
}

std::string RewrittenInPlace(const std::string& text, size_t old_length) {
    if (old_length <= text.size()) return text;
    std::string blank(old_length - text.size(), ' ');
    if (blank.size() >= 2) blank.replace(blank.size() - 2, 2, "\r\n");
    return text + blank;
}

void SettingsFolder::SetUp() {
    fake::reset_kernel();
    fake::reset_process();
    char templ[] = "/tmp/kaz7-settings.XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
}

void SettingsFolder::TearDown() {
    EXPECT_EQ(fake::kernel().open_handles, 0) << "a file handle was left open";
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
    fake::reset_kernel();
    fake::reset_process();
}

int SettingsFolder::Load(const std::string& bytes, MoxIni& ini, const char* expected) {
    memset(&ini, 0xA5, sizeof ini);
    ini.data = nullptr;
    WriteFileBytes(Path("kaz7.ini"), bytes);
    return ini.LoadIni(Path("kaz7.ini").c_str(), expected);
}
