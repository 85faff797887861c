// The program's own texts on screen. They are code page 932 bytes; converted to UTF-16 and
// shown through the Unicode calls, they read as Japanese on a system of any language,
// where the ANSI calls would read them in the system's own code page.
#pragma once

#include "platform.h"

// Sets a window's title.
void ShowTitle(HWND window, const char* text);
// A warning box: one OK button, the warning icon and the system's default caption.
void ShowWarning(HWND owner, const char* text);
