// The save lock: a small file beside "kaz7.ini", held without sharing for the whole save,
// so that two launchers in one folder save one after the other. The system deletes it
// when its handle closes, also when the launcher is ended by force. It is always made
// anew (see scratch_file.h), so the deletion never reaches another file.
#pragma once

#include "platform.h"

#include "files/busy_retry.h"

// Waits, within the save's budget, while another launcher holds the lock. Returns the
// lock's handle, to be closed at the end of the save, or INVALID_HANDLE_VALUE with the
// last error in `*error` and `*blocked` set where the name can't be used at all.
HANDLE TakeSaveLock(const WCHAR* lock_path, BusyRetry& retry, DWORD* error, bool* blocked);
