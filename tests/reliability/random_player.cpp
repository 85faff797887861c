#include "random_player.h"

#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "launcher/launcher_texts.h"

namespace reliability {

namespace {

// Replaces a field's text as a player would: select it all, then type each character.
void Type(const e2e::LauncherSession& session, int id, const std::wstring& text) {
    HWND field = GetDlgItem(session.Dialog(), id);
    SendMessageW(field, EM_SETSEL, 0, -1);
    if (text.empty()) SendMessageW(field, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text) SendMessageW(field, WM_CHAR, c, 1);
}

}  // namespace

void RandomPlayer::SetCheckBox(const e2e::LauncherSession& session) {
    session.SetChecked(kCheckBoxes[Below(6)], Below(2) == 1);
}

void RandomPlayer::ChooseDevice(const e2e::LauncherSession& session) {
    session.Select(Below(2) ? kPlayer1 : kPlayer2, static_cast<int>(Below(3)));
}

void RandomPlayer::EnterText(const e2e::LauncherSession& session, std::string* what) {
    const int id = kPadFields[Below(8)];
    const std::wstring text = RandomText();
    const bool typed = Below(2) == 1;
    if (typed) {
        Type(session, id, text);
    } else {
        session.SetText(id, text);
    }
    *what = std::string(typed ? "typed " : "pasted ") + std::to_string(text.size()) +
            " characters into " + std::to_string(id);
}

void RandomPlayer::EnterValidNumber(const e2e::LauncherSession& session) {
    session.SetText(kPadFields[Below(8)], std::to_wstring(1 + Below(16)));
}

std::wstring RandomPlayer::RandomCharacters(size_t length) {
    // Digits, blanks, signs, letters, Japanese (kana, kanji, full-width digits, the
    // ideographic space), accented Latin, and a character outside the basic plane.
    static const wchar_t kPool[] =
        L"0123456789 +-\tabcXYZ"
        L"\u3042\u30dc\u30bf\u30f3\u5341\u516d\uff11\uff16\u3000\u00e9\u00df\U0001F3AE";
    std::wstring text;
    while (text.size() < length) {
        // The pool ends with the pair and the final zero: the pair is only picked whole.
        const wchar_t c = kPool[Below(sizeof kPool / sizeof kPool[0] - 2)];
        text += c;
        // Keep a surrogate pair whole.
        if (c >= 0xD800 && c <= 0xDBFF) text += kPool[sizeof kPool / sizeof kPool[0] - 2];
    }
    return text;
}

std::wstring RandomPlayer::RandomText() {
    static const wchar_t* const kShapes[] = {L" 7",
                                             L"+3",
                                             L"-2",
                                             L"\t9",
                                             L"007",
                                             L"0012",
                                             L"16x",
                                             L"\uff15",
                                             L"\u3000"
                                             L"5",
                                             L"\u5341\u516d",
                                             L"",
                                             L"1001"};
    switch (Below(6)) {
        case 0:
            return std::to_wstring(1 + Below(16));
        case 1:
            return std::to_wstring(Below(1000));
        case 2:
            return std::wstring(100 + Below(300), static_cast<wchar_t>(L'0' + Below(10)));
        case 3:
            return kShapes[Below(sizeof kShapes / sizeof kShapes[0])];
        case 4:
            return RandomCharacters(1 + Below(4));
        default:
            return RandomCharacters(50 + Below(250));
    }
}

}  // namespace reliability
