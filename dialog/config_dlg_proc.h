// The configuration dialog (template IDD_CONFIG): it shows g_ini, applies the presets,
// stores the player's choices back into g_ini on the start button, and holds the game
// controllers open while it is shown.
#pragma once

#include "platform.h"

INT_PTR CALLBACK ConfigDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
