// The configuration dialog (template IDD_CONFIG): it shows g_ini, applies the presets,
// stores the player's choices back into g_ini on the start button, and holds the game
// controllers open while it is shown.
#pragma once

#include "platform.h"

INT_PTR CALLBACK ConfigDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// After the dialog has closed: lets the controllers go once their opening has ended,
// waiting for it at most `wait_ms`. An opening that never ends (DirectInput stuck in the
// system) keeps them, and the process's end takes them.
void ReleaseControllersAfterDialog(DWORD wait_ms);

// How long the launcher waits for an opening still under way when the dialog closed.
constexpr DWORD kControllersWaitAfterDialogMs = 3000;
