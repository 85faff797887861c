#include "files/swap_file.h"

#include "files/file_errors.h"
#include "files/open_file.h"

bool WritableBesideHolders(const WCHAR* path) {
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

DWORD SwapIn(const WCHAR* new_path, const WCHAR* path, BusyRetry& retry,
             bool* writable_beside_holder) {
    *writable_beside_holder = false;
    for (;;) {
        if (MoveFileExW(new_path, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return NO_ERROR;
        }
        const DWORD error = GetLastError();
        const bool refused = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (refused && WritableBesideHolders(path)) {
            *writable_beside_holder = true;
            return error;
        }
        if (!retry.Again(error, path)) return error;
    }
}

DWORD WaitUntilWritable(const WCHAR* path, BusyRetry& retry) {
    DWORD error = NO_ERROR;
    HANDLE file =
        OpenWithRetry(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, retry, &error);
    if (file == INVALID_HANDLE_VALUE) return NoSuchFile(error) ? NO_ERROR : error;
    CloseHandle(file);
    return NO_ERROR;
}
