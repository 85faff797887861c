#include "settings/ini_keys.h"

#include <cstring>

#include "settings/MoxIni.h"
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
constexpr IniReadKey kIniReadKeys[] = {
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

namespace {

// The reader's key index. Every key ends with its only "=", so a line that begins with a
// key has its first "=" exactly where the key ends: the bytes before that "=" pick one
// slot of a small perfect hash table, and one comparison settles it. This gives the
// same answer as trying every key in turn, for a fraction of the work.
constexpr size_t kKeyCount = sizeof(kIniReadKeys) / sizeof(kIniReadKeys[0]);
constexpr int kSlotBits = 6;
constexpr size_t kSlotCount = size_t{1} << kSlotBits;
constexpr uint8_t kNoKey = 0xFF;
static_assert(kKeyCount < kNoKey && kKeyCount <= kSlotCount, "slot entries are key numbers");

constexpr size_t LongestKey() {
    size_t longest = 0;
    for (const IniReadKey& k : kIniReadKeys)
        longest = k.key_length > longest ? k.key_length : longest;
    return longest;
}
constexpr size_t kLongestKey = LongestKey();

// The name's bytes (the key without its "=") folded into 32 bits.
constexpr uint32_t NameHash(uint32_t hash, uint8_t byte) {
    return hash * 31u + byte;
}
constexpr size_t SlotOf(uint32_t hash, uint32_t multiplier) {
    return static_cast<size_t>(static_cast<uint32_t>(hash * multiplier) >> (32 - kSlotBits));
}

struct KeyIndex {
    uint32_t multiplier;
    uint8_t slot_key[kSlotCount];
};

constexpr uint32_t KeyHash(const IniReadKey& k) {
    uint32_t hash = 0;
    for (size_t i = 0; i + 1 < k.key_length; ++i)
        hash = NameHash(hash, static_cast<uint8_t>(k.key[i]));
    return hash;
}

// Tries multipliers until every key has a slot of its own; built by the compiler, so a
// new key can never share a slot unnoticed.
constexpr KeyIndex BuildKeyIndex() {
    uint32_t multiplier = 0x9E3779B1u;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        KeyIndex index{multiplier, {}};
        for (uint8_t& s : index.slot_key) s = kNoKey;
        bool distinct = true;
        for (size_t k = 0; k < kKeyCount && distinct; ++k) {
            uint8_t& s = index.slot_key[SlotOf(KeyHash(kIniReadKeys[k]), multiplier)];
            distinct = s == kNoKey;
            s = static_cast<uint8_t>(k);
        }
        if (distinct) return index;
        multiplier = multiplier * 1664525u + 1013904223u;
        multiplier |= 1u;
    }
    return KeyIndex{0, {}};
}
constexpr KeyIndex kKeyIndex = BuildKeyIndex();
static_assert(kKeyIndex.multiplier != 0, "no multiplier gives every key its own slot");

}  // namespace

const IniReadKey* FindIniReadKey(const char* line) {
    uint32_t hash = 0;
    for (size_t i = 0; i < kLongestKey; ++i) {
        const uint8_t byte = static_cast<uint8_t>(line[i]);
        if (byte == 0) return nullptr;
        if (byte == '=') {
            const uint8_t k = kKeyIndex.slot_key[SlotOf(hash, kKeyIndex.multiplier)];
            if (k == kNoKey) return nullptr;
            const IniReadKey& key = kIniReadKeys[k];
            if (key.key_length != i + 1 || memcmp(line, key.key, i) != 0) return nullptr;
            return &key;
        }
        hash = NameHash(hash, byte);
    }
    return nullptr;
}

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
