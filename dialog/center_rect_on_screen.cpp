#include "dialog/config_dlg_proc.h"

void CenterRectOnScreen(HWND window, RECT* rect) {
    GetWindowRect(window, rect);
    LONG width = rect->right - rect->left;
    LONG height = rect->bottom - rect->top;
    rect->left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    rect->top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}
