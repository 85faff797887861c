// Writing a whole text to an open file and making sure it is on the disk.
#pragma once

#include <cstddef>

#include "platform.h"

// Writes all of `length` bytes at the file's position: NO_ERROR, or the system's error (a
// short write with none given counts as a full disk).
DWORD WriteAll(HANDLE file, const void* bytes, size_t length);

// Forces the file to disk: NO_ERROR, or the system's error.
DWORD FlushToDisk(HANDLE file);
