#include "files/save_lock.h"

#include "files/scratch_file.h"

namespace {
KeptSaveLock* g_keeper = nullptr;
}  // namespace

HANDLE TakeSaveLock(const WCHAR* lock_path, BusyRetry& retry, DWORD* error, bool* blocked) {
    BusyRetry another_save(BusyRetry::kAnotherSavePauses);
    return MakeScratchFile(lock_path, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, retry,
                           another_save, error, blocked);
}

KeptSaveLock::KeptSaveLock() {
    g_keeper = this;
}

KeptSaveLock::~KeptSaveLock() {
    LetGo();
    if (g_keeper == this) g_keeper = nullptr;
}

void KeptSaveLock::LetGo() {
    if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
    lock_ = INVALID_HANDLE_VALUE;
}

void KeptSaveLock::Hand(HANDLE lock) {
    if (g_keeper == nullptr) {
        CloseHandle(lock);
        return;
    }
    g_keeper->LetGo();
    g_keeper->lock_ = lock;
}
