// The peer reader: libinih's ini_parse_string filling the same record through the same
// key table and the same value rule, so the two differ only in how lines are found.
#pragma once

#include "settings/mox_ini.h"

// As LoadIni does after it has the bytes: clear, pad defaults, every line, the VER check.
int LoadWithInih(MoxIni& ini, const char* bytes, const char* expected_ver);
