// Test controls of the process part of the kernel32 stand-in: choose the program's own
// path, see the current-directory changes and debugger output, and see or refuse every
// process the code starts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace fake {

// One CreateProcessW call: its texts exactly as the system received them, in UTF-16.
struct CreateProcessWCall {
    bool has_application_name = false;
    std::u16string application_name;
    bool has_command_line = false;
    std::u16string command_line;
    bool process_attributes_null = false;
    bool thread_attributes_null = false;
    BOOL inherit_handles = FALSE;
    DWORD creation_flags = 0;
    bool environment_null = false;
    bool has_current_directory = false;
    std::u16string current_directory;
    DWORD startup_info_size = 0;
    bool startup_info_otherwise_zero = false;
    std::string inherited_directory;
};

// One start through the shell's ShellExecuteExW.
struct ShellStartCall {
    DWORD size = 0;
    ULONG mask = 0;
    bool has_window = false;
    bool has_verb = false;
    std::u16string verb;
    std::u16string file;
    bool has_parameters = false;
    bool has_directory = false;
    std::u16string directory;
    int show = 0;
    int libraries_loaded = 0;  // loads not yet freed while the call ran
    // The owner window as the call found it: a live window of the program's, in front, and
    // whether the program had let any process take the foreground (the system's prompt).
    HWND window = nullptr;
    bool window_live = false;
    bool window_in_front = false;
    bool foreground_given_to_any = false;
    size_t message_boxes_before = 0;  // shown before the call
};

// TerminateProcess on the program's own process: what had happened by then. The call only
// records here; the test goes on.
struct SelfTermination {
    UINT exit_code = 0;
    int open_handles = 0;      // the file stand-in's handles still open
    size_t games_started = 0;  // CreateProcessW and shell starts made before it
};

struct ProcessState {
    // What GetModuleFileNameW reports (in UTF-16, read as UTF-8 as host paths are); a
    // host path lets SetCurrentDirectoryW really go there, a Windows-style path makes it
    // fail as a folder that does not exist.
    std::string module_path = "C:\\Games\\KAZ7\\config.exe";
    bool fail_module_file_name = false;
    // CreateProcessW refuses its first `refused_starts` calls (-1: every call) with this
    // error, as when another program holds the file; otherwise it starts the program when
    // the file it names exists on the host.
    int refused_starts = 0;
    DWORD create_process_error = ERROR_ACCESS_DENIED;

    // The shell's start answers this error (0: it starts the program when the file it
    // names exists on the host, as CreateProcessW does), after running `on_shell_start`
    // (to see what the launcher holds while the player is asked).
    DWORD shell_start_error = 0;
    std::function<void()> on_shell_start;

    // The process's environment, for GetEnvironmentVariableW: name and value.
    std::vector<std::pair<std::u16string, std::u16string>> environment;

    // The process token's virtualisation, as GetTokenInformation(TokenVirtualizationEnabled)
    // answers it: 0 or 1, or -1 for a query that fails (ERROR_ACCESS_DENIED). OpenProcessToken
    // hands out an open handle the code must close.
    int token_virtualization = 0;
    std::vector<DWORD> token_queries;  // the access OpenProcessToken was asked for

    // Named mutexes: CreateMutexW hands out an open handle (or fails with
    // `mutex_create_error` when it is not 0); a wait on it answers `mutex_wait_answer`
    // (WAIT_OBJECT_0, WAIT_ABANDONED for a holder that ended, WAIT_TIMEOUT for one that
    // holds on), and the mutex is then held until ReleaseMutex.
    DWORD mutex_create_error = 0;
    DWORD mutex_wait_answer = 0;
    std::vector<std::u16string> mutex_names;  // every CreateMutexW
    std::vector<DWORD> mutex_waits;           // the time given to each wait
    int mutexes_held = 0;
    int bad_mutex_releases = 0;  // ReleaseMutex of one not held

    // SetCurrentDirectoryW and CreateProcessW turn their paths into UTF-8 host paths.
    // SetCurrentDirectoryW refuses with this error, even a folder that exists.
    bool fail_set_current_directory = false;
    DWORD set_current_directory_error = ERROR_ACCESS_DENIED;

    // What the code did.
    std::vector<DWORD> wide_module_file_name_sizes;
    std::vector<std::u16string> wide_set_directory_calls;
    std::u16string wide_debug_output;
    std::vector<CreateProcessWCall> wide_create_process_calls;
    std::vector<ShellStartCall> shell_starts;
    // Handles of started processes and threads; CloseHandle closes them like any other.
    std::vector<HANDLE> started_handles;
    std::vector<SelfTermination> self_terminations;
    // Each WaitForInputIdle: the process handle and the time it was given. The call runs
    // `on_input_idle_wait` (to see what the launcher holds meanwhile), then answers
    // `input_idle_answer`.
    std::vector<std::pair<HANDLE, DWORD>> input_idle_waits;
    std::function<void()> on_input_idle_wait;
    DWORD input_idle_answer = 0;
};

ProcessState& process();
void reset_process();

// For WaitForSingleObject: true, with the wait's answer, when `object` is a mutex handed out
// by CreateMutexW.
bool WaitForMutex(HANDLE object, DWORD milliseconds, DWORD* result);

// shell32's start, as GetProcAddress hands it out from the shell's module.
BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* info);
// advapi32's token calls, as GetProcAddress hands them out from that module.
BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS information_class,
                                LPVOID information, DWORD size, DWORD* returned);

}  // namespace fake
