/*
 * Builds the text of settings files for tests, each line a key, an equals sign and a value, ended
 * by CR LF. One path formats a settings struct line by line, and the player's file takes it; the
 * High file is a fixed literal that bypasses the formatter.
 */
#include "sample_files.h"

#include <cstdio>

namespace samples {

namespace {
// Appends to the text. The longest key passed here has 17 characters, so with "=", ten digits, CR
// LF and the terminator a line needs 31 of the 64 bytes.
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
    // The columns follow the index order of pad1 and pad2, so the two must change together.
    const char* keys[2][4] = {{"PAD1_A", "PAD1_B", "PAD1_X", "PAD1_START"},
                              {"PAD2_A", "PAD2_B", "PAD2_X", "PAD2_START"}};
    for (int i = 0; i < 4; ++i) Line(&text, keys[0][i], s.pad1[i]);
    for (int i = 0; i < 4; ++i) Line(&text, keys[1][i], s.pad2[i]);
    Line(&text, "DRAW_EDGE", s.draw_edge);
    Line(&text, "DRAW_EFFECT", s.draw_effect);
    Line(&text, "SOUND", s.sound);
    Line(&text, "SYSTEM", s.system);
    // Zero leaves the whole line out rather than writing "DEBUG_FLAG=0".
    if (s.debug_flag != 0) Line(&text, "DEBUG_FLAG", s.debug_flag);
    return text;
}

// Typed out rather than formatted: the writer's tests compare against these bytes.
std::string HighFile() {
    return "VER=KAZ7\r\n"
           "WINDOW_MODE=1\r\n"
           "RESO=1\r\n"
           "FULLSCREEN_R8G8B8=1\r\n"
           "VSYNC=1\r\n"
           "DEPTH_24=1\r\n"
           "PLAYER1_PAD=0\r\n"
           "PLAYER2_PAD=1\r\n"
           "PAD1_A=1\r\n"
           "PAD1_B=2\r\n"
           "PAD1_X=3\r\n"
           "PAD1_START=8\r\n"
           "PAD2_A=1\r\n"
           "PAD2_B=2\r\n"
           "PAD2_X=3\r\n"
           "PAD2_START=8\r\n"
           "DRAW_EDGE=1\r\n"
           "DRAW_EFFECT=1\r\n"
           "SOUND=1\r\n"
           "SYSTEM=0\r\n";
}

SavedSettings PlayerSettings() {
    // Fields not set below keep the struct's defaults: ver, reso, vsync, system and a zero
    // debug_flag, so the file has 20 lines.
    SavedSettings s;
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
    return FileText(PlayerSettings());
}

}  // namespace samples
