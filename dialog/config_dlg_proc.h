// The configuration dialog (template IDD_CONFIG): it shows g_ini, applies the presets,
// stores the player's choices back into g_ini on the start button, and holds the game
// controllers open while it is shown, opened again when the system reports devices that
// came or went.
#pragma once

#include "platform.h"

INT_PTR CALLBACK ConfigDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The controllers' opening is under way: its thread holds them, as far as the dialog's
// thread has seen (they become the dialog's when it handles the opening's notice).
bool ControllersBeingOpened();

// After the dialog has closed: lets the controllers go once their opening has ended,
// waiting for it at most `wait_ms`. Returns false when the opening has not ended by then
// (DirectInput stuck in the system): it keeps them, and whatever it holds.
bool ReleaseControllersAfterDialog(DWORD wait_ms);

// How long the launcher waits for an opening still under way when the dialog closed.
constexpr DWORD kControllersWaitAfterDialogMs = 3000;
