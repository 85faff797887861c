#include "files/save_lock.h"

#include "files/scratch_file.h"

HANDLE TakeSaveLock(const WCHAR* lock_path, BusyRetry& retry, DWORD* error, bool* blocked) {
    return MakeScratchFile(lock_path, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, retry,
                           error, blocked);
}
