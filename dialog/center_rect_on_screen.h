// Where the dialog goes as it opens.
#pragma once

#include "platform.h"

// Moves *rect, keeping its size, so that it is centred on a screen of the given size.
// On a screen smaller than the rectangle, left or top becomes negative.
void CenterRectOnScreen(RECT* rect, LONG screen_width, LONG screen_height);
