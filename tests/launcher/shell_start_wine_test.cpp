// The shell's start of the game, as the launcher makes it for a game that needs elevation,
// against the real shell32 under Wine (which starts such a game without a prompt): the
// game runs from its folder, a Japanese name with spaces, unquoted; a missing game comes
// back as the system's error without a message box of the shell's; shell32.dll stays
// loaded; the window put in front for the prompt is gone after each start.
// Usage: shell_start_wine_test STUB_GAME
#include <windows.h>

#include <string>

#include "launcher/shell_start.h"
#include "tests/support/check.h"
#include "tests/support/windows_files.h"

namespace {

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buffer);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer) : std::wstring();
}

std::wstring WithoutClosingSeparator(std::wstring path) {
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// The stub game's record: its current directory on the first line, in UTF-8.
std::string FirstRecordLine(const std::wstring& folder) {
    std::string record;
    for (int i = 0; i < 500; ++i) {
        if (files::ReadBytes(folder + L"started.txt", &record) && !record.empty() &&
            record.back() == '\n') {
            return record.substr(0, record.find('\n'));
        }
        Sleep(20);
    }
    return std::string();
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The windows this thread still has: the launcher's owner of the prompt must not outlive
// the start.
int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

int main() {
    const std::wstring stub = files::PathArgument(1);
    const std::wstring root =
        TempFolder() + L"kaz7-shell-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    // "ゲーム フォルダ": a name the ANSI code page may lack, with a space in it.
    const std::wstring folder = root + L"\u30b2\u30fc\u30e0 \u30d5\u30a9\u30eb\u30c0\\";
    CHECK(!stub.empty(), "the stub game named");
    CHECK(CreateDirectoryW(root.c_str(), nullptr) && CreateDirectoryW(folder.c_str(), nullptr),
          "game folder made");
    const std::wstring game = folder + L"kaz7.exe";
    CHECK(CopyFileW(stub.c_str(), game.c_str(), FALSE), "the stub game copied");
    // Started from elsewhere, as the launcher is from a shortcut.
    CHECK(SetCurrentDirectoryW(root.c_str()), "current directory elsewhere");

    CHECK_NUM(StartThroughShell(game.c_str(), folder.c_str()), 0);
    CHECK_TEXT(FirstRecordLine(folder), files::ToUtf8(WithoutClosingSeparator(folder)));

    const std::wstring missing = folder + L"none.exe";
    const DWORD error = StartThroughShell(missing.c_str(), folder.c_str());
    CHECK(error == ERROR_FILE_NOT_FOUND, "a missing game: error 2, came %lu", error);

    CHECK(GetModuleHandleW(L"shell32.dll") != nullptr, "shell32.dll kept");
    CHECK_NUM(ThreadWindows(), 0);
    files::RemoveTree(root);
    return check::Finish();
}
