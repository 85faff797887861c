// The save where the folder takes no new files (no new file, no lock, no swap) but
// "kaz7.ini" itself may be written: the file is rewritten where it is, as the game's own
// tools do. A kill or a power cut during the one write can leave a mix of old and new
// bytes, but the alternative is never saving there at all.
#pragma once

#include <cstddef>

#include "platform.h"

#include "settings/busy_retry.h"

// Writes `text` over the file at `path`, which must exist, ends the file after it and
// forces it to disk. The file is held without sharing for the whole write, so a second
// launcher waits, within the save's budget, as it does for the lock. 0 on success, else
// the system's error.
DWORD WriteInPlace(const WCHAR* path, const char* text, size_t length, BusyRetry& retry);
