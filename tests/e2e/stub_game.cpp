// Stands in for the game: notes where and how it was started in "started.txt" beside
// itself (current directory on the first line, command line on the second, in UTF-8, as
// the system gives them in UTF-16), then ends. Asked through its environment, it first
// reads "kaz7.ini" as a game does and records what it read (game_read.h). Like a game, it
// reads its settings before it opens its window, and only then waits for input: a launcher
// that waits for the game to be ready for input (WaitForInputIdle) sees it ready once the
// file is read.
#include <windows.h>

#include <string>

#include "game_read.h"

namespace {
// How long the game waits for input before it ends: long enough for a launcher waiting for
// it to be ready to see it so, short enough to keep the test runs quick.
constexpr DWORD kInputWaitMs = 100;

std::string Utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], n, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n) - 1);
    return bytes;
}

bool WriteAll(HANDLE out, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool Asked(const wchar_t* variable) {
    return GetEnvironmentVariableW(variable, nullptr, 0) != 0;
}

// The game's own reader: no sharing and one try, the size taken once and the whole file
// read in one call. A short read is what the game would parse, so it is what is recorded.
std::string ReadSettingsAsTheGame() {
    HANDLE in = CreateFileW(L"kaz7.ini", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return e2e::UnreadableRecord(GetLastError());
    const DWORD size = GetFileSize(in, nullptr);
    std::string bytes(size == INVALID_FILE_SIZE ? 0 : size, '\0');
    DWORD got = 0;
    const BOOL ok = bytes.empty() || ReadFile(in, &bytes[0], size, &got, nullptr);
    const DWORD error = ok ? 0 : GetLastError();
    CloseHandle(in);
    bytes.resize(got);
    return ok ? e2e::ReadRecord(bytes) : e2e::UnreadableRecord(error);
}

// One open and one read of the settings file from the current directory, as the C
// runtime's fopen(..., "r") makes them (or, when asked, as the game's own reader does): no
// second try.
std::string ReadSettingsOnce() {
    if (Asked(e2e::kStrictReadVariable)) return ReadSettingsAsTheGame();
    HANDLE in = CreateFileW(L"kaz7.ini", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return e2e::UnreadableRecord(GetLastError());
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    BOOL ok = TRUE;
    while ((ok = ReadFile(in, buffer, sizeof buffer, &got, nullptr)) && got > 0) {
        bytes.append(buffer, got);
    }
    const DWORD error = ok ? 0 : GetLastError();
    CloseHandle(in);
    return ok ? e2e::ReadRecord(bytes) : e2e::UnreadableRecord(error);
}

// Writes what the game read to "<folder><process id>.txt" when the environment names a folder.
void RecordRead() {
    std::wstring folder(32768, L'\0');
    const DWORD length = GetEnvironmentVariableW(e2e::kGameReadsVariable, &folder[0],
                                                 static_cast<DWORD>(folder.size()));
    if (length == 0 || length >= folder.size()) return;
    folder.resize(length);
    const std::string record = ReadSettingsOnce();
    const std::wstring path = folder + std::to_wstring(GetCurrentProcessId()) + L".txt";
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    WriteAll(out, record);
    CloseHandle(out);
}
// The game's window, after its settings are read: the process gets its message queue and
// waits for input there for a moment, which is what WaitForInputIdle waits for. Hidden,
// so that no test's window search meets it.
void WaitForInputAMoment(HINSTANCE instance) {
    HWND window = CreateWindowExW(0, L"STATIC", L"kaz7 stub game", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    const DWORD started = GetTickCount();
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        const DWORD waited = GetTickCount() - started;
        if (waited >= kInputWaitMs) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kInputWaitMs - waited, QS_ALLINPUT);
    }
    if (window != nullptr) DestroyWindow(window);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RecordRead();
    WaitForInputAMoment(instance);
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
    const bool ok = WriteAll(out, lines);
    return CloseHandle(out) && ok ? 0 : 1;
}
