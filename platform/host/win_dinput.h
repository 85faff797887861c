// DirectInput 8 stand-in (filled in with the input devices).
#pragma once

#include "win_types.h"
