// The judgment of what a game read of kaz7.ini as it started: only a file one launcher saved,
// byte for byte, counts; a refused open, a cut or mixed file, or no record at all is a failure
// of the run.
#include "game_read.h"

#include <gtest/gtest.h>

namespace {

using e2e::GameRead;

const std::string kFirst = "VER=KAZ7\r\nWINDOW_MODE=0\r\nVSYNC=1\r\nSOUND=1\r\n";
const std::string kSecond = "VER=KAZ7\r\nWINDOW_MODE=1\r\nVSYNC=0\r\nSOUND=1\r\n";
const std::vector<std::string> kSaved = {kFirst, kSecond};

struct Row {
    const char* name;
    std::string record;
    GameRead read;
};

TEST(GameReadTest, CountsOnlyAFileOneLauncherSavedWhole) {
    const Row rows[] = {
        {"the first launcher's file", e2e::ReadRecord(kFirst), GameRead::kComplete},
        {"the second launcher's file", e2e::ReadRecord(kSecond), GameRead::kComplete},
        {"refused while the other saves", e2e::UnreadableRecord(32), GameRead::kUnreadable},
        {"gone for an instant", e2e::UnreadableRecord(2), GameRead::kUnreadable},
        {"empty, as between truncation and write", e2e::ReadRecord(""), GameRead::kIncomplete},
        {"the first lines only", e2e::ReadRecord(kFirst.substr(0, 20)), GameRead::kIncomplete},
        {"the file and bytes after it", e2e::ReadRecord(kFirst + "SOUND=0\r\n"),
         GameRead::kIncomplete},
        {"the first's start over the second's end",
         e2e::ReadRecord(kFirst.substr(0, 24) + kSecond.substr(24)), GameRead::kIncomplete},
        {"a file no launcher saved", e2e::ReadRecord("VER=KAZ7\r\n"), GameRead::kIncomplete},
        {"rewritten in place over a longer file, padded with a blank line",
         e2e::ReadRecord(kFirst + "      \r\n"), GameRead::kComplete},
        {"padded by one byte, no room for a line end", e2e::ReadRecord(kFirst + " "),
         GameRead::kComplete},
        {"padded, but an old line left after the pad",
         e2e::ReadRecord(kFirst + "   \r\nSOUND=0\r\n"), GameRead::kIncomplete},
        {"the pad not yet ended", e2e::ReadRecord(kFirst + "    "), GameRead::kIncomplete},
        {"no record", "", GameRead::kNoRecord},
        {"a record cut before its mark ends", "rea", GameRead::kNoRecord},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(e2e::JudgeGameRead(row.record, kSaved), row.read);
    }
}

TEST(GameReadTest, NothingIsCompleteWhenNoLauncherSaved) {
    EXPECT_EQ(e2e::JudgeGameRead(e2e::ReadRecord(kFirst), {}), GameRead::kIncomplete);
}

}  // namespace
