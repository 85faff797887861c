// Where the dialog goes as it opens.
#pragma once

#include "platform.h"

// Returns in *rect the window's own rectangle, moved so that it is centred on the primary
// screen. On a screen smaller than the window, left or top becomes negative.
void CenterRectOnScreen(HWND window, RECT* rect);

// The arithmetic of it: moves *rect, keeping its size, so that it is centred on a screen
// of the given size.
void CenterRect(RECT* rect, LONG screen_width, LONG screen_height);
