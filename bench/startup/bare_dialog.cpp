// The floor for the launcher's start-up: the same dialog template shown modally by a
// program built the same way (a Unicode dialog, as the launcher's), with no settings file and
// no game controllers. Built a second time with KAZ7_SLOW_PAINT, it takes 500 ms longer over
// its first paint, so that the benchmark's painted detection can be seen to wait for it.
#include <windows.h>

#include "resources/resource_ids.h"

namespace {

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
#ifdef KAZ7_SLOW_PAINT
    static bool painted_once = false;
    if (message == WM_PAINT && !painted_once) {
        painted_once = true;
        Sleep(500);
        return FALSE;  // the dialog's own painting follows
    }
#endif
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
