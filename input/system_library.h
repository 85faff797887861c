// Loading a DLL from the system folder and nowhere else, so that a file of the same name
// in the program's own folder (where mod loaders for games are installed) is never run.
#pragma once

#include "platform.h"

// Loads `name` (a file name without a folder) from the system folder. Where the loader
// refuses LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 7 without its loader update), the DLL is
// loaded by its full path in the system folder instead. Returns null when it can't be
// loaded; a module returned is given back with FreeLibrary.
HMODULE LoadSystemLibrary(const WCHAR* name);
