// The settings file's text rules, on bytes already in memory: which lines count and what
// each one does to the record. LoadIni reads the file and hands its bytes here.
#pragma once

#include <cstddef>

#include "settings/mox_ini.h"

// Sets the settings block of `ini` to what `text` gives it: cleared, the pad defaults, then
// every line in order, the later of two equal keys winning. `text` holds `size` bytes and
// a zero after them; each line's end is overwritten with a zero on the way.
//
// A UTF-8 byte order mark at the very start is skipped. A line ends at LF, CR or a zero byte. It
// counts when it begins with a reader key (case and all, nothing before it) and holds no ";",
// except that a line ended by CR counts with a ";" too, so the lines of a CR LF file are read
// whatever they hold.
void ParseIniText(MoxIni& ini, char* text, size_t size);
