#include "dialog/settings_controls.h"

#include <cstdio>

#include "dialog/button_number.h"
#include "dialog/dialog_texts.h"
#include "resources/resource_ids.h"
#include "settings/mox_ini.h"

const int kButtonRows[kButtonRowCount] = {PAD_A, PAD_B, PAD_X, PAD_START};
const int kButtonColumns[kButtonColumnCount] = {DEVICE_JOYSTICK1, DEVICE_JOYSTICK2};
const int kButtonEdits[kButtonColumnCount][kButtonRowCount] = {
    {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START},
    {IDC_PAD2_A, IDC_PAD2_B, IDC_PAD2_X, IDC_PAD2_START},
};

namespace {

void SetCheck(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool IsChecked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SelectDevice(HWND dialog, int id, int32_t device) {
    // A device the boxes don't list (the fourth one, or a stray value from the file)
    // shows as no selection.
    WPARAM item = device >= 0 && device < kDeviceNameCount ? static_cast<WPARAM>(device)
                                                           : static_cast<WPARAM>(-1);
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, item, 0);
}

int32_t SelectedDevice(HWND dialog, int id) {
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

void ShowNumber(HWND dialog, int id, int32_t value) {
    char text[16];
    snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemTextA(dialog, id, text);
}

int32_t ReadNumber(HWND dialog, int id) {
    // More than the field's first characters, so that ButtonFieldNumber alone decides
    // how many of them count.
    char text[16];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    text[sizeof text - 1] = '\0';
    return ButtonFieldNumber(text);
}

}  // namespace

void SettingsToControls(HWND dialog) {
    SetCheck(dialog, IDC_FULLSCREEN, g_ini.WINDOW_MODE == 0);
    SetCheck(dialog, IDC_R8G8B8, g_ini.FULLSCREEN_R8G8B8 == 1);
    SetCheck(dialog, IDC_VSYNC, g_ini.VSYNC == 1);
    SetCheck(dialog, IDC_DEPTH24, g_ini.DEPTH_24 == 1);
    SetCheck(dialog, IDC_DRAW_EDGE, g_ini.DRAW_EDGE == 1);
    SetCheck(dialog, IDC_SOUND, g_ini.SOUND != 0);
    SelectDevice(dialog, IDC_PLAYER2_PAD, g_ini.PLAYER_PAD[1]);
    SelectDevice(dialog, IDC_PLAYER1_PAD, g_ini.PLAYER_PAD[0]);
    for (int c = 0; c < kButtonColumnCount; ++c) {
        for (int r = 0; r < kButtonRowCount; ++r) {
            ShowNumber(dialog, kButtonEdits[c][r],
                       g_ini.PAD_BUTTON[kButtonRows[r]][kButtonColumns[c]]);
        }
    }
}

void StoreSwitchesAndDevices(HWND dialog) {
    // Any checked state of "Fullscreen" counts; the other boxes must be plainly checked.
    g_ini.WINDOW_MODE = IsDlgButtonChecked(dialog, IDC_FULLSCREEN) != BST_UNCHECKED ? 0 : 1;
    g_ini.RESO = 1;
    g_ini.FULLSCREEN_R8G8B8 = IsChecked(dialog, IDC_R8G8B8) ? 1 : 0;
    g_ini.VSYNC = IsChecked(dialog, IDC_VSYNC) ? 1 : 0;
    g_ini.DEPTH_24 = IsChecked(dialog, IDC_DEPTH24) ? 1 : 0;
    g_ini.DRAW_EDGE = IsChecked(dialog, IDC_DRAW_EDGE) ? 1 : 0;
    g_ini.SOUND = IsChecked(dialog, IDC_SOUND) ? 1 : 0;
    g_ini.SYSTEM = 0;
    g_ini.PLAYER_PAD[0] = SelectedDevice(dialog, IDC_PLAYER1_PAD);
    g_ini.PLAYER_PAD[1] = SelectedDevice(dialog, IDC_PLAYER2_PAD);
}

void StoreButtonNumbers(HWND dialog) {
    for (int c = 0; c < kButtonColumnCount; ++c) {
        for (int r = 0; r < kButtonRowCount; ++r) {
            g_ini.PAD_BUTTON[kButtonRows[r]][kButtonColumns[c]] =
                ReadNumber(dialog, kButtonEdits[c][r]);
        }
    }
}
