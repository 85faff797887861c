#include "settings/save_lock.h"

#include "settings/scratch_file.h"

HANDLE TakeSaveLock(const WCHAR* lock_path, BusyRetry& retry, DWORD* error) {
    ReclaimScratchFile(lock_path);
    for (;;) {
        HANDLE lock = CreateFileW(lock_path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock != INVALID_HANDLE_VALUE) return lock;
        *error = GetLastError();
        if (!retry.Again(*error, lock_path)) return INVALID_HANDLE_VALUE;
    }
}
