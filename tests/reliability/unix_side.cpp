#include "unix_side.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_folder.h"
#include "tests/support/windows_files.h"

namespace reliability {

namespace {
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
}  // namespace

unsigned long UnixProcessOf(const std::wstring& windows_path) {
    const std::string wanted = Lower(files::ToUtf8(windows_path));
    for (const std::wstring& name : files::Names(L"Z:\\proc\\")) {
        const std::string number = files::ToUtf8(name);
        char* end = nullptr;
        const unsigned long candidate = std::strtoul(number.c_str(), &end, 10);
        if (candidate == 0 || *end != '\0') continue;
        std::string command_line;
        // Wine shows a Windows program's own command line there, arguments split by zeros.
        if (!files::ReadBytes(L"Z:\\proc\\" + name + L"\\cmdline", &command_line)) continue;
        for (char& c : command_line) {
            if (c == '\0') c = ' ';
        }
        if (Lower(command_line).find(wanted) != std::string::npos) return candidate;
    }
    return 0;
}

bool IgnoresFileSizeSignal(unsigned long unix_pid) {
    std::string status;
    if (!files::ReadBytes(L"Z:\\proc\\" + std::to_wstring(unix_pid) + L"\\status", &status)) {
        return false;
    }
    const size_t at = status.find("SigIgn:");
    if (at == std::string::npos) return false;
    const unsigned long long ignored = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    const int kSigXfsz = 25;
    return (ignored >> (kSigXfsz - 1)) & 1;
}

long long FileSizeLimit(unsigned long unix_pid) {
    std::string limits;
    if (!files::ReadBytes(L"Z:\\proc\\" + std::to_wstring(unix_pid) + L"\\limits", &limits)) {
        return -1;
    }
    const char kName[] = "Max file size";
    const size_t at = limits.find(kName);
    if (at == std::string::npos) return -1;
    const char* value = limits.c_str() + at + sizeof kName - 1;
    while (*value == ' ') ++value;
    if (*value < '0' || *value > '9') return -1;  // "unlimited"
    return std::strtoll(value, nullptr, 10);
}

bool RunUnix(const std::string& command_line) {
    std::string line = command_line;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

std::string UnixPath(const std::wstring& windows_path) {
    typedef char*(CDECL * ToUnix)(const wchar_t*);
    ToUnix to_unix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) return std::string();
    char* unix_name = to_unix(windows_path.c_str());
    if (!unix_name) return std::string();
    std::string path = unix_name;
    HeapFree(GetProcessHeap(), 0, unix_name);
    return path;
}

}  // namespace reliability
