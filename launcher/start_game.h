// Starting the game once the settings are saved.
#pragma once

#include "platform.h"

#include "launcher/save_turn.h"

enum class GameStart {
    kStarted,
    // The player said no to the system's elevation prompt: their own answer, so the
    // launcher ends as after "Exit", without a warning of its own (as Explorer does).
    kDeclined,
    kFailed,
};

// Starts "kaz7.exe" from `folder` (the launcher's own folder, with its closing
// separator) with the command line "kaz7.exe", inheriting the current directory and the
// environment. Only that file is started, never a program of the same name elsewhere on
// the search path. Waits for the game only until it is ready for input, by which time it
// has read its settings, a few seconds at most. A game file that another program holds
// for a moment is waited for, about a second at most. A game marked to run as
// administrator is started through the shell, which asks the player (shell_start.h);
// `turn` (the folder's turn and the save's lock, kept for the game's read; may be null) is
// let go before anything waits for the player, as the prompt and the launcher's notice do,
// for as long as the player takes. Writes the system's reason to the debug output when it could not
// start.
GameStart StartGame(const WCHAR* folder, SaveTurn* turn);
