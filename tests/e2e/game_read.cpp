#include "game_read.h"

namespace e2e {

namespace {
const char kReadMark[] = "read\n";
const char kUnreadableMark[] = "unreadable ";

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}
}  // namespace

std::string ReadRecord(const std::string& bytes) {
    return kReadMark + bytes;
}

std::string UnreadableRecord(std::uint32_t error) {
    return kUnreadableMark + std::to_string(error) + "\n";
}

GameRead JudgeGameRead(const std::string& record, const std::vector<std::string>& saved) {
    if (StartsWith(record, kUnreadableMark)) return GameRead::kUnreadable;
    if (!StartsWith(record, kReadMark)) return GameRead::kNoRecord;
    // Whole means byte for byte one launcher's file: a reader that saw the file cut short,
    // or one launcher's lines over the other's, read settings no one chose.
    const std::string bytes = record.substr(sizeof kReadMark - 1);
    for (const std::string& file : saved) {
        if (bytes == file) return GameRead::kComplete;
    }
    return GameRead::kIncomplete;
}

}  // namespace e2e
