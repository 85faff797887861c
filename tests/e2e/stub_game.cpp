// Stands in for the game: notes where and how it was started in "started.txt" beside
// itself (current directory on the first line, command line on the second, in UTF-8, as
// the system gives them in UTF-16), then ends.
#include <windows.h>

#include <string>

namespace {
std::string Utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], n, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n) - 1);
    return bytes;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::wstring record(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &record[0], static_cast<DWORD>(record.size()));
    if (length == 0 || length >= record.size()) return 1;
    record.resize(length);
    size_t name = record.rfind(L'\\');
    if (name == std::wstring::npos) return 1;
    record.replace(name + 1, std::wstring::npos, L"started.txt");

    std::wstring directory(32768, L'\0');
    length = GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), &directory[0]);
    directory.resize(length < directory.size() ? length : 0);
    // Appended in one write, so that a second start shows as a second pair of lines and
    // a reader never sees half a record.
    HANDLE out = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 1;
    const std::string lines = Utf8(directory.c_str()) + "\n" + Utf8(GetCommandLineW()) + "\n";
    DWORD written = 0;
    const BOOL ok =
        WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    return CloseHandle(out) && ok && written == lines.size() ? 0 : 1;
}
