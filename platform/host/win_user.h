// user32 stand-in: the dialog and message-box calls (filled in with the dialog).
#pragma once

#include "win_types.h"
