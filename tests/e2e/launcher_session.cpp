#include "launcher_session.h"

#include <cstdint>
#include <cstdio>
#include <tlhelp32.h>
#include <vector>

#include "launcher_game.h"
#include "resources/resource_ids.h"
#include "tests/support/check.h"
#include "tests/support/windows_files.h"

namespace e2e {

namespace {
constexpr DWORD kPollMs = 20;
// More than a launcher ever writes; a runaway one is cut there.
constexpr size_t kMostDebugOutput = 64 * 1024;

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

LauncherSession::LauncherSession() {
    InitializeCriticalSection(&said_lock_);
}

LauncherSession::~LauncherSession() {
    if (process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    // The debugger sees the launcher's end; should it not, it is stopped, so that it
    // touches nothing of this session any more.
    if (debugger_) {
        if (WaitForSingleObject(debugger_, 20000) == WAIT_TIMEOUT) TerminateThread(debugger_, 1);
        CloseHandle(debugger_);
    }
    if (started_ && check::Failures() != failures_at_start_) PrintDebugOutput();
    if (process_.hProcess) {
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    if (start_done_) CloseHandle(start_done_);
    DeleteCriticalSection(&said_lock_);
}

bool LauncherSession::Start(const std::wstring& program, const std::wstring& current_directory) {
    failures_at_start_ = check::Failures();
    program_ = program;
    command_line_ = L"\"" + program + L"\"";
    directory_ = current_directory;
    // The current directory also leads the search path, so that a program looked up by
    // name alone would be found there.
    std::vector<wchar_t> path(32768);
    DWORD length = GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
    const bool had_path = length > 0 && length < path.size();
    std::wstring search = current_directory;
    if (had_path) search += L";" + std::wstring(path.data());
    SetEnvironmentVariableW(L"PATH", search.c_str());
    start_done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    debugger_ = start_done_ ? CreateThread(nullptr, 0, Debugger, this, 0, nullptr) : nullptr;
    if (debugger_) WaitForSingleObject(start_done_, INFINITE);
    SetEnvironmentVariableW(L"PATH", had_path ? path.data() : nullptr);
    return started_;
}

// Starts the launcher as the one process it debugs (the game it starts is not one), and
// takes in its debug output until it ends. Every other event goes on as if no debugger
// were there.
DWORD WINAPI LauncherSession::Debugger(void* context) {
    LauncherSession* session = static_cast<LauncherSession*>(context);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    session->started_ =
        CreateProcessW(session->program_.c_str(), &session->command_line_[0], nullptr, nullptr,
                       FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr, session->directory_.c_str(),
                       &startup, &session->process_) != 0;
    if (!session->started_) session->start_error_ = GetLastError();
    SetEvent(session->start_done_);
    if (!session->started_) return 0;
    // Should this thread end first, the launcher goes on without a debugger.
    DebugSetProcessKillOnExit(FALSE);
    bool loader_breakpoint_seen = false;
    for (bool running = true; running;) {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, INFINITE)) break;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
                break;
            case OUTPUT_DEBUG_STRING_EVENT:
                session->Heard(event.u.DebugString);
                break;
            case EXCEPTION_DEBUG_EVENT: {
                // The loader stops once for a debugger; the launcher's own exceptions go
                // to its own handlers.
                const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
                const bool loader_breakpoint =
                    !loader_breakpoint_seen && code == EXCEPTION_BREAKPOINT;
                loader_breakpoint_seen = loader_breakpoint_seen || loader_breakpoint;
                if (!loader_breakpoint) status = DBG_EXCEPTION_NOT_HANDLED;
                break;
            }
            case EXIT_PROCESS_DEBUG_EVENT:
                running = false;
                break;
            default:
                break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    return 0;
}

void LauncherSession::Heard(const OUTPUT_DEBUG_STRING_INFO& said) {
    const size_t unit = said.fUnicode ? sizeof(wchar_t) : 1;
    std::vector<char> bytes(static_cast<size_t>(said.nDebugStringLength) * unit + unit, 0);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process_.hProcess, said.lpDebugStringData, bytes.data(),
                           bytes.size() - unit, &read)) {
        return;
    }
    std::wstring text;
    if (said.fUnicode) {
        text = reinterpret_cast<const wchar_t*>(bytes.data());
    } else {
        // In the launcher's ANSI code page, which it has from this driver.
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), -1, nullptr, 0);
        if (n > 1) {
            text.resize(static_cast<size_t>(n));
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), -1, &text[0], n);
            text.resize(static_cast<size_t>(n) - 1);
        }
    }
    EnterCriticalSection(&said_lock_);
    if (said_.size() < kMostDebugOutput) said_ += files::ToUtf8(text);
    LeaveCriticalSection(&said_lock_);
}

std::string LauncherSession::DebugOutput() const {
    EnterCriticalSection(&said_lock_);
    std::string said = said_;
    LeaveCriticalSection(&said_lock_);
    return said;
}

void LauncherSession::PrintDebugOutput() const {
    const std::string said = DebugOutput();
    std::printf("  config.exe (process %lu) wrote to its debug output:%s\n",
                static_cast<unsigned long>(process_.dwProcessId), said.empty() ? " nothing" : "");
    for (size_t begin = 0; begin < said.size();) {
        size_t end = said.find('\n', begin);
        if (end == std::string::npos) end = said.size();
        std::printf("    %s\n", said.substr(begin, end - begin).c_str());
        begin = end + 1;
    }
    std::fflush(stdout);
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

// When it was created; left 0 when the system won't tell.
void ReadCreation(HANDLE process, ProcessFacts* facts) {
    FILETIME created, ended, kernel, user;
    if (GetProcessTimes(process, &created, &ended, &kernel, &user)) facts->created = Time(created);
}
}  // namespace

DWORD RunningGame(HANDLE launcher) {
    ProcessFacts launcher_facts;
    launcher_facts.id = GetProcessId(launcher);
    ReadCreation(launcher, &launcher_facts);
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
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, facts.id);
        if (process) {
            ReadCreation(process, &facts);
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
