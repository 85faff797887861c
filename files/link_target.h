// The file a save writes: "kaz7.ini" itself or, where it is a link to a file elsewhere,
// that file, so that the link stays a link and its target gets the new settings.
#pragma once

#include "files/wide_path.h"

enum class LinkTarget {
    kNamed,        // `real` is the file's full name as the system gives it, links followed
    kNoFile,       // nothing of that name yet: `real` is the name in its folder's final
                   // name, or the name itself where the system can't say that
    kUnreachable,  // a name is there but leads to nothing (a link whose target is gone)
    kUnnamed,      // the file is there, but the system can't say its final name: `real` is
                   // the name itself, which may be a link and must only be written through
    kNoMemory,
};

// What `path` stands for, and its real name in `real`. Any other failure to open the name
// (a folder, no right to it) gives kNamed with the name itself, for the save's own checks
// of what is there to refuse.
LinkTarget FindLinkTarget(const WidePath& path, WidePath* real);

// The final name of the open `file`, links followed, as the system gives it; false when it
// can't say, or without memory.
bool FinalName(HANDLE file, WidePath* name);

// Whether a name whose file can't be opened, as not there, still shows up: a link whose
// target's drive, share or folder is gone.
bool NameLeadsNowhere(const WCHAR* path);
