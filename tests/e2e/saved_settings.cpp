#include "saved_settings.h"

#include <cstdio>

namespace e2e {

namespace {
void Line(std::string* text, const char* key, unsigned value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s=%u\r\n", key, value);
    *text += buffer;
}
}  // namespace

std::string FileText(const SavedSettings& s) {
    std::string text = "VER=" + s.ver + "\r\n";
    Line(&text, "WINDOW_MODE", s.window_mode);
    Line(&text, "RESO", s.reso);
    Line(&text, "FULLSCREEN_R8G8B8", s.r8g8b8);
    Line(&text, "VSYNC", s.vsync);
    Line(&text, "DEPTH_24", s.depth24);
    Line(&text, "PLAYER1_PAD", s.player1);
    Line(&text, "PLAYER2_PAD", s.player2);
    const char* keys[2][4] = {{"PAD1_A", "PAD1_B", "PAD1_X", "PAD1_START"},
                              {"PAD2_A", "PAD2_B", "PAD2_X", "PAD2_START"}};
    for (int i = 0; i < 4; ++i) Line(&text, keys[0][i], s.pad1[i]);
    for (int i = 0; i < 4; ++i) Line(&text, keys[1][i], s.pad2[i]);
    Line(&text, "DRAW_EDGE", s.draw_edge);
    Line(&text, "DRAW_EFFECT", s.draw_effect);
    Line(&text, "SOUND", s.sound);
    Line(&text, "SYSTEM", s.system);
    if (s.debug_flag != 0) Line(&text, "DEBUG_FLAG", s.debug_flag);
    return text;
}

}  // namespace e2e
