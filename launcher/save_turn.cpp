#include "launcher/save_turn.h"

#include <cstdint>

namespace {
// "Local\kaz7-config-" and 16 hex digits.
constexpr size_t kNameSize = 18 + 16 + 1;
const char kNamePrefix[] = "Local\\kaz7-config-";

// The turn is a mutex of the player's session named after the folder, not a file in it: a
// folder that takes no new files can't hold a lock file, and two launchers there would
// otherwise meet in "kaz7.ini" itself. Its holder's end frees it. The same folder gives the
// same name whatever the case of its ASCII letters (FNV-1a over the UTF-16 units), as the
// file systems the game lives on compare names.
void TurnName(const WCHAR* folder, WCHAR (&name)[kNameSize]) {
    uint64_t hash = 14695981039346656037ull;
    for (const WCHAR* c = folder; *c != 0; ++c) {
        const WCHAR unit = (*c >= 'a' && *c <= 'z') ? static_cast<WCHAR>(*c - 'a' + 'A') : *c;
        hash = (hash ^ static_cast<uint64_t>(unit)) * 1099511628211ull;
    }
    size_t at = 0;
    for (const char* p = kNamePrefix; *p != 0; ++p) name[at++] = static_cast<WCHAR>(*p);
    const char kDigits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name[at++] = static_cast<WCHAR>(kDigits[(hash >> shift) & 0xF]);
    }
    name[at] = 0;
}
}  // namespace

SaveTurn::SaveTurn(const WCHAR* folder) {
    WCHAR name[kNameSize];
    TurnName(folder, name);
    turn_ = CreateMutexW(nullptr, FALSE, name);
    if (turn_ == nullptr) return;
    // A launcher that ended holding the turn left it abandoned: the turn is this one's now.
    const DWORD waited = WaitForSingleObject(turn_, kSaveTurnWaitMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(turn_);
        turn_ = nullptr;
    }
}

SaveTurn::~SaveTurn() {
    LetGo();
}

void SaveTurn::LetGo() {
    lock_.LetGo();
    if (turn_ == nullptr) return;
    ReleaseMutex(turn_);
    CloseHandle(turn_);
    turn_ = nullptr;
}
