// The save lock: a small file beside "kaz7.ini", held without sharing for the whole save,
// so that two launchers in one folder save one after the other. The system deletes it
// when its handle closes, also when the launcher is ended by force. It is always made
// anew (see scratch_file.h), so the deletion never reaches another file.
#pragma once

#include "platform.h"

#include "files/busy_retry.h"

// Takes the lock. Another launcher holding it is waited for while its save and the start
// of its game go on, about ten seconds at most (BusyRetry::kAnotherSavePauses); a dead
// one's lock goes with its handle. Any other holder in the way is waited for within the
// save's `retry`. Returns the lock's handle, or INVALID_HANDLE_VALUE with the last error in
// `*error` and `*blocked` set where the name can't be used at all.
HANDLE TakeSaveLock(const WCHAR* lock_path, BusyRetry& retry, DWORD* error, bool* blocked);

// While one lives, the save hands it its lock instead of letting go of it as it ends: the
// launcher keeps the lock until the game it starts has read "kaz7.ini", so that a second
// launcher's save never has the file open while that game reads it (the game's reader
// shares nothing and tries once). Released with LetGo, or as it goes; the system releases
// it too if the launcher ends meanwhile.
class KeptSaveLock {
  public:
    KeptSaveLock();
    ~KeptSaveLock();
    KeptSaveLock(const KeptSaveLock&) = delete;
    KeptSaveLock& operator=(const KeptSaveLock&) = delete;

    void LetGo();
    // The end of a save that holds `lock`: kept by the KeptSaveLock that lives, or let go.
    static void Hand(HANDLE lock);

  private:
    HANDLE lock_ = INVALID_HANDLE_VALUE;
};
