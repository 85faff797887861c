// Where config.exe takes DirectInput 8 from, and when it holds it, watched from outside
// under Wine. Usage: dinput8_source_test CONFIG_EXE PLANTED_DLL PLAIN_LOADER TEST_DLL
//
// 1. A dinput8.dll planted beside config.exe, with Wine told to prefer a DLL file to its
//    own (as Windows always does): the planted DLL is never loaded, and the launcher
//    still has the system folder's dinput8.dll loaded while its dialog is open. A program
//    that loads dinput8.dll by its bare name from the same folder does load the planted
//    one, which shows the setting took effect.
// 2. The test DirectInput installed as the system folder's dinput8.dll: its log shows the
//    controllers opened while the dialog is open, and DirectInput released and unloaded
//    on every way out, before the process ends.
#include <windows.h>

#include <cstdio>
#include <string>
#include <tlhelp32.h>

#include "resources/resource_ids.h"
#include "tests/e2e/launcher_session.h"
#include "tests/support/check.h"
#include "tests/support/windows_files.h"

namespace {

const wchar_t kOverrides[] = L"Software\\Wine\\DllOverrides";

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH];
    UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer) : std::wstring();
}

// The events of the test DirectInput's log, without the process ids, one per line.
std::string Events(const std::wstring& log) {
    std::string text, events;
    files::ReadBytes(log, &text);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        size_t space = line.find(' ');
        events += (space == std::string::npos ? line : line.substr(space + 1)) + " ";
        at = end + 2;
    }
    return events;
}

// Wine reads the DLL load order from here for every process it starts.
class NativeFirst {
  public:
    NativeFirst() {
        RegCreateKeyExW(HKEY_CURRENT_USER, kOverrides, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr);
        DWORD size = sizeof previous_;
        had_ = key_ && RegQueryValueExW(key_, L"dinput8", nullptr, nullptr,
                                        reinterpret_cast<BYTE*>(previous_), &size) == ERROR_SUCCESS;
        const wchar_t value[] = L"native,builtin";
        set_ = key_ &&
               RegSetValueExW(key_, L"dinput8", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                              sizeof value) == ERROR_SUCCESS;
    }
    ~NativeFirst() {
        if (!key_) return;
        if (had_) {
            RegSetValueExW(key_, L"dinput8", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_),
                           static_cast<DWORD>((lstrlenW(previous_) + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(key_, L"dinput8");
        }
        RegCloseKey(key_);
    }
    bool Set() const { return set_; }

  private:
    HKEY key_ = nullptr;
    bool had_ = false;
    bool set_ = false;
    wchar_t previous_[64] = {};
};

DWORD RunAndWait(const std::wstring& program, const std::wstring& folder) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return 0xFFFFFFFF;
    }
    DWORD code = 0xFFFFFFFE;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The full path of the process's dinput8.dll, or empty while it has none.
std::wstring LoadedDinput8(DWORD process_id) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
    if (snapshot == INVALID_HANDLE_VALUE) return L"";
    MODULEENTRY32W module = {};
    module.dwSize = sizeof module;
    std::wstring found;
    for (BOOL more = Module32FirstW(snapshot, &module); more;
         more = Module32NextW(snapshot, &module)) {
        if (lstrcmpiW(module.szModule, L"dinput8.dll") == 0) found = module.szExePath;
    }
    CloseHandle(snapshot);
    return found;
}

void PlantedDllIsNeverLoaded(const std::wstring& folder) {
    const std::wstring planted = folder + L"\\dinput8.dll";
    const std::wstring mark = planted + L".loaded";
    const std::wstring config = folder + L"\\config.exe";
    CHECK(CopyFileW(files::PathArgument(1).c_str(), config.c_str(), FALSE), "config.exe copied");
    CHECK(CopyFileW(files::PathArgument(2).c_str(), planted.c_str(), FALSE), "planted DLL copied");
    const std::wstring loader = folder + L"\\plain_loader.exe";
    CHECK(CopyFileW(files::PathArgument(3).c_str(), loader.c_str(), FALSE), "plain loader copied");

    CHECK(RunAndWait(loader, folder) == 0 && files::FileExists(mark),
          "a bare-name load from the folder takes the planted DLL (else this test shows nothing)");
    DeleteFileW(mark.c_str());

    e2e::LauncherSession session;
    CHECK(session.Start(config, folder), "config.exe started");
    CHECK(session.WaitForDialog(120000), "dialog shown");
    std::wstring loaded;
    for (int waited = 0; waited < 120000 && loaded.empty(); waited += 100) {
        loaded = LoadedDinput8(session.ProcessId());
        if (loaded.empty()) Sleep(100);
    }
    const std::wstring system = SystemFolder() + L"\\dinput8.dll";
    CHECK(lstrcmpiW(loaded.c_str(), system.c_str()) == 0,
          "config.exe has the system's dinput8.dll loaded, not \"%s\"",
          files::ToUtf8(loaded).c_str());
    CHECK(session.DialogOpen(), "dialog still open");
    session.PressEscape();
    DWORD code = 1;
    CHECK(session.WaitForExit(120000, &code) && code == 0, "config.exe ended with 0");
    CHECK(!files::FileExists(mark), "the planted dinput8.dll was never loaded");
}

