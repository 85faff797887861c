#include "files/write_file.h"

DWORD WriteAll(HANDLE file, const void* bytes, size_t length) {
    DWORD written = 0;
    if (WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) == 0) {
        const DWORD error = GetLastError();
        return error != NO_ERROR ? error : ERROR_HANDLE_DISK_FULL;
    }
    return written == length ? NO_ERROR : ERROR_HANDLE_DISK_FULL;
}

DWORD FlushAndClose(HANDLE file, DWORD error) {
    if (error == NO_ERROR && FlushFileBuffers(file) == 0) {
        error = GetLastError();
        if (error == NO_ERROR) error = ERROR_HANDLE_DISK_FULL;
    }
    if (CloseHandle(file) == 0 && error == NO_ERROR) error = GetLastError();
    return error;
}
