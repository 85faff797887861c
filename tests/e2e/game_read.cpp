#include "game_read.h"

namespace e2e {

namespace {
const char kReadMark[] = "read\n";
const char kUnreadableMark[] = "unreadable ";

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}
}  // namespace

bool IsSavedText(const std::string& bytes, const std::string& saved) {
    if (!StartsWith(bytes, saved)) return false;
    std::string pad = bytes.substr(saved.size());
    if (pad.size() >= 2) {
        if (pad.compare(pad.size() - 2, 2, "\r\n") != 0) return false;
        pad.resize(pad.size() - 2);
    }
    return pad.find_first_not_of(' ') == std::string::npos;
}

std::string ReadRecord(const std::string& bytes) {
    return kReadMark + bytes;
}

std::string UnreadableRecord(std::uint32_t error) {
    return kUnreadableMark + std::to_string(error) + "\n";
}

GameRead JudgeGameRead(const std::string& record, const std::vector<std::string>& saved) {
    if (StartsWith(record, kUnreadableMark)) return GameRead::kUnreadable;
    if (!StartsWith(record, kReadMark)) return GameRead::kNoRecord;
    // Whole means byte for byte one launcher's file (padded where it was rewritten in place): a
    // reader that saw the file cut short, or one launcher's lines over the other's, read
    // settings no one chose.
    const std::string bytes = record.substr(sizeof kReadMark - 1);
    for (const std::string& file : saved) {
        if (IsSavedText(bytes, file)) return GameRead::kComplete;
    }
    return GameRead::kIncomplete;
}

}  // namespace e2e
