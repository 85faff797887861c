// Helps take a picture of a running launcher's dialog (tests/e2e/show_dialog.sh):
//   dialog_picture wait-dialog    waits until the dialog shows and is painted, prints where
//                                 it is on the screen as X geometry (WxH+X+Y)
//   dialog_picture close-dialog   presses its "Exit" button
// Small on purpose: scripts/run.sh builds it with the launcher alone.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "dialog/dialog_texts.h"
#include "dialog_controls.h"

namespace {

HWND FindLauncherDialog() {
    // The title is code page 932 text, whatever the system's ANSI code page.
    wchar_t title[128] = {};
    MultiByteToWideChar(932, 0, kDialogTitle, -1, title, sizeof title / sizeof title[0]);
    return FindWindowW(L"#32770", title);
}

BOOL CALLBACK FindPendingControl(HWND control, LPARAM pending) {
    if (GetUpdateRect(control, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(pending) = true;
        return FALSE;
    }
    return TRUE;
}

// Painted: visible, no update region left on the dialog or any control, and still none
// once the dialog has answered a message (Wine clears the region as painting starts, not
// as it ends).
bool Painted(HWND dialog) {
    for (int round = 0; round < 2; ++round) {
        if (!IsWindowVisible(dialog) || GetUpdateRect(dialog, nullptr, FALSE)) return false;
        bool pending = false;
        EnumChildWindows(dialog, FindPendingControl, reinterpret_cast<LPARAM>(&pending));
        if (pending) return false;
        DWORD_PTR result = 0;
        if (round == 0 &&
            !SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) {
            return false;
        }
    }
    return true;
}

int WaitDialog() {
    const DWORD kPollMs = 50;
    // Painted twice in a row, a poll apart: Wine hands what was painted to the X server
    // as the dialog waits for its next message.
    bool painted_before = false;
    for (DWORD waited = 0; waited < 30000; waited += kPollMs) {
        HWND dialog = FindLauncherDialog();
        const bool painted = dialog && Painted(dialog);
        if (painted && painted_before) {
            RECT r;
            GetWindowRect(dialog, &r);
            std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
            return 0;
        }
        painted_before = painted;
        Sleep(kPollMs);
    }
    std::printf("no launcher dialog\n");
    return 1;
}

int CloseDialog() {
    HWND dialog = FindLauncherDialog();
    if (!dialog) {
        std::printf("no launcher dialog\n");
        return 1;
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kExit, BN_CLICKED), 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "wait-dialog") == 0) return WaitDialog();
    if (argc == 2 && std::strcmp(argv[1], "close-dialog") == 0) return CloseDialog();
    std::printf("usage: dialog_picture wait-dialog | close-dialog\n");
    return 2;
}
