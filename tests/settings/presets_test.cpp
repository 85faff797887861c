#include <cstring>
#include <ostream>

#include <gtest/gtest.h>

#include "settings/mox_ini.h"

namespace {

MoxIni Garbage() {
    MoxIni ini;
    memset(&ini, 0x5A, sizeof ini);
    return ini;
}

void ExpectPadDefaults(const MoxIni& ini) {
    const int32_t expected_rows[PAD_ROWS] = {1, 2, 3, 4, 5, 6, 8};
    for (int row = 0; row < PAD_ROWS; ++row) {
        for (int device = 0; device < DEVICES; ++device) {
            EXPECT_EQ(ini.PAD_BUTTON[row][device], expected_rows[row]) << row << "," << device;
        }
    }
    for (int player = 0; player < 4; ++player) EXPECT_EQ(ini.PLAYER_PAD[player], player);
}

TEST(Presets, PadDefaultsTouchOnlyThePlayerAndButtonTables) {
    MoxIni ini = Garbage();
    MoxIni before = ini;
    ini.SetPadDefaults();
    ExpectPadDefaults(ini);
    memcpy(ini.PLAYER_PAD, before.PLAYER_PAD, sizeof ini.PLAYER_PAD);
    memcpy(ini.PAD_BUTTON, before.PAD_BUTTON, sizeof ini.PAD_BUTTON);
    EXPECT_EQ(memcmp(&ini, &before, sizeof ini), 0);
}

struct PresetCase {
    const char* name;
    void (MoxIni::*apply)();
    int32_t window_mode, reso, r8g8b8, vsync, depth24, draw_edge, draw_effect, sound;
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << c.name << ": WINDOW_MODE " << c.window_mode << ", RESO " << c.reso
         << ", FULLSCREEN_R8G8B8 " << c.r8g8b8 << ", VSYNC " << c.vsync << ", DEPTH_24 "
         << c.depth24 << ", DRAW_EDGE " << c.draw_edge << ", DRAW_EFFECT " << c.draw_effect
         << ", SOUND " << c.sound;
}

class PresetTable : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetTable, SetsItsValuesAndKeepsTheRest) {
    const PresetCase& c = GetParam();
    MoxIni ini = Garbage();
    strcpy(ini.VER, "OLD");
    ini.SHADOWMAP = 5;
    ini.TEX_Q = 9;
    ini.data = nullptr;
    ini.size = 77;
    (ini.*c.apply)();
    EXPECT_EQ(ini.WINDOW_MODE, c.window_mode);
    EXPECT_EQ(ini.RESO, c.reso);
    EXPECT_EQ(ini.FULLSCREEN_R8G8B8, c.r8g8b8);
    EXPECT_EQ(ini.VSYNC, c.vsync);
    EXPECT_EQ(ini.DEPTH_24, c.depth24);
    EXPECT_EQ(ini.DRAW_EDGE, c.draw_edge);
    EXPECT_EQ(ini.DRAW_EFFECT, c.draw_effect);
    EXPECT_EQ(ini.SOUND, c.sound);
    EXPECT_EQ(ini.SYSTEM, 0);
    EXPECT_EQ(ini.DEBUG_FLAG, 0);
    ExpectPadDefaults(ini);
    EXPECT_STREQ(ini.VER, "OLD");
    EXPECT_EQ(ini.SHADOWMAP, 5);
    EXPECT_EQ(ini.TEX_Q, 9);
    EXPECT_EQ(ini.data, nullptr);
    EXPECT_EQ(ini.size, 77u);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, PresetTable,
    ::testing::Values(PresetCase{"High", &MoxIni::SetDefaultHigh, 1, 1, 1, 1, 1, 1, 1, 2},
                      PresetCase{"Low", &MoxIni::SetDefaultLow, 1, 0, 0, 1, 0, 0, 1, 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Presets, LowAfterHighChangesExactlyTheLowFields) {
    MoxIni high = Garbage();
    high.SetDefaultHigh();
    MoxIni low = high;
    low.SetDefaultLow();
    EXPECT_EQ(low.RESO, 0);
    EXPECT_EQ(low.FULLSCREEN_R8G8B8, 0);
    EXPECT_EQ(low.DEPTH_24, 0);
    EXPECT_EQ(low.DRAW_EDGE, 0);
    EXPECT_EQ(low.SOUND, 1);
    low.RESO = high.RESO;
    low.FULLSCREEN_R8G8B8 = high.FULLSCREEN_R8G8B8;
    low.DEPTH_24 = high.DEPTH_24;
    low.DRAW_EDGE = high.DRAW_EDGE;
    low.SOUND = high.SOUND;
    EXPECT_EQ(memcmp(&low, &high, sizeof low), 0);
}

}  // namespace
