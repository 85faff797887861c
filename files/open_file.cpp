#include "files/open_file.h"

HANDLE OpenWithRetry(const WCHAR* path, DWORD access, DWORD share, DWORD creation, DWORD flags,
                     BusyRetry& retry, DWORD* error) {
    for (;;) {
        HANDLE file = CreateFileW(path, access, share, nullptr, creation, flags, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        *error = GetLastError();
        if (!retry.Again(*error, path)) return INVALID_HANDLE_VALUE;
    }
}
