// The settings files the tests start from and expect, in one place for the host tests,
// the Windows test programs, the end-to-end suite and the reliability suite.
#pragma once

#include <string>

namespace samples {

// What a "kaz7.ini" written by the launcher holds, as plain values. Starts as the High
// preset as the dialog stores it.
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

// The file the launcher writes after the High preset, byte for byte.
std::string HighFile();

// A player's file as the launcher writes it, with values away from the High preset, so
// that a fall-back to the preset shows.
SavedSettings PlayerSettings();
std::string PlayerFile();

}  // namespace samples
