// The one settings record of the game, shared with the game through "kaz7.ini".
#pragma once

#include <cstddef>
#include <cstdint>

// Rows of the button table: the game's buttons.
enum PadButtonRow { PAD_A = 0, PAD_B, PAD_X, PAD_Y, PAD_L, PAD_R, PAD_START, PAD_ROWS };

// Device indices: the columns of the button table and the values of PLAYER_PAD.
enum DeviceIndex {
    DEVICE_KEYBOARD = 0,
    DEVICE_JOYSTICK1,
    DEVICE_JOYSTICK2,
    DEVICE_FOURTH,
    DEVICES
};

// What LoadIni found.
enum LoadIniResult {
    LOAD_INI_READ = 0,          // read, and of the expected version
    LOAD_INI_USE_DEFAULTS = 1,  // no file yet, or one of another version (read all the same)
    LOAD_INI_UNREADABLE = 2,    // a file is there but could not be read: never to be written over
};

class MoxIni {
  public:
    // Reads the settings file at the ASCII `path`: a LoadIniResult. The record is cleared
    // unless the file was read.
    int LoadIni(const char* path, const char* expected_ver);
    // Writes the whole record to the settings file at the ASCII `path` (where that is a
    // link, to the file it points to). 0 only when the complete new file is in place; on
    // 1 the previous file is as it was.
    int SaveIni(const char* path);

    void SetPadDefaults();
    void SetDefaultHigh();
    void SetDefaultLow();

    // The file's bytes while LoadIni runs; nothing afterwards.
    uint8_t* data;
    uint32_t size;

    // The settings block: LoadIni clears VER through DEBUG_FLAG before it reads.
    char VER[28];
    int32_t WINDOW_MODE;
    int32_t FULLSCREEN_R8G8B8;
    int32_t VSYNC;
    int32_t DEPTH_24;
    int32_t SHADOWMAP;
    int32_t RESO;
    int32_t DRAW_EDGE;
    int32_t DRAW_EFFECT;
    int32_t TEX_Q;
    int32_t PLAYER_PAD[4];
    int32_t PAD_BUTTON[PAD_ROWS][DEVICES];
    int32_t SOUND;
    int32_t SYSTEM;
    int32_t DEBUG_FLAG;

  private:
    // Applies the text rules (ParseIniText) to data and size.
    void ParseIni();
};

extern MoxIni g_ini;