enum class Route { Escape, Exit, WarningThenExit };

struct RouteCase {
    const char* name;
    Route route;
};

const RouteCase kRoutes[] = {
    {"Esc", Route::Escape},
    {"Exit", Route::Exit},
    {"same-controller warning, then Exit", Route::WarningThenExit},
};

// One run of config.exe with the test DirectInput as the system's: the controllers are
// open while the dialog is, and given back, DirectInput unloaded, before the process ends.
void ControllersHeldWhileOpen(const std::wstring& folder, const RouteCase& c, int n) {
    const check::Context context(c.name);
    const std::wstring log = folder + L"\\dinput8-" + std::to_wstring(n) + L".log";
    SetEnvironmentVariableW(L"KAZ7_DINPUT8_LOG", log.c_str());
    SetEnvironmentVariableW(L"KAZ7_ENUM_DELAY_MS", L"200");
    e2e::LauncherSession session;
    CHECK(session.Start(folder + L"\\config.exe", folder), "started");
    CHECK(session.WaitForDialog(120000), "dialog shown");
    for (int waited = 0; waited < 120000; waited += 100) {
        if (Events(log).find("enumerated") != std::string::npos) break;
        Sleep(100);
    }
    CHECK(session.DialogOpen(), "dialog open after the controllers were opened");
    const std::string open = Events(log);
    CHECK(open == "loaded created enumerating enumerated ", "while open the log reads \"%s\"",
          open.c_str());
    switch (c.route) {
        case Route::Escape:
            session.PressEscape();
            break;
        case Route::Exit:
            session.PressLater(IDC_EXIT);
            break;
        case Route::WarningThenExit:
            session.Select(IDC_PLAYER2_PAD, session.Selection(IDC_PLAYER1_PAD));
            session.PressLater(IDOK);
            CHECK(session.AnswerMessageBox(120000).found, "warning shown");
            CHECK(Events(log) == open, "nothing released by the warning");
            session.PressLater(IDC_EXIT);
            break;
    }
    DWORD code = 1;
    CHECK(session.WaitForExit(120000, &code) && code == 0, "ended with 0");
    const std::string closed = Events(log);
    CHECK(closed == open + "released unloaded ", "after the close the log reads \"%s\"",
          closed.c_str());
}

// The test DirectInput takes the place of the system's dinput8.dll, which it forwards to
// under another name; both are put back as they were at the end.
class TestDinput8InSystemFolder {
  public:
    explicit TestDinput8InSystemFolder(const std::wstring& test_dll)
        : dll_(SystemFolder() + L"\\dinput8.dll"),
          real_(SystemFolder() + L"\\dinput8_real.dll"),
          saved_(SystemFolder() + L"\\dinput8_saved.dll") {
        ok_ = CopyFileW(dll_.c_str(), saved_.c_str(), FALSE) &&
              CopyFileW(dll_.c_str(), real_.c_str(), FALSE) &&
              CopyFileW(test_dll.c_str(), dll_.c_str(), FALSE);
    }
    ~TestDinput8InSystemFolder() {
        CopyFileW(saved_.c_str(), dll_.c_str(), FALSE);
        DeleteFileW(saved_.c_str());
        DeleteFileW(real_.c_str());
    }
    bool Ok() const { return ok_; }

  private:
    std::wstring dll_, real_, saved_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char**) {
    if (argc != 5) {
        std::printf("usage: dinput8_source_test CONFIG_EXE PLANTED_DLL PLAIN_LOADER TEST_DLL\n");
        return 2;
    }
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"kaz7-dinput8-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    {
        NativeFirst native_first;
        CHECK(native_first.Set(), "dinput8 set to native first");
        {
            const check::Context context("planted DLL");
            PlantedDllIsNeverLoaded(folder);
        }
        std::printf("planted DLL: done\n");

        TestDinput8InSystemFolder installed(files::PathArgument(4));
        CHECK(installed.Ok(), "test DirectInput installed in the system folder");
        int n = 0;
        for (const RouteCase& c : kRoutes) {
            ControllersHeldWhileOpen(folder, c, n++);
            std::printf("done\n");
        }
    }
    return check::Finish();
}
