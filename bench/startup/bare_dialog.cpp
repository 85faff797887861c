// The floor for the launcher's start-up: the same dialog template shown modally by a
// program built the same way (a Unicode dialog, as the launcher's), with no settings file and
// no game controllers.
#include <windows.h>

#include "resources/resource_ids.h"

namespace {

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_CONFIG), nullptr, BareDialogProc, 0);
    return 0;
}
