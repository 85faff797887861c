#include "fake_kernel.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fake {

namespace {
KernelState g_kernel;

// Handles are file descriptors moved away from the small integers, so a confusion of
// the two shows up in a test.
constexpr intptr_t kHandleBase = 0x1000;

HANDLE HandleFromFd(int fd) {
    return reinterpret_cast<HANDLE>(kHandleBase + fd);
}
int FdFromHandle(HANDLE h) {
    return static_cast<int>(reinterpret_cast<intptr_t>(h) - kHandleBase);
}

DWORD ErrorFromErrno(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EFBIG:
            return ERROR_HANDLE_DISK_FULL;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Notes a file call and plays back a holder armed for it in `busy`: true (with the
// error set) when the call is refused.
bool RefusedAsBusy(const std::string& event) {
    g_kernel.file_events.push_back(event);
    for (BusyFile& busy : g_kernel.busy) {
        if (busy.call != event || busy.calls == 0) continue;
        if (busy.calls > 0) --busy.calls;
        g_kernel.last_error = busy.error;
        return true;
    }
    return false;
}
}  // namespace

KernelState& kernel() {
    return g_kernel;
}
void reset_kernel() {
    g_kernel = KernelState();
}

}  // namespace fake

using fake::g_kernel;

DWORD WINAPI GetLastError() {
    return g_kernel.last_error;
}
void WINAPI SetLastError(DWORD error) {
    g_kernel.last_error = error;
}

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                          DWORD creation, DWORD flags, HANDLE) {
    g_kernel.create_file_calls.push_back({name, access, share, creation, flags});
    if (fake::RefusedAsBusy("open " + fake::LastPart(name))) return INVALID_HANDLE_VALUE;
    int mode = (access & GENERIC_WRITE) ? O_WRONLY : O_RDONLY;
    if (creation == CREATE_ALWAYS) mode |= O_CREAT | O_TRUNC;
    if (creation == OPEN_ALWAYS) mode |= O_CREAT;
    int fd = open(name, mode | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    ++g_kernel.open_handles;
    SetLastError(NO_ERROR);
    HANDLE handle = fake::HandleFromFd(fd);
    g_kernel.open_files[handle] = {name, (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0};
    return handle;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD size_high) {
    struct stat st;
    if (g_kernel.fail_get_file_size || fstat(fake::FdFromHandle(file), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (g_kernel.file_size_override >= 0) size = static_cast<uint64_t>(g_kernel.file_size_override);
    if (size_high) *size_high = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD to_read, LPDWORD read_count, LPOVERLAPPED) {
    ++g_kernel.read_file_calls;
    if (g_kernel.read_limit >= 0 && to_read > static_cast<DWORD>(g_kernel.read_limit)) {
        to_read = static_cast<DWORD>(g_kernel.read_limit);
    }
    DWORD done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < to_read) {
        ssize_t n = read(fake::FdFromHandle(file), out + done, to_read - done);
        if (n < 0) {
            if (read_count) *read_count = done;
            SetLastError(fake::ErrorFromErrno(errno));
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read_count) *read_count = done;
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
    if (close(fake::FdFromHandle(object)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const auto open = g_kernel.open_files.find(object);
    if (open != g_kernel.open_files.end()) {
        g_kernel.file_events.push_back("close " + fake::LastPart(open->second.path));
        if (open->second.delete_on_close) unlink(open->second.path.c_str());
        g_kernel.open_files.erase(open);
    }
    --g_kernel.open_handles;
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    g_kernel.move_file_calls.push_back({from, to, flags});
    if (fake::RefusedAsBusy("move " + fake::LastPart(from) + " " + fake::LastPart(to))) {
        return FALSE;
    }
    if (g_kernel.fail_move_file) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (rename(from, to) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR name) {
    g_kernel.file_events.push_back("delete " + fake::LastPart(name));
    if (unlink(name) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR name) {
    struct stat st;
    if (stat(name, &st) != 0) {
        SetLastError(fake::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // As Wine does: a file nobody may write is a read-only file.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD to_write, LPDWORD written, LPOVERLAPPED) {
    DWORD done = 0;
    const char* in = static_cast<const char*>(buffer);
    while (done < to_write) {
        ssize_t n = write(fake::FdFromHandle(file), in + done, to_write - done);
        if (n <= 0) {
            if (written) *written = done;
            SetLastError(n < 0 ? fake::ErrorFromErrno(errno) : ERROR_HANDLE_DISK_FULL);
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
    if (g_kernel.fail_flush_file_buffers || fsync(fake::FdFromHandle(file)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void WINAPI Sleep(DWORD milliseconds) {
    g_kernel.sleeps.push_back(milliseconds);
}
