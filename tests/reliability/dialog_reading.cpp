#include "dialog_reading.h"

#include <climits>
#include <cstring>

#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "launcher/launcher_texts.h"
#include "tests/support/windows_files.h"

namespace reliability {

int ButtonNumber(const std::wstring& text) {
    const std::string bytes = files::ToCp932(text).substr(0, 3);
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    int value = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        value = value * 10 + (bytes[i] - '0');
    }
    return negative ? -value : value;
}

DialogReading ReadDialog(const e2e::LauncherSession& run, unsigned draw_effect,
                         unsigned debug_flag) {
    DialogReading reading;
    samples::SavedSettings& s = reading.saved;
    s.window_mode = run.Checked(kFullscreen) ? 0 : 1;
    s.reso = 1;
    s.r8g8b8 = run.Checked(kR8G8B8);
    s.vsync = run.Checked(kVsync);
    s.depth24 = run.Checked(kDepth24);
    s.draw_edge = run.Checked(kDrawEdge);
    s.sound = run.Checked(kSound);
    s.system = 0;
    s.draw_effect = draw_effect;
    s.debug_flag = debug_flag;
    // No selection reads as -1, which the file holds as its unsigned value.
    s.player1 = static_cast<unsigned>(run.Selection(kPlayer1));
    s.player2 = static_cast<unsigned>(run.Selection(kPlayer2));
    if (s.player1 == s.player2) {
        reading.warning = kSameDeviceWarning;
        return reading;
    }
    int numbers[8];
    for (int i = 0; i < 8; ++i) numbers[i] = ButtonNumber(run.Text(kPadFields[i]));
    for (int i = 0; i < 8; ++i) {
        if (numbers[i] < 1 || numbers[i] > 16) {
            reading.warning = kButtonRangeWarning;
            return reading;
        }
        unsigned* column = i < 4 ? s.pad1 : s.pad2;
        column[i % 4] = static_cast<unsigned>(numbers[i]);
    }
    return reading;
}

bool IsWrittenFile(const std::string& bytes) {
    static const char* const kKeys[] = {
        "VER=",       "WINDOW_MODE=", "RESO=",        "FULLSCREEN_R8G8B8=",
        "VSYNC=",     "DEPTH_24=",    "PLAYER1_PAD=", "PLAYER2_PAD=",
        "PAD1_A=",    "PAD1_B=",      "PAD1_X=",      "PAD1_START=",
        "PAD2_A=",    "PAD2_B=",      "PAD2_X=",      "PAD2_START=",
        "DRAW_EDGE=", "DRAW_EFFECT=", "SOUND=",       "SYSTEM=",
        "DEBUG_FLAG="};
    const size_t kAlways = 20;
    size_t at = 0;
    size_t line = 0;
    for (; at < bytes.size() && line < sizeof kKeys / sizeof kKeys[0]; ++line) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) return false;
        const std::string text = bytes.substr(at, end - at);
        const size_t key_length = std::strlen(kKeys[line]);
        if (text.compare(0, key_length, kKeys[line]) != 0) return false;
        const std::string value = text.substr(key_length);
        if (line == 0) {
            if (value.find_first_of("\r\n") != std::string::npos) return false;
        } else {
            if (value.empty() || value.size() > 10) return false;
            if (value.find_first_not_of("0123456789") != std::string::npos) return false;
        }
        at = end + 2;
    }
    return at == bytes.size() && (line == kAlways || line == kAlways + 1);
}

}  // namespace reliability
