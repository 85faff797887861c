#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/ini_keys.h"

namespace {

using std::string;

// The plain rule: the first key, in table order, whose bytes begin the line.
const IniReadKey* FirstKeyByTable(const char* line) {
    for (size_t k = 0; k < kIniReadKeyCount; ++k) {
        if (strncmp(line, kIniReadKeys[k].key, kIniReadKeys[k].key_length) == 0) {
            return &kIniReadKeys[k];
        }
    }
    return nullptr;
}

// Lines near every key: the key with values, cut short, each byte changed, bytes put in
// front or in the middle, lower case, and lines with "=" in other places.
std::vector<string> LinesNearKeys() {
    std::vector<string> lines = {"",
                                 "=",
                                 "==",
                                 "=1",
                                 ";VER=KAZ7",
                                 " VER=KAZ7",
                                 "ver=KAZ7",
                                 string(40, 'A') + "=1",
                                 "FULLSCREEN_R8G8B8",
                                 "PAD3_A=1"};
    for (size_t k = 0; k < kIniReadKeyCount; ++k) {
        const string key = kIniReadKeys[k].key;
        for (const char* value : {"", "1", "KAZ7", "=", "4294967295", " 1"}) {
            lines.push_back(key + value);
        }
        for (size_t cut = 0; cut < key.size(); ++cut) lines.push_back(key.substr(0, cut));
        for (size_t i = 0; i < key.size(); ++i) {
            for (int delta : {1, -1, 32, -32}) {
                string changed = key;
                changed[i] = static_cast<char>(changed[i] + delta);
                lines.push_back(changed + "1");
            }
            lines.push_back(key.substr(0, i) + "X" + key.substr(i) + "1");
            lines.push_back(key.substr(0, i) + "=" + key.substr(i));
        }
        lines.push_back("X" + key);
        lines.push_back(key.substr(0, key.size() - 1) + "_=1");
    }
    return lines;
}

// The reader's way: the text before the line's first "=" names the key.
const IniReadKey* KeyByIndex(const string& line) {
    const size_t equals = line.find('=');
    return equals == string::npos ? nullptr : FindIniReadKey(line.c_str(), equals);
}

TEST(FindIniReadKey, AgreesWithTryingEveryKeyInOrder) {
    for (const string& line : LinesNearKeys()) {
        EXPECT_EQ(KeyByIndex(line), FirstKeyByTable(line.c_str())) << '"' << line << '"';
    }
}

TEST(FindIniReadKey, FindsEveryKey) {
    for (size_t k = 0; k < kIniReadKeyCount; ++k) {
        const string line = string(kIniReadKeys[k].key) + "7";
        EXPECT_EQ(KeyByIndex(line), &kIniReadKeys[k]) << line;
    }
}

}  // namespace
