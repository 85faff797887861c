#include "settings/save_lock.h"

HANDLE TakeSaveLock(const char* lock_path, BusyRetry& retry) {
    for (;;) {
        HANDLE lock = CreateFileA(lock_path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock != INVALID_HANDLE_VALUE) return lock;
        if (!retry.Again(GetLastError(), lock_path)) return INVALID_HANDLE_VALUE;
    }
}
