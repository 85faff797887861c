// The save lock: a small file beside "kaz7.ini", held without sharing for the whole save,
// so that two launchers in one folder save one after the other. The system deletes it
// when its handle closes, also when the launcher is ended by force.
#pragma once

#include "platform.h"

#include "settings/busy_retry.h"

// Waits, within the save's budget, while another launcher holds the lock. Returns the
// lock's handle, to be closed at the end of the save, or INVALID_HANDLE_VALUE with the
// last error in `*error`.
HANDLE TakeSaveLock(const WCHAR* lock_path, BusyRetry& retry, DWORD* error);
