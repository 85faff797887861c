#include "settings/ini_keys.h"

#include <cstring>

#include "settings/mox_ini.h"
#include "settings/record_layout.h"

#define KAZ7_FIELD(f) static_cast<uint16_t>(offsetof(MoxIni, f))
#define KAZ7_READ(k, f) \
    { k, sizeof(k) - 1, KAZ7_FIELD(f), sizeof(MoxIni::f) }
#define KAZ7_READ_PAD(k, row, dev)                                                               \
    {                                                                                            \
        k, sizeof(k) - 1,                                                                        \
            static_cast<uint16_t>(offsetof(MoxIni, PAD_BUTTON) + ((row)*DEVICES + (dev)) * 4), 4 \
    }
#define KAZ7_WRITE_PAD(k, row, dev, when)                                                     \
    {                                                                                         \
        k, static_cast<uint16_t>(offsetof(MoxIni, PAD_BUTTON) + ((row)*DEVICES + (dev)) * 4), \
            false, when                                                                       \
    }

// No key is a prefix of another, so a line matches at most one.
const IniReadKey kIniReadKeys[] = {
    KAZ7_READ("VER=", VER),
    KAZ7_READ("WINDOW_MODE=", WINDOW_MODE),
    KAZ7_READ("RESO=", RESO),
    KAZ7_READ("DEPTH_24=", DEPTH_24),
    KAZ7_READ("FULLSCREEN_R8G8B8=", FULLSCREEN_R8G8B8),
    KAZ7_READ("VSYNC=", VSYNC),
    KAZ7_READ("SHADOWMAP=", SHADOWMAP),
    KAZ7_READ("DRAW_EDGE=", DRAW_EDGE),
    KAZ7_READ("PLAYER1_PAD=", PLAYER_PAD[0]),
    KAZ7_READ("PLAYER2_PAD=", PLAYER_PAD[1]),
    KAZ7_READ_PAD("PAD1_A=", PAD_A, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD1_B=", PAD_B, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD1_X=", PAD_X, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD1_Y=", PAD_Y, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD1_L=", PAD_L, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD1_R=", PAD_R, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD1_START=", PAD_START, DEVICE_JOYSTICK1),
    KAZ7_READ_PAD("PAD2_A=", PAD_A, DEVICE_JOYSTICK2),
    KAZ7_READ_PAD("PAD2_B=", PAD_B, DEVICE_JOYSTICK2),
    KAZ7_READ_PAD("PAD2_X=", PAD_X, DEVICE_JOYSTICK2),
    KAZ7_READ_PAD("PAD2_Y=", PAD_Y, DEVICE_JOYSTICK2),
    KAZ7_READ_PAD("PAD2_L=", PAD_L, DEVICE_JOYSTICK2),
    KAZ7_READ_PAD("PAD2_R=", PAD_R, DEVICE_JOYSTICK2),
    KAZ7_READ_PAD("PAD2_START=", PAD_START, DEVICE_JOYSTICK2),
    KAZ7_READ("TEX_Q=", TEX_Q),
    KAZ7_READ("SOUND=", SOUND),
    KAZ7_READ("SYSTEM=", SYSTEM),
    KAZ7_READ("DEBUG_FLAG=", DEBUG_FLAG),
};
const size_t kIniReadKeyCount = sizeof(kIniReadKeys) / sizeof(kIniReadKeys[0]);

// The file's line order. The game reads SHADOWMAP and TEX_Q but the launcher never
// writes them; DRAW_EFFECT is written but never read back.
const IniWriteLine kIniWriteLines[] = {
    {"VER=", KAZ7_FIELD(VER), true, WRITE_ALWAYS},
    {"WINDOW_MODE=", KAZ7_FIELD(WINDOW_MODE), false, WRITE_ALWAYS},
    {"RESO=", KAZ7_FIELD(RESO), false, WRITE_ALWAYS},
    {"FULLSCREEN_R8G8B8=", KAZ7_FIELD(FULLSCREEN_R8G8B8), false, WRITE_ALWAYS},
    {"VSYNC=", KAZ7_FIELD(VSYNC), false, WRITE_ALWAYS},
    {"DEPTH_24=", KAZ7_FIELD(DEPTH_24), false, WRITE_ALWAYS},
    {"PLAYER1_PAD=", KAZ7_FIELD(PLAYER_PAD[0]), false, WRITE_ALWAYS},
    {"PLAYER2_PAD=", KAZ7_FIELD(PLAYER_PAD[1]), false, WRITE_ALWAYS},
    KAZ7_WRITE_PAD("PAD1_A=", PAD_A, DEVICE_JOYSTICK1, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD1_B=", PAD_B, DEVICE_JOYSTICK1, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD1_X=", PAD_X, DEVICE_JOYSTICK1, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD1_Y=", PAD_Y, DEVICE_JOYSTICK1, WRITE_IF_NONZERO),
    KAZ7_WRITE_PAD("PAD1_L=", PAD_L, DEVICE_JOYSTICK1, WRITE_IF_NONZERO),
    KAZ7_WRITE_PAD("PAD1_R=", PAD_R, DEVICE_JOYSTICK1, WRITE_IF_NONZERO),
    KAZ7_WRITE_PAD("PAD1_START=", PAD_START, DEVICE_JOYSTICK1, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD2_A=", PAD_A, DEVICE_JOYSTICK2, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD2_B=", PAD_B, DEVICE_JOYSTICK2, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD2_X=", PAD_X, DEVICE_JOYSTICK2, WRITE_ALWAYS),
    KAZ7_WRITE_PAD("PAD2_Y=", PAD_Y, DEVICE_JOYSTICK2, WRITE_IF_NONZERO),
    KAZ7_WRITE_PAD("PAD2_L=", PAD_L, DEVICE_JOYSTICK2, WRITE_IF_NONZERO),
    KAZ7_WRITE_PAD("PAD2_R=", PAD_R, DEVICE_JOYSTICK2, WRITE_IF_NONZERO),
    KAZ7_WRITE_PAD("PAD2_START=", PAD_START, DEVICE_JOYSTICK2, WRITE_ALWAYS),
    {"DRAW_EDGE=", KAZ7_FIELD(DRAW_EDGE), false, WRITE_ALWAYS},
    {"DRAW_EFFECT=", KAZ7_FIELD(DRAW_EFFECT), false, WRITE_ALWAYS},
    {"SOUND=", KAZ7_FIELD(SOUND), false, WRITE_ALWAYS},
    {"SYSTEM=", KAZ7_FIELD(SYSTEM), false, WRITE_ALWAYS},
    {"DEBUG_FLAG=", KAZ7_FIELD(DEBUG_FLAG), false, WRITE_IF_NONZERO},
};
const size_t kIniWriteLineCount = sizeof(kIniWriteLines) / sizeof(kIniWriteLines[0]);

// Every key ends with its only "=", so the name before a line's first "=" is the key's
// name exactly when the line begins with that key.
const IniReadKey* FindIniReadKey(const char* name, size_t name_length) {
    for (const IniReadKey& key : kIniReadKeys) {
        if (key.key_length == name_length + 1u && key.key[0] == name[0] &&
            memcmp(key.key, name, name_length) == 0) {
            return &key;
        }
    }
    return nullptr;
}
