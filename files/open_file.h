// The one way the launcher opens a file that another program may hold for a moment.
#pragma once

#include "platform.h"

#include "files/busy_retry.h"

// CreateFileW with `access`, `share`, `creation` and `flags`, tried again within `retry`
// while a passing holder is in the way. The handle, or INVALID_HANDLE_VALUE with the
// system's error in `*error`.
HANDLE OpenWithRetry(const WCHAR* path, DWORD access, DWORD share, DWORD creation, DWORD flags,
                     BusyRetry& retry, DWORD* error);
