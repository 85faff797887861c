// The rules behind the start button, as plain functions: how a button field is read, which
// numbers the game takes, and when the two players' choices are refused.
#include "dialog/start_checks.h"

#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "dialog/button_number.h"
#include "settings/mox_ini.h"

namespace {

struct FieldCase {
    std::string text;  // the whole field
    int32_t number;
};

const FieldCase kFieldCases[] = {
    {"1", 1},
    {"16", 16},
    {"", 0},
    {"0", 0},
    {"17", 17},
    {"a", 0},
    {"a5", 0},
    {" 5", 5},
    {"5a", 5},
    {"-3", -3},
    {"+7", 7},
    {"0012", 1},  // only the first three characters count: "001"
    {"0100", 10},
    {"1005", 100},
    {"  12", 1},
    {"99999999999999999999", 999},
    {"-99999999999999999999", -99},
    {std::string(70, '0') + "5", 0},
};

TEST(ButtonRulesTest, AFieldIsReadByItsFirstThreeCharacters) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(ButtonFieldNumber(c.text.c_str()), c.number);
    }
}

TEST(ButtonRulesTest, TheGameTakesOneToSixteen) {
    const struct {
        int32_t number;
        bool taken;
    } cases[] = {{1, true},   {16, true},  {8, true},        {0, false},
                 {17, false}, {-1, false}, {INT_MIN, false}, {INT_MAX, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonNumberInRange(c.number), c.taken) << c.number;
    }
}

MoxIni HighRecord() {
    MoxIni ini;
    memset(&ini, 0, sizeof ini);
    ini.SetDefaultHigh();
    return ini;
}

// The eight places the dialog shows, as (row, column).
const int kShownPlaces[][2] = {
    {PAD_A, DEVICE_JOYSTICK1},     {PAD_B, DEVICE_JOYSTICK1},     {PAD_X, DEVICE_JOYSTICK1},
    {PAD_START, DEVICE_JOYSTICK1}, {PAD_A, DEVICE_JOYSTICK2},     {PAD_B, DEVICE_JOYSTICK2},
    {PAD_X, DEVICE_JOYSTICK2},     {PAD_START, DEVICE_JOYSTICK2},
};

TEST(StartChecksTest, EveryShownButtonMustBeOneTheGameTakes) {
    ASSERT_TRUE(ButtonNumbersInRange(HighRecord()));
    for (const auto& place : kShownPlaces) {
        for (const auto& c : {std::pair<int32_t, bool>{0, false},
                              {17, false},
                              {-1, false},
                              {1, true},
                              {16, true}}) {
            SCOPED_TRACE(testing::Message()
                         << "row " << place[0] << " column " << place[1] << " number " << c.first);
            MoxIni ini = HighRecord();
            ini.PAD_BUTTON[place[0]][place[1]] = c.first;
            EXPECT_EQ(ButtonNumbersInRange(ini), c.second);
        }
    }
}

TEST(StartChecksTest, ButtonsTheDialogDoesNotShowAreNotChecked) {
    MoxIni ini = HighRecord();
    for (int row : {PAD_Y, PAD_L, PAD_R}) {
        for (int column = 0; column < DEVICES; ++column) ini.PAD_BUTTON[row][column] = 0;
    }
    for (int row = 0; row < PAD_ROWS; ++row) {
        ini.PAD_BUTTON[row][DEVICE_KEYBOARD] = 0;
        ini.PAD_BUTTON[row][DEVICE_FOURTH] = 99;
    }
    EXPECT_TRUE(ButtonNumbersInRange(ini));
}

TEST(StartChecksTest, BothPlayersOnOneDeviceIsRefused) {
    const struct {
        int32_t player1, player2;  // -1: no selection in the box
        bool refused;
    } cases[] = {
        {0, 1, false},  {2, 0, false},  {1, 1, true},
        {0, 0, true},   {2, 2, true},   {-1, -1, true},  // two empty boxes count as the same device
        {-1, 1, false}, {2, -1, false},
    };
    for (const auto& c : cases) {
        MoxIni ini = HighRecord();
        ini.PLAYER_PAD[0] = c.player1;
        ini.PLAYER_PAD[1] = c.player2;
        EXPECT_EQ(BothPlayersOnOneDevice(ini), c.refused) << c.player1 << ", " << c.player2;
    }
}

}  // namespace
