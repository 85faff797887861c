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
#include "tests/dinput8/installed_dinput8.h"
#include "tests/e2e/launcher_session.h"
#include "tests/support/check.h"
#include "tests/support/windows_files.h"

namespace {

using dinput8::SystemFolder;

// The events of the test DirectInput's log, each followed by a space.
std::string Events(const std::wstring& log) {
    return dinput8::Joined(dinput8::Events(log));
}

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
    SetEnvironmentVariableW(L"KAZ7_PADS", L"0");
    e2e::LauncherSession session;
    CHECK(session.Start(folder + L"\\config.exe", folder), "started");
    CHECK(session.WaitForDialog(120000), "dialog shown");
    dinput8::WaitForEvent(log, "enumerated", 120000);
    CHECK(session.DialogOpen(), "dialog open after the controllers were opened");
    const std::string open = Events(log);
    CHECK(open == "loaded created enumerating class=4 flags=1 enumerated ",
          "while open the log reads \"%s\"", open.c_str());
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
        dinput8::NativeFirst native_first;
        CHECK(native_first.Set(), "dinput8 set to native first");
        {
            const check::Context context("planted DLL");
            PlantedDllIsNeverLoaded(folder);
        }
        std::printf("planted DLL: done\n");

        dinput8::TestDinput8InSystemFolder installed(files::PathArgument(4));
        CHECK(installed.Ok(), "test DirectInput installed in the system folder");
        int n = 0;
        for (const RouteCase& c : kRoutes) {
            ControllersHeldWhileOpen(folder, c, n++);
            std::printf("done\n");
        }
    }
    return check::Finish();
}
