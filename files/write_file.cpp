#include "files/write_file.h"

DWORD WriteAll(HANDLE file, const void* bytes, size_t length) {
    DWORD written = 0;
    if (WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) == 0) {
        const DWORD error = GetLastError();
        return error != NO_ERROR ? error : ERROR_HANDLE_DISK_FULL;
    }
    return written == length ? NO_ERROR : ERROR_HANDLE_DISK_FULL;
}

DWORD FlushToDisk(HANDLE file) {
    if (FlushFileBuffers(file) != 0) return NO_ERROR;
    const DWORD error = GetLastError();
    return error != NO_ERROR ? error : ERROR_HANDLE_DISK_FULL;
}
