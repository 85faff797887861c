// Runs the real dialog procedure on the running system: the title, the device boxes'
// open height and z-order, the unchanged tab order, the centring, the controllers opened
// only once the dialog is shown and drawn (on a thread of their own, handed to the dialog
// when it ends), never after a close that came first, and given back on the way out.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "dialog/config_dlg_proc.h"
#include "dialog/process_globals.h"
#include "input/mox_di_input.h"
#include "resources/resource_ids.h"
#include "settings/mox_ini.h"
#include "tests/support/check.h"

namespace {

// The title as a Japanese Windows shows it; code page 932's "～" is U+FF5E there.
const wchar_t kTitle[] = L"VelvetMoths\uFF5E銀砂時計\uFF5E Config KAZ7";

// The template's tab stops, in template order.
const int kTabOrder[] = {1020, 1028, 1012, 1022, 1030, 1032, 1034, 1023, 1031, 1033,
                         1035, 1011, 1013, 1010, 1003, 1009, 1001, 1016, 1,    1002};

void CheckOpenDialog(HWND dialog) {
    // Read as UTF-16: it must be Japanese whatever the system's ANSI code page (GetACP()).
    wchar_t title[128] = {};
    GetWindowTextW(dialog, title, 128);
    CHECK(wcscmp(title, kTitle) == 0, "title, ANSI code page %u", GetACP());

    for (int id : {IDC_PLAYER1_PAD, IDC_PLAYER2_PAD}) {
        HWND box = GetDlgItem(dialog, id);
        CHECK(SendMessageA(box, CB_GETCOUNT, 0, 0) == 3, "box %d items", id);
        char item[32] = {};
        SendMessageA(box, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
        CHECK(strcmp(item, "Joystick2") == 0, "box %d item 2 %s", id, item);
        RECT dropped;
        SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        RECT closed;
        GetWindowRect(box, &closed);
        // Wine reports the list alone where Windows reports box and list together.
        LONG open = dropped.bottom - dropped.top;
        LONG field = closed.bottom - closed.top;
        CHECK(open == 100 || open + field == 100, "box %d open height %ld (field %ld)", id, open,
              field);
    }
    CHECK(SendDlgItemMessageA(dialog, IDC_PLAYER1_PAD, CB_GETCURSEL, 0, 0) == 0, "player 1");
    CHECK(SendDlgItemMessageA(dialog, IDC_PLAYER2_PAD, CB_GETCURSEL, 0, 0) == 1, "player 2");

    HWND top = GetWindow(dialog, GW_CHILD);
    CHECK(GetDlgCtrlID(top) == IDC_PLAYER1_PAD, "top of the z-order: %d", GetDlgCtrlID(top));
    CHECK(GetDlgCtrlID(GetWindow(top, GW_HWNDNEXT)) == IDC_PLAYER2_PAD, "second in z-order");

    HWND control = GetNextDlgTabItem(dialog, nullptr, FALSE);
    for (int id : kTabOrder) {
        CHECK(GetDlgCtrlID(control) == id, "tab stop %d, expected %d", GetDlgCtrlID(control), id);
        control = GetNextDlgTabItem(dialog, control, FALSE);
    }
    CHECK(GetDlgCtrlID(control) == kTabOrder[0], "tab order wraps to the first");

    RECT rect;
    GetWindowRect(dialog, &rect);
    LONG left = (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2;
    LONG top_edge = (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
    CHECK(rect.left == left && rect.top == top_edge, "dialog at %ld,%ld, centred is %ld,%ld",
          rect.left, rect.top, left, top_edge);
    CHECK(g_input.di == nullptr && g_input.library == nullptr,
          "DirectInput opened before the dialog was shown");
}

// What a message loop does: every message waiting for this thread, until none is left.
void RunMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The dialog's loop until the controllers' opening, on its own thread, has handed them over.
// The opening starts only once the drawn dialog is idle, so the loop runs until the
// controllers are the dialog's thread's again and opened (g_input is read only then).
void RunMessagesUntilOpened() {
    RunMessages();
    const DWORD start = GetTickCount();
    while ((ControllersBeingOpened() || g_input.di == nullptr) && GetTickCount() - start < 10000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        RunMessages();
    }
    CHECK(!ControllersBeingOpened(), "the controllers' opening never ended");
}

void CheckControllersOpenedOnceDrawn(HWND dialog) {
    RunMessagesUntilOpened();
    CHECK(IsWindowVisible(dialog), "dialog shown before the controllers were opened");
    CHECK(!GetUpdateRect(dialog, nullptr, FALSE), "dialog left unpainted");
    CHECK(g_input.di != nullptr && g_input.library != nullptr, "DirectInput not opened");
    CHECK(g_input.kb.device == nullptr, "the keyboard was opened");
}

}  // namespace

int main() {
    g_instance = GetModuleHandleA(nullptr);
    g_ini.SetDefaultHigh();
    for (bool close_at_once : {false, true}) {
        for (int command : {IDC_EXIT, IDCANCEL, IDOK}) {
            g_launch = 0;
            HWND dialog = CreateDialogParamW(g_instance, MAKEINTRESOURCEW(IDD_CONFIG), nullptr,
                                             ConfigDlgProc, 0);
            CHECK(dialog != nullptr, "CreateDialogParam failed: %lu", GetLastError());
            if (!dialog) break;
            CheckOpenDialog(dialog);
            if (!close_at_once) CheckControllersOpenedOnceDrawn(dialog);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
            RunMessages();  // a close that came first leaves nothing to open afterwards
            // What the launcher does after the dialog.
            ReleaseControllersAfterDialog(kControllersWaitAfterDialogMs);
            CHECK(g_input.di == nullptr && g_input.library == nullptr,
                  "command %d%s: DirectInput kept", command, close_at_once ? " at once" : "");
            CHECK(g_launch == (command == IDOK), "command %d: launch flag %ld", command,
                  static_cast<long>(g_launch));
            DestroyWindow(dialog);
        }
    }
    return check::Finish();
}
