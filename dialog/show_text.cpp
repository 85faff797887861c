#include "dialog/show_text.h"

namespace {

constexpr UINT kJapaneseCodePage = 932;
// Room for the longest of the program's texts, with some to spare.
constexpr int kWideTextSize = 128;

// False when the system can't convert code page 932 (a Windows without the tables for
// East Asian languages). The texts then go to the ANSI calls as they always have, which
// read right on a Japanese system at least.
bool ToWide(const char* text, WCHAR (&wide)[kWideTextSize]) {
    return MultiByteToWideChar(kJapaneseCodePage, 0, text, -1, wide, kWideTextSize) > 0;
}

}  // namespace

void ShowTitle(HWND window, const char* text) {
    WCHAR wide[kWideTextSize];
    if (ToWide(text, wide)) {
        SetWindowTextW(window, wide);
    } else {
        SetWindowTextA(window, text);
    }
}

void ShowWarning(HWND owner, const char* text) {
    WCHAR wide[kWideTextSize];
    if (ToWide(text, wide)) {
        MessageBoxW(owner, wide, nullptr, MB_OK | MB_ICONWARNING);
    } else {
        MessageBoxA(owner, text, nullptr, MB_OK | MB_ICONWARNING);
    }
}
