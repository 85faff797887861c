// The whole save of the settings file, which is the one thing of the player's that the
// launcher holds: the new text is written beside the file and swapped in once it is
// complete on disk, or, where a swap can't be made, the file is rewritten in place
// (save_way.h). Nothing but the file (or the file its link names) is ever written or
// deleted; the scratch names beside it are the save's own (scratch_file.h).
#pragma once

#include <cstddef>

#include "platform.h"

#include "files/wide_path.h"

// Saves `text` of `length` bytes as the file `path`. NO_ERROR only when the new text is in
// place on disk; otherwise the system's error, and the file as it was.
DWORD SaveFile(const WidePath& path, const char* text, size_t length);
