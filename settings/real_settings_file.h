// The file a save writes: "kaz7.ini" itself or, where it is a link to a file elsewhere,
// that file, so that the link stays a link and its target gets the new settings.
#pragma once

#include "settings/wide_path.h"

// The full name of the file `path` stands for, links followed; `path` itself when there
// is no such file yet, or the system can't say. False only without memory.
bool RealSettingsFile(const WidePath& path, WidePath* real);
