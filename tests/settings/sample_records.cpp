#include "sample_records.h"

#include <cstring>

MoxIni RecordToSave(const samples::SavedSettings& s) {
    MoxIni ini;
    memset(&ini, 0, sizeof ini);
    ini.SetPadDefaults();
    strncpy(ini.VER, s.ver.c_str(), sizeof ini.VER - 1);
    ini.WINDOW_MODE = static_cast<int32_t>(s.window_mode);
    ini.RESO = static_cast<int32_t>(s.reso);
    ini.FULLSCREEN_R8G8B8 = static_cast<int32_t>(s.r8g8b8);
    ini.VSYNC = static_cast<int32_t>(s.vsync);
    ini.DEPTH_24 = static_cast<int32_t>(s.depth24);
    ini.PLAYER_PAD[0] = static_cast<int32_t>(s.player1);
    ini.PLAYER_PAD[1] = static_cast<int32_t>(s.player2);
    const int rows[4] = {PAD_A, PAD_B, PAD_X, PAD_START};
    for (int i = 0; i < 4; ++i) {
        ini.PAD_BUTTON[rows[i]][DEVICE_JOYSTICK1] = static_cast<int32_t>(s.pad1[i]);
        ini.PAD_BUTTON[rows[i]][DEVICE_JOYSTICK2] = static_cast<int32_t>(s.pad2[i]);
    }
    for (int device : {DEVICE_JOYSTICK1, DEVICE_JOYSTICK2}) {
        for (int row : {PAD_Y, PAD_L, PAD_R}) ini.PAD_BUTTON[row][device] = 0;
    }
    ini.DRAW_EDGE = static_cast<int32_t>(s.draw_edge);
    ini.DRAW_EFFECT = static_cast<int32_t>(s.draw_effect);
    ini.SOUND = static_cast<int32_t>(s.sound);
    ini.SYSTEM = static_cast<int32_t>(s.system);
    ini.DEBUG_FLAG = static_cast<int32_t>(s.debug_flag);
    return ini;
}

MoxIni RecordAsRead(const samples::SavedSettings& settings) {
    MoxIni ini = RecordToSave(settings);
    MoxIni defaults = ini;
    defaults.SetPadDefaults();
    for (int device : {DEVICE_JOYSTICK1, DEVICE_JOYSTICK2}) {
        for (int row : {PAD_Y, PAD_L, PAD_R}) {
            ini.PAD_BUTTON[row][device] = defaults.PAD_BUTTON[row][device];
        }
    }
    return ini;
}

std::string SettingsListing(const MoxIni& ini) {
    std::string out = "VER";
    for (unsigned char c : ini.VER) out += " " + std::to_string(c);
    out += "\n";
    const struct {
        const char* name;
        int32_t value;
    } fields[] = {{"WINDOW_MODE", ini.WINDOW_MODE},
                  {"FULLSCREEN_R8G8B8", ini.FULLSCREEN_R8G8B8},
                  {"VSYNC", ini.VSYNC},
                  {"DEPTH_24", ini.DEPTH_24},
                  {"SHADOWMAP", ini.SHADOWMAP},
                  {"RESO", ini.RESO},
                  {"DRAW_EDGE", ini.DRAW_EDGE},
                  {"DRAW_EFFECT", ini.DRAW_EFFECT},
                  {"TEX_Q", ini.TEX_Q},
                  {"SOUND", ini.SOUND},
                  {"SYSTEM", ini.SYSTEM},
                  {"DEBUG_FLAG", ini.DEBUG_FLAG}};
    for (const auto& f : fields) out += std::string(f.name) + " " + std::to_string(f.value) + "\n";
    for (int player = 0; player < 4; ++player) {
        out += "PLAYER_PAD[" + std::to_string(player) + "] " +
               std::to_string(ini.PLAYER_PAD[player]) + "\n";
    }
    for (int row = 0; row < PAD_ROWS; ++row) {
        out += "PAD_BUTTON[" + std::to_string(row) + "]";
        for (int device = 0; device < DEVICES; ++device) {
            out += " " + std::to_string(ini.PAD_BUTTON[row][device]);
        }
        out += "\n";
    }
    return out;
}
