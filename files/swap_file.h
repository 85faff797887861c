// The swap: the complete new file renamed over the old one.
#pragma once

#include "platform.h"

#include "files/busy_retry.h"

// Renames the new file, open as `new_file` since it was made, over `path`, through that
// handle: what moves is the very file the save wrote, whatever another program may have
// tried to put under its name. A rename refused (another program has the file open, or
// the new file for a moment, such as a virus scanner or a sync client) is tried again
// within `retry`. Refused for good, or refused by a system that renames nothing through a
// handle, while the file may still be written where it is (a holder that shares writing,
// a folder that lets its files be written but not replaced): `*swap_impossible` is set,
// for the rewrite in place. NO_ERROR, or the system's error; the handle stays open.
DWORD SwapIn(HANDLE new_file, const WCHAR* path, BusyRetry& retry, bool* swap_impossible);

// Whether the file at `path` can be opened for writing now, sharing everything, so that no
// reader is shut out by asking.
bool WritableBesideHolders(const WCHAR* path);

// Before the swap: waits, within `retry`, while the file can't be opened for writing even
// sharing everything (a holder that shares nothing), and refuses a file the player may not
// write, as a rewrite would be refused. Asking shuts no reader out. NO_ERROR when the file
// may be written, or is not there yet.
DWORD WaitUntilWritable(const WCHAR* path, BusyRetry& retry);
