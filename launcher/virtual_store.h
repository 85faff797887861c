// Whether the system's file virtualisation keeps the launcher's settings file apart from the
// one a game started as administrator reads.
//
// A 32-bit program without an execution level in its manifest, as the launcher is, runs
// virtualised for a player without administrator rights: where it may not write (a game
// under Program Files), the system writes its files instead into the player's own store,
// "%LOCALAPPDATA%\VirtualStore\" followed by the folder's path without its drive, and from
// then on hands the program that copy whenever it opens the file there. A program run as
// administrator is never virtualised: it reads the folder's own file. So a game marked to
// run as administrator would never see what the launcher saved.
#pragma once

#include "platform.h"

// True when the launcher's process runs virtualised (its token says so) and the store holds
// its copy of "kaz7.ini" for `folder` (the launcher's folder, "X:\...\" with its closing
// separator): then that copy is the file it read and saved, not the folder's own. False
// where anything can't be told, and for a folder that isn't on a drive (a share is never
// virtualised).
bool SettingsKeptInVirtualStore(const WCHAR* folder);
