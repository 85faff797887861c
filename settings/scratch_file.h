// The save's own files beside "kaz7.ini": the new file and the save lock. One left behind
// read-only, hidden or system (copied from a disc, restored by a backup) is still the
// save's, and must neither block it nor pass its attributes on to "kaz7.ini".
#pragma once

#include "platform.h"

// Clears those attributes of a left-over scratch file; nothing when there is none.
void ReclaimScratchFile(const WCHAR* path);
