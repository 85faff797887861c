// The test DirectInput's record of what the program did with it: one line per event,
// "<process id> <event>", appended to the file KAZ7_DINPUT8_LOG names (nothing without it).
// Every line is appended and the file closed again at once, so that two threads of the
// program, and a process that is killed, leave whole lines.
#pragma once

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
