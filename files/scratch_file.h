// The save's own names beside "kaz7.ini": "kaz7.ini.new" and "kaz7.ini.lck". Whatever
// stands under them is never followed: the save writes and deletes only a file it made
// there itself, or, through a handle it has checked, a name that leads nowhere else.
#pragma once

#include "platform.h"

#include "files/busy_retry.h"

// Makes the scratch file `path` anew, without sharing, for writing and with the right to
// rename or delete it through its handle, with `flags` as CreateFileW takes them
// (attributes, delete-on-close). It is always a new file, so nothing under its name is
// followed, and while the handle is open no other program can put anything under its
// name. What stands in the way is freed by FreeScratchName and the make tried again; a
// program holding the name itself (another launcher's save) is waited for within
// `name_held`, any other holder within `retry`. The handle, or INVALID_HANDLE_VALUE with
// the system's error in `*error` and, where the name is one the save can't use (a folder,
// a link followed elsewhere, a left-over that can't be removed), `*blocked` set.
HANDLE MakeScratchFile(const WCHAR* path, DWORD flags, BusyRetry& retry, BusyRetry& name_held,
                       DWORD* error, bool* blocked);

enum class ScratchName {
    kFree,     // what was there is gone: the save may make its own file
    kNothing,  // nothing opens under the name (gone meanwhile, or a link that leads nowhere)
    kBusy,     // held by another program, such as another launcher's save
    kBlocked,  // a folder, a link the system followed elsewhere, or a name that can't be
               // removed: the save can't use it
};

// Frees `path`, the full name the save gives one of its scratch files. A left-over plain
// file goes (read-only, hidden or system as a copy or a backup left it); of a hard link
// only this name goes, and of a link the system lets us hold as itself only the link. The
// removal is asked of the checked handle, so nothing but what was checked is deleted.
// `*error` holds the system's error of a busy or blocked name.
ScratchName FreeScratchName(const WCHAR* path, DWORD* error);
