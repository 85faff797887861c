// How a save puts the new settings in place, decided once from what it saw on its way.
#pragma once

#include "platform.h"

enum class SaveWay {
    kSwap,     // the complete new file, forced to disk, renamed over the old one
    kInPlace,  // the old file rewritten where it is (write_in_place.h)
    kRefuse,   // neither: the old file stays as it was and the player is told
};

// What the save saw.
struct SaveSeen {
    bool file_there = false;  // the file (or the one its link names) is there and may be written
    DWORD step_error = NO_ERROR;   // the first step of the swap that failed, if any
    bool swap_impossible = false;  // the swap can't be made here (SwapCantBeMade)
};

// The rule: the swap, unless a step failed. Where the swap can't be made, for a reason that
// lies in what a swap needs beyond the file itself, a file that is there is rewritten in
// place. Any other failure (a holder that shares nothing, held beyond the budget; a full
// disk with no file yet; no file yet where no new file may be made) refuses.
SaveWay ChooseSaveWay(const SaveSeen& seen);

// Whether a step of the swap that failed with `error` on the scratch name `scratch_path`
// (or was `blocked` from it) shows the swap can't be made here: the scratch name is one the
// save can't use, the folder takes no new files, or the disk has no room for a second
// copy. The other reasons are the file's final name the system can't give (without it the
// name may be a link, which a rename would replace) and a rename refused for good while
// the file may still be written (swap_file.h).
bool SwapCantBeMade(DWORD error, bool blocked, const WCHAR* scratch_path);
