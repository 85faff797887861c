#include "game_folder.h"

#include <windows.h>

#include <cstdio>

namespace e2e {

namespace {
std::wstring Widen(UINT code_page, const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    int n =
        MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
}

std::string Narrow(UINT code_page, const std::wstring& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n,
                        nullptr, nullptr);
    return bytes;
}
}  // namespace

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

GameFolder::GameFolder(const std::string& game_subfolders)
    : GameFolder(Widen(932, game_subfolders)) {}

GameFolder::~GameFolder() {
    if (keep_) {
        std::printf("kept %s\n", ToUtf8(root_).c_str());
    } else if (!root_.empty()) {
        RemoveTree(root_);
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

std::string GameFolder::Game() const {
    return Narrow(CP_ACP, game_);
}

std::string GameFolder::Elsewhere() const {
    return Narrow(CP_ACP, elsewhere_);
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

namespace {
bool ReadStream(FILE* in, std::string* bytes) {
    if (!in) return false;
    bytes->clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}
}  // namespace

bool ReadBytes(const std::string& path, std::string* bytes) {
    return ReadStream(std::fopen(path.c_str(), "rb"), bytes);
}

bool ReadBytes(const std::wstring& path, std::string* bytes) {
    return ReadStream(_wfopen(path.c_str(), L"rb"), bytes);
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    bool ok = true;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                ok = RemoveTree(path + L"\\") && ok;
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ok = DeleteFileW(path.c_str()) && ok;
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(folder.c_str()) && ok;
}

std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& prefix) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::wstring& file : FindFiles(folder + name + L"\\", prefix)) {
                files.push_back(file);
            }
        } else if (name.compare(0, prefix.size(), prefix) == 0) {
            files.push_back(folder + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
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

std::wstring FromUtf8(const std::string& bytes) {
    return Widen(CP_UTF8, bytes);
}

std::string ToUtf8(const std::wstring& text) {
    return Narrow(CP_UTF8, text);
}

}  // namespace e2e
