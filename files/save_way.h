// How a save puts the new settings in place, decided once from what it saw on its way.
#pragma once

#include "platform.h"

enum class SaveWay {
    kSwap,     // the complete new file, forced to disk, renamed over the old one
    kInPlace,  // the old file rewritten where it is (write_in_place.h)
    kRefuse,   // neither: the old file stays as it was and the player is told
};

// What the save saw. Until a step fails, only the first three are filled in.
struct SaveSeen {
    bool file_there = false;  // the file (or the one its link names) is there and may be written
    bool name_known = true;   // the system gave the file's final name
    DWORD step_error = NO_ERROR;          // the first step of the swap that failed, if any
    bool scratch_blocked = false;         // kaz7.ini.lck or .new is a name the save can't use
    bool folder_refused = false;          // the folder takes no new files
    bool no_room = false;                 // no room on the disk for a second copy
    bool writable_beside_holder = false;  // the rename was refused, yet the file opens for
                                          // writing beside whoever has it open
};

// The rule: the swap, unless it can't be made. Then a file that is there is rewritten in
// place where the reason lies in what a swap needs beyond the file itself: its final name
// (without it, the name may be a link, and a rename would replace the link), scratch names
// of its own, a folder that takes new files, room for a second copy, a file no other
// program has open without sharing deleting. Any other failure (a holder that shares
// nothing, held beyond the budget; a full disk; no file yet) refuses.
SaveWay ChooseSaveWay(const SaveSeen& seen);
