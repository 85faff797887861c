#include "dialog/center_rect_on_screen.h"

void CenterRectOnScreen(HWND window, RECT* rect) {
    GetWindowRect(window, rect);
    CenterRect(rect, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void CenterRect(RECT* rect, LONG screen_width, LONG screen_height) {
    LONG width = rect->right - rect->left;
    LONG height = rect->bottom - rect->top;
    rect->left = (screen_width - width) / 2;
    rect->top = (screen_height - height) / 2;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}
