#include "launcher_session.h"

#include <cstdint>
#include <tlhelp32.h>
#include <vector>

#include "launcher_game.h"
#include "resources/resource_ids.h"

namespace e2e {

namespace {
constexpr DWORD kPollMs = 20;

struct WindowSearch {
    DWORD process_id;
    bool want_message_box;
    HWND found;
};

bool IsDialogClass(HWND window) {
    char name[16];
    return GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, "#32770") == 0;
}

// The configuration dialog has the player-1 device box; a message box has its text
// in the static control 0xFFFF.
BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM context) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner_process = 0;
    GetWindowThreadProcessId(window, &owner_process);
    if (owner_process != search->process_id || !IsWindowVisible(window) || !IsDialogClass(window)) {
        return TRUE;
    }
    bool is_message_box = GetDlgItem(window, 0xFFFF) != nullptr;
    bool is_config = GetDlgItem(window, IDC_PLAYER1_PAD) != nullptr;
    if ((search->want_message_box && is_message_box) || (!search->want_message_box && is_config)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopWindow(DWORD process_id, bool message_box) {
    WindowSearch search = {process_id, message_box, nullptr};
    EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowText(HWND window) {
    if (!window) return std::wstring();
    // Sent, not GetWindowText: the text of another process's control is asked for.
    LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 2);
    LRESULT got =
        SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data(), static_cast<size_t>(got));
}
}  // namespace

LauncherSession::~LauncherSession() {
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

bool LauncherSession::Start(const std::wstring& program, const std::wstring& current_directory) {
    std::wstring command_line = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // The current directory also leads the search path, so that a program looked up by
    // name alone would be found there.
    std::vector<wchar_t> path(32768);
    DWORD length = GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
    const bool had_path = length > 0 && length < path.size();
    std::wstring search = current_directory;
    if (had_path) search += L";" + std::wstring(path.data());
    SetEnvironmentVariableW(L"PATH", search.c_str());
    BOOL started = CreateProcessW(program.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0,
                                  nullptr, current_directory.c_str(), &startup, &process_);
    SetEnvironmentVariableW(L"PATH", had_path ? path.data() : nullptr);
    return started != 0;
}

bool LauncherSession::WaitForDialog(DWORD timeout_ms) {
    for (DWORD waited = 0; waited < timeout_ms; waited += kPollMs) {
        dialog_ = FindTopWindow(process_.dwProcessId, false);
        if (dialog_) return true;
        if (WaitForSingleObject(process_.hProcess, kPollMs) != WAIT_TIMEOUT) return false;
    }
    return false;
}

std::wstring LauncherSession::Title() const {
    return WindowText(dialog_);
}

bool LauncherSession::Checked(int id) const {
    return SendDlgItemMessageW(dialog_, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void LauncherSession::SetChecked(int id, bool checked) const {
    SendDlgItemMessageW(dialog_, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int LauncherSession::Selection(int id) const {
    return static_cast<int>(SendDlgItemMessageW(dialog_, id, CB_GETCURSEL, 0, 0));
}

void LauncherSession::Select(int id, int item) const {
    SendDlgItemMessageW(dialog_, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

int LauncherSession::ItemCount(int id) const {
    return static_cast<int>(SendDlgItemMessageW(dialog_, id, CB_GETCOUNT, 0, 0));
}

std::wstring LauncherSession::Item(int id, int item) const {
    wchar_t buffer[64] = {};
    LRESULT n = SendDlgItemMessageW(dialog_, id, CB_GETLBTEXT, static_cast<WPARAM>(item),
                                    reinterpret_cast<LPARAM>(buffer));
    return n > 0 ? std::wstring(buffer, static_cast<size_t>(n)) : std::wstring();
}

std::wstring LauncherSession::Text(int id) const {
    return WindowText(GetDlgItem(dialog_, id));
}

std::vector<ControlSeen> LauncherSession::Controls() const {
    std::vector<ControlSeen> controls;
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlSeen seen;
        seen.id = GetDlgCtrlID(child);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        seen.class_name = name;
        seen.text = WindowText(child);
        controls.push_back(seen);
    }
    return controls;
}

void LauncherSession::SetText(int id, const std::wstring& text) const {
    SendDlgItemMessageW(dialog_, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void LauncherSession::Press(int id) const {
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
}

void LauncherSession::PressLater(int id) const {
    PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
}

void LauncherSession::PressEscape() const {
    // No focus window is reported across processes; the dialog's own loop turns Esc into
    // its cancel command.
    PostMessageW(dialog_, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
}

void LauncherSession::PressCloseBox() const {
    PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

MessageBoxSeen LauncherSession::AnswerMessageBox(DWORD timeout_ms) {
    MessageBoxSeen seen;
    HWND box = nullptr;
    for (DWORD waited = 0; waited < timeout_ms && !box; waited += kPollMs) {
        box = FindTopWindow(process_.dwProcessId, true);
        if (!box) Sleep(kPollMs);
    }
    if (!box) return seen;
    seen.found = true;
    seen.text = WindowText(GetDlgItem(box, 0xFFFF));
    seen.owner = GetWindow(box, GW_OWNER);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    for (DWORD waited = 0; waited < timeout_ms && IsWindow(box); waited += kPollMs) Sleep(kPollMs);
    return seen;
}

bool LauncherSession::DialogOpen() const {
    DWORD_PTR result = 0;
    return IsWindow(dialog_) &&
           SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0 &&
           WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool LauncherSession::WaitForExit(DWORD timeout_ms, DWORD* exit_code) {
    if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
        return false;
    }
    return GetExitCodeProcess(process_.hProcess, exit_code) != 0;
}

namespace {
std::uint64_t Time(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Its creation and, once it has ended, its end; left 0 when the system won't tell.
void ReadTimes(HANDLE process, ProcessFacts* facts) {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return;
    facts->created = Time(created);
    facts->ended = WaitForSingleObject(process, 0) == WAIT_TIMEOUT ? 0 : Time(ended);
}
}  // namespace

DWORD RunningGame(HANDLE launcher) {
    ProcessFacts launcher_facts;
    launcher_facts.id = GetProcessId(launcher);
    ReadTimes(launcher, &launcher_facts);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    std::vector<ProcessFacts> processes;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        ProcessFacts facts;
        facts.id = entry.th32ProcessID;
        facts.parent_id = entry.th32ParentProcessID;
        facts.name = entry.szExeFile;
        HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, facts.id);
        if (process) {
            ReadTimes(process, &facts);
            CloseHandle(process);
        }
        processes.push_back(facts);
    }
    CloseHandle(snapshot);
    return LauncherGame(launcher_facts, processes);
}

DWORD LauncherSession::RunningChild() const {
    return process_.hProcess ? RunningGame(process_.hProcess) : 0;
}

bool LauncherSession::HasRunningChild() const {
    return RunningChild() != 0;
}

void LauncherSession::WaitForChildren(DWORD timeout_ms) const {
    for (DWORD child = RunningChild(); child; child = RunningChild()) {
        HANDLE running = OpenProcess(SYNCHRONIZE, FALSE, child);
        if (!running) return;
        DWORD waited = WaitForSingleObject(running, timeout_ms);
        CloseHandle(running);
        if (waited != WAIT_OBJECT_0) return;
    }
}

}  // namespace e2e
