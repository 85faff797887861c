// What the launcher writes to "kaz7.ini", and what its dialog shows, as plain values:
// the expectations of the scenarios.
#pragma once

#include <string>

namespace e2e {

// The settings a written file holds; starts as the High preset stored by the dialog.
struct SavedSettings {
    std::string ver = "KAZ7";
    unsigned window_mode = 1;
    unsigned reso = 1;
    unsigned r8g8b8 = 1;
    unsigned vsync = 1;
    unsigned depth24 = 1;
    unsigned player1 = 0;
    unsigned player2 = 1;
    unsigned pad1[4] = {1, 2, 3, 8};  // A, B, X, START of Joystick1
    unsigned pad2[4] = {1, 2, 3, 8};  // and of Joystick2
    unsigned draw_edge = 1;
    unsigned draw_effect = 1;
    unsigned sound = 1;
    unsigned system = 0;
    unsigned debug_flag = 0;  // a 21st line only when nonzero
};

// The file's bytes: 20 lines with CR LF (21 with a debug flag), in the writer's order.
std::string FileText(const SavedSettings& settings);

// The state of the dialog's controls.
struct ShownSettings {
    bool fullscreen = false;
    bool r8g8b8 = true;
    bool vsync = true;
    bool depth24 = true;
    bool draw_edge = true;
    bool sound = true;
    int player1 = 0;
    int player2 = 1;
    const wchar_t* pad1[4] = {L"1", L"2", L"3", L"8"};
    const wchar_t* pad2[4] = {L"1", L"2", L"3", L"8"};
};

}  // namespace e2e
