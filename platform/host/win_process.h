// kernel32 stand-in: the process itself and the processes it starts (own path, current
// directory, debugger output, process creation).
#pragma once

#include "win_types.h"

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// What the size field must say is the structure's own size.
struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Only the Unicode forms: the launcher's paths are UTF-16, whatever the ANSI code page,
// and a program that called an ANSI form of these would not build here.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size);
BOOL WINAPI SetCurrentDirectoryW(LPCWSTR path);
void WINAPI OutputDebugStringW(LPCWSTR text);
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
// Only a system message into the caller's buffer: "system message <error>".
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id,
                            LPWSTR buffer, DWORD size, void* arguments);
BOOL WINAPI CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                           LPSECURITY_ATTRIBUTES process_attributes,
                           LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                           DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                           LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information);

// The pseudo-handle of the calling process, and the end of a process without its DLLs'
// detach code.
HANDLE WINAPI GetCurrentProcess();
BOOL WINAPI TerminateProcess(HANDLE process, UINT exit_code);

// The process's own environment, as the tests set it (fake_process.h).
DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
#define ERROR_ENVVAR_NOT_FOUND 203

// The process's access token, as advapi32 gives it; the launcher takes these two calls from
// the DLL at run time (fake_library.h hands out the stand-in's).
#define TOKEN_QUERY 0x0008u
enum TOKEN_INFORMATION_CLASS { TokenVirtualizationEnabled = 24 };

// user32's wait until a started program is ready for input (or has ended): 0, or
// WAIT_TIMEOUT (win_thread.h) once `milliseconds` have passed.
DWORD WINAPI WaitForInputIdle(HANDLE process, DWORD milliseconds);

// The program's entry, as the Windows runtime calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line,
                   int show_command);
