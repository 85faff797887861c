// What a failed file call's error says about the settings file and the folder it lies in.
#pragma once

#include "platform.h"

// The file, or a folder on its way, isn't there.
bool NoSuchFile(DWORD error);

// A file the save wanted to make beside "kaz7.ini" was refused because the folder takes no
// new files (its rights, or a folder shared between users): access denied, and the file
// isn't there, so no other program holds it and no read-only file is in the way.
bool FolderRefusedNewFile(DWORD error, const WCHAR* path);

// The disk has no room for what was written.
bool NoRoom(DWORD error);
