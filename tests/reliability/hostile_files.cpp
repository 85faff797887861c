// Files a player, the game or a broken disk may leave behind. Each is loaded and shown,
// and the start button then writes a valid file holding what the dialog showed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cases.h"
#include "dialog/dialog_texts.h"
#include "dialog_controls.h"
#include "dialog_reading.h"
#include "launcher/launcher_texts.h"
#include "run_checks.h"
#include "tests/support/check.h"
#include "tests/support/sample_files.h"
#include "tests/support/windows_files.h"

namespace reliability {

namespace {

std::string RandomBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string TenThousandLines() {
    const char* const lines[] = {"PAD1_A=5",      "SOUND=1",       "; a comment",
                                 "UNKNOWN_KEY=3", "PLAYER1_PAD=0", "PLAYER2_PAD=1",
                                 "PAD2_START=12", "VSYNC=0",       "",
                                 "DRAW_EFFECT=1"};
    std::string text = "VER=KAZ7\r\n";
    for (int i = 1; i < 9999; ++i) text += std::string(lines[i % 10]) + "\r\n";
    return text + "DEBUG_FLAG=4\r\n";  // line 10,000
}

std::string LongValues() {
    return "VER=KAZ7\r\nPAD1_A=" + std::string(50, '9') + "\r\nSOUND=" + std::string(50, 'x') +
           "\r\nPLAYER1_PAD=" + std::string(50, '-') + "\r\nPAD2_B=" + std::string(50, ' ') +
           "\r\nVSYNC=00000000000000000000000000000000000000000000000001\r\n";
}

// Japanese text in comments and values: a comment, a value "音" and a full-width digit
// "３", then the version line; in code page 932 and in UTF-8.
const wchar_t kJapaneseLines[] = L"; 設定ファイル\r\nSOUND=音\r\nPAD1_B=３\r\n";
std::string Cp932Text() {
    return files::Encode(932, kJapaneseLines) + "VER=KAZ7\r\nPLAYER1_PAD=1\r\nPLAYER2_PAD=2\r\n";
}
std::string Utf8Text(bool byte_order_mark) {
    return std::string(byte_order_mark ? "\xef\xbb\xbf" : "") + "VER=KAZ7\r\n" +
           files::Encode(CP_UTF8, kJapaneseLines) + "PLAYER1_PAD=1\r\nPLAYER2_PAD=2\r\n";
}

std::string WithoutFinalLineEnd() {
    std::string text = samples::PlayerFile();
    return text.substr(0, text.size() - 2);
}

std::string MixedLineEnds() {
    const std::string text = samples::PlayerFile();
    const char* const ends[] = {"\n", "\r\n", "\r"};
    std::string mixed;
    size_t at = 0;
    for (int line = 0; at < text.size(); ++line) {
        const size_t end = text.find("\r\n", at);
        mixed += text.substr(at, end - at) + ends[line % 3];
        at = end + 2;
    }
    return mixed;
}

// The start button until it accepts: a warning is answered and what it names put right,
// as a player would.
bool StartUntilAccepted(LauncherRun& run, unsigned draw_effect, unsigned debug_flag,
                        DialogReading* accepted) {
    e2e::LauncherSession& session = run.Session();
    for (int attempt = 0; attempt < 3; ++attempt) {
        DialogReading reading = ReadDialog(session, draw_effect, debug_flag);
        session.PressLater(kStart);
        if (reading.warning == nullptr) {
            *accepted = reading;
            return true;
        }
        ExpectDialogWarning(session, reading.warning);
        if (std::strcmp(reading.warning, kSameDeviceWarning) == 0) {
            session.Select(kPlayer1, 0);
            session.Select(kPlayer2, 1);
        } else {
            const wchar_t* const defaults[4] = {L"1", L"2", L"3", L"8"};
            for (int i = 0; i < 8; ++i) {
                const int number = ButtonNumber(session.Text(kPadFields[i]));
                if (number < 1 || number > 16) session.SetText(kPadFields[i], defaults[i % 4]);
            }
        }
    }
    return CHECK(false, "the start button accepts the dialog after its warnings");
}

}  // namespace

void HostileFiles(const Programs& programs) {
    struct Case {
        const char* name;
        std::string bytes;
        // Not shown by the dialog: 1 and 0 after the High preset, 0 and the file's
        // DEBUG_FLAG after a file of this version.
        unsigned draw_effect;
        unsigned debug_flag;
        // The file written when the dialog is left as it shows; empty: only what it showed.
        std::string written;
    };
    const std::string high = samples::FileText(samples::SavedSettings());
    const Case cases[] = {
        {"empty", "", 1, 0, high},
        {"only NUL bytes", std::string(4096, '\0'), 1, 0, high},
        {"1 MiB of random bytes", RandomBytes(1 << 20, 7), 1, 0, high},
        {"10,000 lines", TenThousandLines(), 0, 4, ""},
        {"VER of 200 characters", "VER=KAZ7" + std::string(196, 'x') + "\r\nSOUND=0\r\n", 1, 0,
         high},
        {"VER of 200 digits", "VER=" + std::string(200, '7') + "\r\nSOUND=0\r\n", 1, 0, high},
        {"values of 50 characters", LongValues(), 0, 0, ""},
        {"code page 932 text", Cp932Text(), 0, 0, ""},
        {"UTF-8 text", Utf8Text(false), 0, 0, ""},
        // An editor's byte order mark hides nothing: read as the file without it, and
        // written back without it.
        {"UTF-8 text after a byte order mark", Utf8Text(true), 0, 0, ""},
        {"no final line end", WithoutFinalLineEnd(), 0, 0, samples::PlayerFile()},
        {"LF, CR LF and CR mixed", MixedLineEnds(), 0, 0, samples::PlayerFile()},
    };
    for (const Case& c : cases) {
        const check::Context context(std::string("hostile file, ") + c.name);
        const int failures_before = check::Failures();
        LauncherRun run(programs, &c.bytes);
        DialogReading accepted;
        if (run.Ready() && run.Open() &&
            StartUntilAccepted(run, c.draw_effect, c.debug_flag, &accepted)) {
            DWORD exit_code = 1;
            if (run.WaitForExit(&exit_code)) CHECK_NUM(exit_code, 0);
            const std::string expected = samples::FileText(accepted.saved);
            if (!c.written.empty()) CHECK_TEXT(expected, c.written);
            ExpectSaved(run, expected);
        }
        ReportCase("hostile file", c.name, failures_before, run);
    }
}

}  // namespace reliability
