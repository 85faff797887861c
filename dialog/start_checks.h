// What the start button checks in g_ini before the game may start, in the order it checks.
#pragma once

#include "settings/mox_ini.h"

// The two players would share one controller (two empty device boxes count as one).
bool BothPlayersOnOneDevice(const MoxIni& ini);

// Every button number the dialog shows, for both joysticks, is one the game takes.
bool ButtonNumbersInRange(const MoxIni& ini);
