#include "dialog/config_dlg_proc.h"

#include "dialog/center_rect_on_screen.h"
#include "dialog/controller_opening.h"
#include "dialog/dialog_texts.h"
#include "dialog/pad_box_reader.h"
#include "dialog/pad_press.h"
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

// Posted by the opening as its last step: the controllers are about to be the dialog's.
constexpr UINT kControllersOpened = WM_APP + 1;
// The opening has nothing left to do but end once it has posted; the wait is a bound only.
constexpr DWORD kHandOverWaitMs = 1000;

// The dialog's timer that starts an opening. A timer message comes only when nothing else
// waits, painting included: so the first opening begins once the dialog is drawn and its
// thread idle, and a re-opening once the system's notices have stopped coming.
constexpr UINT_PTR kOpeningTimer = 2;
// After the first paint: a pause no player notices, in which the drawing reaches the
// screen before DirectInput's enumeration competes with it for the processor.
constexpr UINT kOpenAfterDrawnMs = 100;
// Devices came or went: a hub brings several at once, each with its notices, so each one
// restarts this wait and the controllers are opened once, after the last.
constexpr UINT kDeviceSettleMs = 250;

// The dialog whose controllers are still to be opened; null once they are, or once the
// dialog has closed, so that a close before the open leaves nothing to open afterwards.
HWND g_controllers_pending = nullptr;
// The dialog whose controllers follow the devices the system reports, from the request of
// its first opening until it closes; null otherwise.
HWND g_following = nullptr;
// Devices came or went while an opening held the controllers (it may have enumerated
// before they did): another opening follows it.
bool g_open_again = false;
ControllerOpening g_opening;
PadBoxReader g_pad_reader;

// The controllers while this thread holds them; null while they are being opened.
MoxDiInput* UsableControllers() {
    return g_opening.Running() ? nullptr : &g_input;
}

// The dialog's control that has the keyboard focus; 0 when the focus is elsewhere.
int FocusedControl(HWND dialog) {
    HWND focus = GetFocus();
    if (focus == nullptr) return 0;
    const int id = GetDlgCtrlID(focus);
    return GetDlgItem(dialog, id) == focus ? id : 0;
}

void FollowFocus(HWND dialog) {
    g_pad_reader.Follow(dialog, GetActiveWindow() == dialog, FocusedControl(dialog),
                        UsableControllers());
}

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

// Every way out of the dialog passes here, so the controllers are always let go: here,
// or, while their opening still holds them, by ReleaseControllersAfterDialog once it ends.
// The dialog closes at once either way.
INT_PTR CloseDialog(HWND dialog, INT_PTR result) {
    g_controllers_pending = nullptr;
    g_following = nullptr;
    g_open_again = false;
    KillTimer(dialog, kOpeningTimer);
    g_pad_reader.Stop(dialog);
    if (g_opening.Settle(0)) g_input.Release();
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
    g_following = nullptr;
    g_open_again = false;
    PostMessageA(dialog, kOpenControllers, 0, 0);
    return TRUE;
}

// The dialog manager takes this message before it shows the dialog, so the dialog is shown
// and drawn here first; the player then sees it, and the controllers are opened once the
// dialog's thread is idle after that.
INT_PTR OnOpenControllers(HWND dialog) {
    if (g_controllers_pending != dialog) return TRUE;
    g_controllers_pending = nullptr;
    if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    g_following = dialog;
    SetTimer(dialog, kOpeningTimer, kOpenAfterDrawnMs, nullptr);
    return TRUE;
}

// The controllers go to a new opening's thread; the box's reading stops until they are
// the dialog's again.
void StartOpening(HWND dialog) {
    g_pad_reader.Stop(dialog);
    g_opening.Start(&g_input, g_instance, dialog, kControllersOpened);
}

// An opening starts unless one is under way; then another follows it.
void OnOpeningTimer(HWND dialog) {
    KillTimer(dialog, kOpeningTimer);
    if (g_following != dialog) return;
    if (g_opening.Running()) {
        g_open_again = true;
        return;
    }
    StartOpening(dialog);
}

// Devices came or went. Before the first opening is asked for there is nothing to do: it
// enumerates later. After it, the controllers are opened again once the notices settle.
void OnDeviceChange(HWND dialog, WPARAM device_event) {
    if (g_following != dialog || !ControllersMayHaveChanged(device_event)) return;
    SetTimer(dialog, kOpeningTimer, kDeviceSettleMs, nullptr);
}

// The controllers become the dialog's, and a box that has the focus listens to its own;
// or, where devices changed meanwhile, they go straight to the next opening.
INT_PTR OnControllersOpened(HWND dialog) {
    if (!g_opening.Settle(kHandOverWaitMs)) return TRUE;
    if (g_open_again && g_following == dialog) {
        g_open_again = false;
        StartOpening(dialog);
        return TRUE;
    }
    FollowFocus(dialog);
    return TRUE;
}

INT_PTR OnTimer(HWND dialog, UINT_PTR timer) {
    if (timer == kOpeningTimer) {
        OnOpeningTimer(dialog);
        return TRUE;
    }
    if (timer != kPadTimer) return FALSE;
    // Focus and activation are looked at again each time, so no missed notice keeps a
    // controller read.
    FollowFocus(dialog);
    g_pad_reader.Read(dialog);
    return TRUE;
}

// A button-number box's focus notices. The box losing the focus stops the reading; the
// next one taking it, if any, starts it again for its own controller.
INT_PTR OnBoxNotice(HWND dialog, int id, int code) {
    if (code == EN_SETFOCUS) {
        g_pad_reader.Follow(dialog, GetActiveWindow() == dialog, id, UsableControllers());
    } else if (code == EN_KILLFOCUS) {
        g_pad_reader.Stop(dialog);
    }
    return FALSE;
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

INT_PTR OnCommand(HWND dialog, int id, int code) {
    if (ControllerOfBox(id) != kNoController) return OnBoxNotice(dialog, id, code);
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
            return OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
        case WM_ACTIVATE:
            // Left to the dialog manager as well, which moves the focus.
            g_pad_reader.Follow(dialog, LOWORD(wparam) != WA_INACTIVE, FocusedControl(dialog),
                                UsableControllers());
            return FALSE;
        case WM_TIMER:
            return OnTimer(dialog, wparam);
        case kOpenControllers:
            return OnOpenControllers(dialog);
        case kControllersOpened:
            return OnControllersOpened(dialog);
        case WM_DEVICECHANGE:
            OnDeviceChange(dialog, wparam);
            // The default answer stands: no query of the system is refused.
            return FALSE;
        default:
            return FALSE;
    }
}

bool ControllersBeingOpened() {
    return g_opening.Running();
}

bool ReleaseControllersAfterDialog(DWORD wait_ms) {
    if (!g_opening.Settle(wait_ms)) return false;
    g_input.Release();
    return true;
}
