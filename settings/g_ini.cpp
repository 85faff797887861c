#include "settings/mox_ini.h"

MoxIni g_ini;
