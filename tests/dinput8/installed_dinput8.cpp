/*
 * Prepares a Wine prefix for the controller tests and reads back what the test DLL logged. Two
 * scoped objects change the registry override and the system folder's DLL, and their destructors
 * undo it, so they must outlive the programs under test. The log helpers build on Events, which
 * parses the whole file afresh on each call.
 */
#include "installed_dinput8.h"

#include "tests/support/windows_files.h"

namespace dinput8 {

namespace {
const wchar_t kOverrides[] = L"Software\\Wine\\DllOverrides";
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH];
    UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer) : std::wstring();
}

NativeFirst::NativeFirst() {
    RegCreateKeyExW(HKEY_CURRENT_USER, kOverrides, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof previous_;
    // The old value is read before the new one is written, since the destructor restores from it.
    had_ = key_ && RegQueryValueExW(key_, L"dinput8", nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(previous_), &size) == ERROR_SUCCESS;
    const wchar_t value[] = L"native,builtin";
    set_ = key_ && RegSetValueExW(key_, L"dinput8", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                  sizeof value) == ERROR_SUCCESS;
}

NativeFirst::~NativeFirst() {
    if (!key_) return;
    if (had_) {
        RegSetValueExW(key_, L"dinput8", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_),
                       static_cast<DWORD>((lstrlenW(previous_) + 1) * sizeof(wchar_t)));
    } else {
        RegDeleteValueW(key_, L"dinput8");
    }
    RegCloseKey(key_);
}

TestDinput8InSystemFolder::TestDinput8InSystemFolder(const std::wstring& test_dll)
    : dll_(SystemFolder() + L"\\dinput8.dll"), saved_(SystemFolder() + L"\\dinput8_saved.dll") {
    // The copy to saved_ comes first; if it fails, && leaves the system DLL untouched.
    ok_ = CopyFileW(dll_.c_str(), saved_.c_str(), FALSE) &&
          CopyFileW(test_dll.c_str(), dll_.c_str(), FALSE);
}

TestDinput8InSystemFolder::~TestDinput8InSystemFolder() {
    CopyFileW(saved_.c_str(), dll_.c_str(), FALSE);
    DeleteFileW(saved_.c_str());
}

std::vector<std::string> Events(const std::wstring& log) {
    std::string text;
    files::ReadBytes(log, &text);
    std::vector<std::string> events;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        // A line still being written is not taken.
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        size_t space = line.find(' ');
        // Drops the process id: "1234 class=4 flags=1" gives "class=4 flags=1", as only the first
        // space splits.
        events.push_back(space == std::string::npos ? line : line.substr(space + 1));
        at = end + 2;
    }
    return events;
}

std::string Joined(const std::vector<std::string>& events) {
    std::string joined;
    for (const std::string& e : events) joined += e + " ";
    return joined;
}

bool Has(const std::vector<std::string>& events, const std::string& event) {
    for (const std::string& e : events) {
        if (e == event) return true;
    }
    return false;
}

int CountStarting(const std::vector<std::string>& events, const std::string& prefix) {
    int n = 0;
    for (const std::string& e : events) {
        // An event shorter than the prefix doesn't match.
        if (e.compare(0, prefix.size(), prefix) == 0) ++n;
    }
    return n;
}

bool WaitForEvent(const std::wstring& log, const std::string& event, DWORD timeout_ms) {
    // The log is checked before the timeout, so 0 still gives one look. Only the sleeps are
    // counted: 50 ms means checks at 0, 20, 40 and 60.
    for (DWORD waited = 0;; waited += 20) {
        if (Has(Events(log), event)) return true;
        if (waited >= timeout_ms) return false;
        Sleep(20);
    }
}

}  // namespace dinput8
