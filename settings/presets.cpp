#include "settings/mox_ini.h"

void MoxIni::SetPadDefaults() {
    for (int player = 0; player < 4; ++player) PLAYER_PAD[player] = player;
    // Button 7 is deliberately left unassigned.
    static const int32_t kDefaultButton[PAD_ROWS] = {1, 2, 3, 4, 5, 6, 8};
    for (int row = 0; row < PAD_ROWS; ++row) {
        for (int device = 0; device < DEVICES; ++device) {
            PAD_BUTTON[row][device] = kDefaultButton[row];
        }
    }
}

void MoxIni::SetDefaultHigh() {
    WINDOW_MODE = 1;
    RESO = 1;
    FULLSCREEN_R8G8B8 = 1;
    VSYNC = 1;
    DEPTH_24 = 1;
    DRAW_EDGE = 1;
    DRAW_EFFECT = 1;
    SOUND = 2;
    SYSTEM = 0;
    DEBUG_FLAG = 0;
    SetPadDefaults();
}

void MoxIni::SetDefaultLow() {
    WINDOW_MODE = 1;
    RESO = 0;
    FULLSCREEN_R8G8B8 = 0;
    VSYNC = 1;
    DEPTH_24 = 0;
    DRAW_EDGE = 0;
    DRAW_EFFECT = 1;
    SOUND = 1;
    SYSTEM = 0;
    DEBUG_FLAG = 0;
    SetPadDefaults();
}
