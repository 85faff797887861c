// The swap: the complete new file renamed over the old one.
#pragma once

#include "platform.h"

#include "files/busy_retry.h"

// Renames `new_path` over `path`, written through to disk. A rename refused while the
// file opens for writing beside whoever has it open (a program sharing writing but not
// deleting, or a folder that lets files be written but not replaced) is not waited for:
// `*writable_beside_holder` is set, for the rewrite in place. A holder that shares nothing
// is waited for within `retry`. NO_ERROR, or the system's error.
DWORD SwapIn(const WCHAR* new_path, const WCHAR* path, BusyRetry& retry,
             bool* writable_beside_holder);

// Whether the file at `path` can be opened for writing now, sharing everything, so that no
// reader is shut out by asking.
bool WritableBesideHolders(const WCHAR* path);

// Before the swap: waits, within `retry`, while the file can't be opened for writing even
// sharing everything (a holder that shares nothing), and refuses a file the player may not
// write, as a rewrite would be refused. Asking shuts no reader out. NO_ERROR when the file
// may be written, or is not there yet.
DWORD WaitUntilWritable(const WCHAR* path, BusyRetry& retry);
