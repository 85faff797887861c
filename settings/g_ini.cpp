#include "settings/MoxIni.h"

MoxIni g_ini;
