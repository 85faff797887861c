/*
 * Thin helpers over the Win32 file, command-line and code page calls. Folder paths are joined to
 * names by plain concatenation, which is why they must end with a backslash. One listing function
 * feeds both recursive walks, removal and search, and these add the backslash themselves before
 * going down a level.
 */
#include "windows_files.h"

#include <shellapi.h>

namespace files {

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // An empty string skips the write, leaving the empty file CREATE_ALWAYS made; a short write
    // counts as failure.
    const bool ok =
        bytes.empty() ||
        (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size());
    // CloseHandle comes first so that the handle is closed after a failed write too.
    return CloseHandle(file) && ok;
}

// When the open fails, `bytes` keeps its old content; when a later read fails, it holds what was
// read so far.
bool ReadBytes(const std::wstring& path, std::string* bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char buffer[4096];
    DWORD got = 0;
    bool ok = true;
    // Success with zero bytes marks the end of the file: 5000 bytes arrive as 4096, 904 and 0.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0) {
        bytes->append(buffer, got);
    }
    CloseHandle(file);
    return ok;
}

// True for a folder as well.
bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> Names(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

namespace {
// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled out
// first.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

// Goes on after a failure, since each call stands before `&& ok`, and removes as much as it can.
// Names returns a finished list, so no search is open on the folder while its entries go.
bool RemoveTree(const std::wstring& folder) {
    bool ok = true;
    for (const std::wstring& name : Names(folder)) {
        const std::wstring path = folder + name;
        if (IsFolder(path)) {
            ok = RemoveTree(path + L"\\") && ok;
        } else {
            // DeleteFileW refuses a read-only file.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ok = DeleteFileW(path.c_str()) && ok;
        }
    }
    return RemoveDirectoryW(folder.c_str()) && ok;
}

// The prefix is compared case-sensitively and with file names only; folders are entered whatever
// their name.
std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& prefix) {
    std::vector<std::wstring> files;
    for (const std::wstring& name : Names(folder)) {
        if (IsFolder(folder + name)) {
            for (const std::wstring& file : FindFiles(folder + name + L"\\", prefix)) {
                files.push_back(file);
            }
        } else if (name.compare(0, prefix.size(), prefix) == 0) {
            files.push_back(folder + name);
        }
    }
    return files;
}

// "/tmp/a" becomes "Z:\tmp\a"; an argument without a leading slash is returned unchanged.
std::wstring PathArgument(int index) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return std::wstring();
    std::wstring out = index >= 0 && index < count ? arguments[index] : L"";
    // The array and its strings are one block, so `out` has to be copied before this.
    LocalFree(arguments);
    if (!out.empty() && out[0] == L'/') {
        out = L"Z:" + out;
        for (wchar_t& c : out) {
            if (c == L'/') c = L'\\';
        }
    }
    return out;
}

// The first call measures, the second fills. With an explicit size no terminator is counted or
// added; a size of zero is an error to the call, hence the early return.
std::wstring Decode(UINT code_page, const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), size, &text[0], n);
    return text;
}

std::string Encode(UINT code_page, const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    // The last two arguments must be null for CP_UTF8.
    const int n =
        WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), size, &bytes[0], n, nullptr, nullptr);
    return bytes;
}

}  // namespace files
