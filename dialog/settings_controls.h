// The two copies between g_ini and the dialog's controls, side by side: the dialog shows
// g_ini as it opens and after a preset button; the start button stores the controls back.
#pragma once

#include "platform.h"

// Copies g_ini into the dialog's controls.
void SettingsToControls(HWND dialog);

// The switches and the two players' devices (a device box without a selection gives -1).
// RESO and SYSTEM are set to the only values this launcher offers.
void StoreSwitchesAndDevices(HWND dialog);

// The eight button numbers of the two joysticks, from the edit fields.
void StoreButtonNumbers(HWND dialog);

// The dialog's edit fields for the button numbers: rows A, B, X and START of joystick 1,
// then of joystick 2.
constexpr int kButtonRowCount = 4;
constexpr int kButtonColumnCount = 2;
extern const int kButtonRows[kButtonRowCount];
extern const int kButtonColumns[kButtonColumnCount];
extern const int kButtonEdits[kButtonColumnCount][kButtonRowCount];
