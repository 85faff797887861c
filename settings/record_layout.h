// The settings block is shared memory layout with the game's own reader: 32-bit fields,
// a 28-byte VER, and the button table as 7 rows of 4 device columns, row-major.
#pragma once

#include <cstddef>
#include <type_traits>

#include "settings/mox_ini.h"

static_assert(std::is_standard_layout<MoxIni>::value, "the record is addressed by offsets");
static_assert(sizeof(MoxIni::VER) == 28, "VER holds 27 characters and a terminator");
static_assert(sizeof(MoxIni::PAD_BUTTON) == 7 * 4 * 4, "7 rows of 4 device columns");
static_assert(offsetof(MoxIni, WINDOW_MODE) - offsetof(MoxIni, VER) == 28, "VER is 28 bytes");
static_assert(offsetof(MoxIni, PLAYER_PAD) - offsetof(MoxIni, WINDOW_MODE) == 9 * 4,
              "nine 32-bit settings between VER and PLAYER_PAD");
static_assert(offsetof(MoxIni, PAD_BUTTON) - offsetof(MoxIni, PLAYER_PAD) == 16, "4 players");
static_assert(offsetof(MoxIni, SOUND) - offsetof(MoxIni, PAD_BUTTON) == 112, "7 x 4 buttons");
static_assert(offsetof(MoxIni, DEBUG_FLAG) - offsetof(MoxIni, SOUND) == 8, "SOUND, SYSTEM");
static_assert(sizeof(int32_t) == 4 && sizeof(MoxIni::size) == 4, "32-bit fields");

// First byte and length of the block that LoadIni clears.
constexpr size_t kSettingsBlockBegin = offsetof(MoxIni, VER);
constexpr size_t kSettingsBlockEnd = offsetof(MoxIni, DEBUG_FLAG) + sizeof(int32_t);
static_assert(kSettingsBlockEnd - kSettingsBlockBegin == 204, "the settings block is 204 bytes");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(MoxIni, VER) == 8 && sizeof(MoxIni) == 212, "the 32-bit record");
#endif
