// The host world: a small stand-in for the Windows calls this program makes, so that
// every part builds and is tested natively. Written from what our code expects of each
// call; it is a test seam and never ships.
#pragma once

#include "win_dinput.h"
#include "win_kernel.h"
#include "win_library.h"
#include "win_process.h"
#include "win_thread.h"
#include "win_types.h"
#include "win_user.h"
