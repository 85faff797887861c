#include "launcher_game.h"

namespace e2e {

namespace {
bool IsGameName(const std::wstring& name) {
    static const wchar_t kGame[] = L"kaz7.exe";
    if (name.size() != sizeof kGame / sizeof kGame[0] - 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i] >= L'A' && name[i] <= L'Z' ? name[i] - L'A' + L'a' : name[i];
        if (c != kGame[i]) return false;
    }
    return true;
}

bool StartedBy(const ProcessFacts& child, const ProcessFacts& parent) {
    // Times the system would not tell prove nothing.
    if (child.created == 0 || parent.created == 0) return false;
    return child.parent_id == parent.id && child.created >= parent.created;
}
}  // namespace

std::uint32_t LauncherGame(const ProcessFacts& launcher,
                           const std::vector<ProcessFacts>& processes) {
    for (const ProcessFacts& process : processes) {
        if (IsGameName(process.name) && StartedBy(process, launcher)) return process.id;
    }
    return 0;
}

}  // namespace e2e
