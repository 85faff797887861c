#include "fake_process.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "fake_code_page.h"
#include "fake_kernel.h"
#include "fake_library.h"
#include "fake_user.h"

namespace fake {

namespace {
ProcessState g_process;

std::string HostCurrentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool AllZero(const void* data, size_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// A real, open handle from the file stand-in, so that CloseHandle accepts it and the
// kernel's open-handle count shows one left open.
HANDLE OpenHandle() {
    HANDLE h = CreateFileW(u"/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    kernel().create_file_calls.pop_back();  // not one of the program's own file calls
    return h;
}
}  // namespace

// The mutexes handed out: their handles and whether each is held.
std::vector<std::pair<HANDLE, bool>> g_mutexes;

ProcessState& process() {
    return g_process;
}
void reset_process() {
    g_process = ProcessState();
    g_mutexes.clear();
}

bool WaitForMutex(HANDLE object, DWORD milliseconds, DWORD* result) {
    for (auto& mutex : g_mutexes) {
        if (mutex.first != object) continue;
        g_process.mutex_waits.push_back(milliseconds);
        *result = g_process.mutex_wait_answer;
        if ((*result == WAIT_OBJECT_0 || *result == WAIT_ABANDONED) && !mutex.second) {
            mutex.second = true;
            ++g_process.mutexes_held;
        }
        return true;
    }
    return false;
}

}  // namespace fake

using fake::g_process;

namespace fake {
namespace {
std::u16string WideText(LPCWSTR text) {
    return text ? std::u16string(text) : std::u16string();
}
// A UTF-16 path as a host path; empty when it is no UTF-16 text. A Windows separator
// stands for the host's, as in the file stand-in.
std::string HostPath(const std::u16string& path) {
    std::string bytes;
    if (!Utf16ToUtf8(path, &bytes)) return std::string();
    for (char& c : bytes) {
        if (c == '\\') c = '/';
    }
    return bytes;
}
// The first word of a command line: what the system runs when no application name is
// given (quoting aside, which our callers do not use).
std::u16string FirstWideWord(const std::u16string& command_line) {
    return command_line.substr(0, command_line.find(u' '));
}
}  // namespace
}  // namespace fake

DWORD WINAPI GetModuleFileNameW(HMODULE, LPWSTR file_name, DWORD size) {
    g_process.wide_module_file_name_sizes.push_back(size);
    std::u16string path;
    if (g_process.fail_module_file_name || size == 0 ||
        !fake::Utf8ToUtf16(g_process.module_path, &path)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (path.size() >= size) {
        // Too small: the path is cut to fit with its terminator, and the full size returned.
        std::memcpy(file_name, path.data(), (size - 1) * sizeof(WCHAR));
        file_name[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(file_name, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(path.size());
}

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR path) {
    g_process.wide_set_directory_calls.push_back(path);
    if (g_process.fail_set_current_directory) {
        SetLastError(g_process.set_current_directory_error);
        return FALSE;
    }
    const std::string host_path = fake::HostPath(path);
    if (host_path.empty() || chdir(host_path.c_str()) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

void WINAPI OutputDebugStringW(LPCWSTR text) {
    g_process.wide_debug_output += text;
}

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD message_id, DWORD, LPWSTR buffer,
                            DWORD size, void*) {
    if (flags != (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS) || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string text = "system message " + std::to_string(message_id) + "\r\n";
    DWORD length = 0;
    for (; length < text.size() && length + 1 < size; ++length) buffer[length] = text[length];
    buffer[length] = 0;
    return length;
}

BOOL WINAPI CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                           LPSECURITY_ATTRIBUTES process_attributes,
                           LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                           DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                           LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information) {
    fake::CreateProcessWCall call;
    call.has_application_name = application_name != nullptr;
    call.application_name = fake::WideText(application_name);
    call.has_command_line = command_line != nullptr;
    call.command_line = fake::WideText(command_line);
    call.process_attributes_null = process_attributes == nullptr;
    call.thread_attributes_null = thread_attributes == nullptr;
    call.inherit_handles = inherit_handles;
    call.creation_flags = creation_flags;
    call.environment_null = environment == nullptr;
    call.has_current_directory = current_directory != nullptr;
    call.current_directory = fake::WideText(current_directory);
    if (startup_info) {
        call.startup_info_size = startup_info->cb;
        call.startup_info_otherwise_zero =
            fake::AllZero(reinterpret_cast<BYTE*>(startup_info) + 4, sizeof(STARTUPINFOW) - 4);
    }
    call.inherited_directory = fake::HostCurrentDirectory();
    g_process.wide_create_process_calls.push_back(call);

    const std::string program = fake::HostPath(
        application_name ? call.application_name : fake::FirstWideWord(call.command_line));
    if (g_process.refused_starts != 0) {
        if (g_process.refused_starts > 0) --g_process.refused_starts;
        SetLastError(g_process.create_process_error);
        return FALSE;
    }
    if (program.empty() || access(program.c_str(), F_OK) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    process_information->hProcess = fake::OpenHandle();
    process_information->hThread = fake::OpenHandle();
    process_information->dwProcessId = 4242;
    process_information->dwThreadId = 4243;
    g_process.started_handles.push_back(process_information->hProcess);
    g_process.started_handles.push_back(process_information->hThread);
    return TRUE;
}

DWORD WINAPI WaitForInputIdle(HANDLE process, DWORD milliseconds) {
    g_process.input_idle_waits.emplace_back(process, milliseconds);
    if (g_process.on_input_idle_wait) g_process.on_input_idle_wait();
    return g_process.input_idle_answer;
}

BOOL WINAPI fake::ShellExecuteExW(SHELLEXECUTEINFOW* info) {
    ShellStartCall call;
    call.size = info->cbSize;
    call.mask = info->fMask;
    call.has_window = info->hwnd != nullptr;
    call.has_verb = info->lpVerb != nullptr;
    call.verb = WideText(info->lpVerb);
    call.file = WideText(info->lpFile);
    call.has_parameters = info->lpParameters != nullptr;
    call.has_directory = info->lpDirectory != nullptr;
    call.directory = WideText(info->lpDirectory);
    call.show = info->nShow;
    call.libraries_loaded = library().loaded;
    call.window = info->hwnd;
    const Window* owner = Find(info->hwnd);
    call.window_live = owner != nullptr && !owner->destroyed;
    call.window_in_front = call.window_live && user().foreground == info->hwnd;
    call.foreground_given_to_any =
        !user().foreground_allowed.empty() && user().foreground_allowed.back() == ASFW_ANY;
    call.message_boxes_before = user().message_boxes.size();
    g_process.shell_starts.push_back(call);
    if (g_process.on_shell_start) g_process.on_shell_start();
    if (g_process.shell_start_error != 0) {
        SetLastError(g_process.shell_start_error);
        return FALSE;
    }
    const std::string program = HostPath(call.file);
    if (program.empty() || access(program.c_str(), F_OK) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // The started game's process, where asked for.
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = OpenHandle();
    return TRUE;
}

namespace {
// What GetCurrentProcess gives on Windows: a pseudo-handle, not a handle to close.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}  // namespace

HANDLE WINAPI GetCurrentProcess() {
    return kCurrentProcess;
}

BOOL WINAPI TerminateProcess(HANDLE process, UINT exit_code) {
    if (process != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    fake::SelfTermination end;
    end.exit_code = exit_code;
    end.open_handles = fake::kernel().open_handles;
    end.games_started = g_process.wide_create_process_calls.size() + g_process.shell_starts.size();
    g_process.self_terminations.push_back(end);
    return TRUE;
}

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    const std::u16string wanted = fake::WideText(name);
    for (const auto& variable : g_process.environment) {
        if (variable.first != wanted) continue;
        const std::u16string& value = variable.second;
        // As Windows: the length without the terminator, or the size needed with it.
        if (!buffer || size <= value.size()) return static_cast<DWORD>(value.size() + 1);
        std::memcpy(buffer, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
        return static_cast<DWORD>(value.size());
    }
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
}

BOOL WINAPI fake::OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
    g_process.token_queries.push_back(access);
    if (process != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *token = OpenHandle();
    return TRUE;
}

BOOL WINAPI fake::GetTokenInformation(HANDLE, TOKEN_INFORMATION_CLASS information_class,
                                      LPVOID information, DWORD size, DWORD* returned) {
    if (information_class != TokenVirtualizationEnabled || g_process.token_virtualization < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *returned = sizeof(DWORD);
    if (size < sizeof(DWORD)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const DWORD enabled = static_cast<DWORD>(g_process.token_virtualization);
    std::memcpy(information, &enabled, sizeof enabled);
    return TRUE;
}

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
    g_process.mutex_names.push_back(fake::WideText(name));
    if (g_process.mutex_create_error != 0) {
        SetLastError(g_process.mutex_create_error);
        return nullptr;
    }
    HANDLE mutex = fake::OpenHandle();
    fake::g_mutexes.push_back({mutex, false});
    return mutex;
}

BOOL WINAPI ReleaseMutex(HANDLE object) {
    for (auto& mutex : fake::g_mutexes) {
        if (mutex.first != object || !mutex.second) continue;
        mutex.second = false;
        --g_process.mutexes_held;
        return TRUE;
    }
    ++g_process.bad_mutex_releases;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
