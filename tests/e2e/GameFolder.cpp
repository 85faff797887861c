#include "GameFolder.h"

#include <windows.h>

#include <cstdio>

namespace e2e {

GameFolder::GameFolder(const std::string& game_subfolders) {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp) return;
    // Process ids come round again in a new Wine session, and a folder kept after a
    // failure stays: take the first free name.
    for (int n = 0; root_.empty() && n < 1000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "kaz7-e2e-%lu-%d\\", GetCurrentProcessId(), n);
        if (CreateDirectoryA((std::string(temp) + name).c_str(), nullptr)) {
            root_ = std::string(temp) + name;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return;
        }
    }
    if (root_.empty()) return;
    elsewhere_ = root_ + "elsewhere\\";
    if (!CreateDirectoryA(elsewhere_.c_str(), nullptr)) return;
    game_ = root_;
    size_t start = 0;
    while (start < game_subfolders.size()) {
        size_t end = game_subfolders.find('/', start);
        if (end == std::string::npos) end = game_subfolders.size();
        game_ += game_subfolders.substr(start, end - start) + "\\";
        if (!CreateDirectoryA(game_.c_str(), nullptr)) return;
        start = end + 1;
    }
    ok_ = true;
}

GameFolder::~GameFolder() {
    if (keep_) {
        std::printf("kept %s\n", root_.c_str());
    } else if (!root_.empty()) {
        RemoveTree(root_);
    }
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

bool ReadBytes(const std::string& path, std::string* bytes) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    bytes->clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    bool ok = true;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                ok = RemoveTree(path + "\\") && ok;
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ok = DeleteFileA(path.c_str()) && ok;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryA(folder.c_str()) && ok;
}

std::string WindowsPath(const char* path) {
    std::string out = path;
    if (!out.empty() && out[0] == '/') {
        out = "Z:" + out;
        for (char& c : out) {
            if (c == '/') c = '\\';
        }
    }
    return out;
}

}  // namespace e2e
