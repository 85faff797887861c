#include "dialog/config_dlg_proc.h"

#include "dialog/center_rect_on_screen.h"
#include "dialog/dialog_texts.h"
#include "dialog/process_globals.h"
#include "dialog/settings_controls.h"
#include "dialog/show_text.h"
#include "dialog/start_checks.h"
#include "input/mox_di_input.h"
#include "resources/resource_ids.h"
#include "settings/mox_ini.h"

namespace {

// Height of a device box with its list dropped down, selection field included.
constexpr int kDroppedComboHeight = 100;

// Posted to the dialog as it opens: the controllers are opened once the dialog is on the
// screen, since their enumeration can keep the thread busy for seconds on some systems.
constexpr UINT kOpenControllers = WM_APP;

// The dialog whose controllers are still to be opened; null once they are, or once the
// dialog has closed, so that a close before the open leaves nothing to open afterwards.
HWND g_controllers_pending = nullptr;

void PrepareDeviceBox(HWND dialog, int id) {
    for (int i = 0; i < kDeviceNameCount; ++i) {
        SendDlgItemMessageA(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(kDeviceNames[i]));
    }
    HWND box = GetDlgItem(dialog, id);
    RECT rect;
    GetWindowRect(box, &rect);
    // No SWP_NOZORDER: the box also comes to the top, so its open list lies above the
    // controls below it.
    SetWindowPos(box, nullptr, 0, 0, rect.right - rect.left, kDroppedComboHeight, SWP_NOMOVE);
}

// Every way out of the dialog passes here, so the controllers are always let go.
INT_PTR CloseDialog(HWND dialog, INT_PTR result) {
    g_controllers_pending = nullptr;
    g_input.Release();
    EndDialog(dialog, result);
    return TRUE;
}

INT_PTR OnInitDialog(HWND dialog) {
    ShowTitle(dialog, kDialogTitle);
    PrepareDeviceBox(dialog, IDC_PLAYER2_PAD);
    PrepareDeviceBox(dialog, IDC_PLAYER1_PAD);
    SettingsToControls(dialog);
    RECT rect;
    CenterRectOnScreen(dialog, &rect);
    SetWindowPos(dialog, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, 0);
    g_controllers_pending = dialog;
    PostMessageA(dialog, kOpenControllers, 0, 0);
    return TRUE;
}

// The dialog manager takes this message before it shows the dialog, so the dialog is shown
// and drawn here first; the player then sees it while the controllers are opened.
INT_PTR OnOpenControllers(HWND dialog) {
    if (g_controllers_pending != dialog) return TRUE;
    g_controllers_pending = nullptr;
    if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The dialog works the same without any controller, so a failure is of no concern.
    g_input.Init(g_instance, dialog, 1);
    return TRUE;
}

INT_PTR OnStart(HWND dialog) {
    StoreSwitchesAndDevices(dialog);
    if (BothPlayersOnOneDevice(g_ini)) {
        ShowWarning(dialog, kSameDeviceWarning);
        return FALSE;
    }
    StoreButtonNumbers(dialog);
    if (!ButtonNumbersInRange(g_ini)) {
        ShowWarning(dialog, kButtonRangeWarning);
        return FALSE;
    }
    g_launch = 1;
    return CloseDialog(dialog, IDOK);
}

INT_PTR OnCommand(HWND dialog, int id) {
    switch (id) {
        case IDOK:
            return OnStart(dialog);
        case IDC_EXIT:
        case IDCANCEL:
            return CloseDialog(dialog, id);
        case IDC_HIGH:
            g_ini.SetDefaultHigh();
            SettingsToControls(dialog);
            return TRUE;
        case IDC_LOW:
            g_ini.SetDefaultLow();
            SettingsToControls(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK ConfigDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog);
        case WM_COMMAND:
            return OnCommand(dialog, LOWORD(wparam));
        case kOpenControllers:
            return OnOpenControllers(dialog);
        default:
            return FALSE;
    }
}
