// Why a file or the game could not be had, for whoever reads the launcher's debug output
// (a debugger, or a test driver): the player only sees the warning, which can't say why.
#pragma once

#include "platform.h"

// Writes "kaz7 config: <what>: error <number>: <the system's message>" and a line break.
// `what` is plain ASCII, such as "can't read kaz7.ini".
void ReportSystemError(const char* what, DWORD error);
