// Starting the game once the settings are saved.
#pragma once

#include "platform.h"

// Starts "kaz7.exe" from `folder` (the launcher's own folder, with its closing
// separator) with the command line "kaz7.exe", inheriting the current directory and the
// environment. Only that file is started, never a program of the same name elsewhere on
// the search path. Does not wait for the game. A game file that another program holds
// for a moment is waited for, about a second at most. Returns false when it could not
// start, and writes the system's reason to the debug output.
bool StartGame(const WCHAR* folder);
