#include "sample_files.h"

namespace reliability {

e2e::SavedSettings PlayerSettings() {
    e2e::SavedSettings s;
    s.window_mode = 0;
    s.r8g8b8 = 0;
    s.depth24 = 0;
    s.player1 = 2;
    s.player2 = 0;
    s.pad1[0] = 2, s.pad1[1] = 3, s.pad1[2] = 4, s.pad1[3] = 9;
    s.pad2[0] = 5, s.pad2[1] = 6, s.pad2[2] = 7, s.pad2[3] = 10;
    s.draw_edge = 0;
    s.draw_effect = 0;
    s.sound = 0;
    return s;
}

std::string PlayerFile() {
    return e2e::FileText(PlayerSettings());
}

}  // namespace reliability
