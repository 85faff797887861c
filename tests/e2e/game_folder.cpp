#include "game_folder.h"

#include <windows.h>

#include <cstdio>

#include "tests/support/windows_files.h"

namespace e2e {

GameFolder::GameFolder(const std::wstring& game_subfolders) {
    wchar_t temp[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH) return;
    // Process ids come round again in a new Wine session, and a folder kept after a
    // failure stays: take the first free name.
    for (int n = 0; root_.empty() && n < 1000; ++n) {
        wchar_t name[64];
        std::swprintf(name, 64, L"kaz7-e2e-%lu-%d\\", GetCurrentProcessId(), n);
        if (CreateDirectoryW((std::wstring(temp) + name).c_str(), nullptr)) {
            root_ = std::wstring(temp) + name;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return;
        }
    }
    if (root_.empty()) return;
    elsewhere_ = root_ + L"elsewhere\\";
    if (!CreateDirectoryW(elsewhere_.c_str(), nullptr)) return;
    game_ = root_;
    size_t start = 0;
    while (start < game_subfolders.size()) {
        size_t end = game_subfolders.find(L'/', start);
        if (end == std::wstring::npos) end = game_subfolders.size();
        game_ += game_subfolders.substr(start, end - start) + L"\\";
        if (!CreateDirectoryW(game_.c_str(), nullptr)) return;
        start = end + 1;
    }
    ok_ = true;
}

GameFolder::~GameFolder() {
    if (keep_) {
        std::printf("kept %s\n", files::ToUtf8(root_).c_str());
    } else if (!root_.empty()) {
        files::RemoveTree(root_);
    }
}

bool GameFolder::Deepen(size_t program_path_length, const std::wstring& program_name) {
    // "深い階層のゲーム" (a game deep down): eight characters, 24 bytes in UTF-8 and 16 in
    // code page 932.
    const std::wstring level = L"深い階層のゲーム";
    const size_t wanted = program_path_length - program_name.size();
    if (!ok_ || wanted < game_.size() + 2) return false;
    while (wanted - game_.size() > 2 * (level.size() + 1)) {
        game_ += level + L"\\";
        if (!CreateDirectoryW(game_.c_str(), nullptr)) return ok_ = false;
    }
    // The last level takes what is left: 1 to 2 * 8 + 1 characters.
    game_ += std::wstring(wanted - game_.size() - 1, L'ゲ') + L"\\";
    return ok_ = CreateDirectoryW(game_.c_str(), nullptr) != 0;
}

}  // namespace e2e
