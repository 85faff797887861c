// Starting the game as Explorer starts a program the player double-clicks: through the
// shell, which shows the system's elevation prompt for a game marked to run as
// administrator (a start the launcher's own process creation is refused).
#pragma once

#include "platform.h"

// Starts `program` through the shell's default verb, with `folder` as its current
// directory, and waits only until the start is done, never for the game. The system's
// elevation prompt is asked for on behalf of a window of the launcher's own put in front
// for it (and destroyed after), and may take the foreground. The shell DLL is loaded from
// the system folder and stays loaded until the process ends. Returns 0 once the game is
// started, or the reason: the shell's error (ERROR_CANCELLED when the player declined the
// prompt), or the loader's when the shell DLL can't be had.
DWORD StartThroughShell(const WCHAR* program, const WCHAR* folder);
