// The settings file's text as the launcher writes it, from the record: the writer's side
// of parse_ini_text.h, on bytes in memory. SaveIni hands its bytes to the save.
#pragma once

#include <cstddef>

#include "settings/mox_ini.h"

// The longest file: 27 lines of at most a 28-byte key, a 27-byte text or 10 digits, CR LF.
constexpr size_t kIniTextBytesMax = 27 * (28 + 27 + 2);

// Writes the file's lines into `out`, in the writer's line order, each ended by CR LF, a
// conditional line left out while its value is 0. Its length, or 0 if it does not fit in
// `room` bytes.
size_t FormatIniText(const MoxIni& ini, char* out, size_t room);
