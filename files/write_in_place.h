// The save where the new file can't be swapped in (the folder takes no new files, a
// scratch name can't be used, no room for a second copy, another program holds the file
// sharing writing, or the system can't say where a link leads) but "kaz7.ini" itself may
// be written: the file is rewritten where it is, as the game's own tools do.
//
// The file never gets shorter: a shorter text is padded with a blank line up to the old
// length, in the same one write, so a launcher ended at any moment leaves no old line
// after the new ones (the reader skips a line of spaces). A longer text first makes its
// room with such a blank line appended to the old text, so that at no moment does the file
// hold a byte that is neither old nor new text nor blank (a zero byte would read as a line
// end of its own). Where a step fails, the old bytes and
// length are put back. Only a power cut in the middle of the write itself can mix old and
// new bytes; the alternative is never saving there at all.
#pragma once

#include <cstddef>

#include "platform.h"

#include "files/busy_retry.h"

// Whom the rewrite lets in while it writes.
enum class InPlaceSharing {
    kReaders,  // no lock is held: the file, shared with readers only, keeps a second launcher
               // out, while a game another launcher has just started still reads it
    kHolders,  // the save lock is held: the file is shared with a program that has it open
};

// Writes `text` over the file at `path`, which must exist, and forces it to disk. A file
// held for a moment is waited for within `retry`. NO_ERROR, or the system's error with the
// file as it was.
DWORD WriteInPlace(const WCHAR* path, const char* text, size_t length, InPlaceSharing sharing,
                   BusyRetry& retry);

// The bytes the rewrite writes: `text`, padded to `old_length` where it is shorter.
// `out` has room for the larger of the two. The length written to `out`.
size_t InPlaceBytes(const char* text, size_t length, size_t old_length, char* out);
