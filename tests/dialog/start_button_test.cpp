// The start button: what it stores into the settings, and when it refuses to start. How a
// field is read and which numbers pass are tables of their own (start_checks_test.cpp);
// here each field is shown to go through those rules and into its own place.
#include <tuple>

#include "dialog/dialog_texts.h"
#include "dialog_fixture.h"

namespace {

using host_warning::ShowedOneWarning;

struct FieldText {
    const char* name;
    const char* text;
    int32_t stored;  // what lands in the settings
    bool accepted;   // the dialog ends and the game is to start
};

const FieldText kFieldTexts[] = {
    {"FirstThreeOfFour", "0012", 1, true},
    {"Sixteen", "16", 16, true},
    {"Zero", "0", 0, false},
    {"Seventeen", "17", 17, false},
};

void PrintTo(const FieldText& c, std::ostream* out) {
    *out << c.name << ": \"" << c.text << "\" stored as " << c.stored
         << (c.accepted ? ", the game starts" : ", refused");
}

// One field holds the text while the other seven hold valid numbers.
class StartButtonFieldTest
    : public DialogTest,
      public ::testing::WithParamInterface<std::tuple<ButtonField, FieldText>> {};

TEST_P(StartButtonFieldTest, TheFieldIsReadCheckedAndStoredInItsPlace) {
    const ButtonField& field = std::get<0>(GetParam());
    const FieldText& c = std::get<1>(GetParam());
    Open();
    SetText(field.id, c.text);

    INT_PTR handled = Press(IDOK);

    EXPECT_EQ(g_ini.PAD_BUTTON[field.row][field.column], c.stored);
    EXPECT_EQ(Ended(), c.accepted);
    EXPECT_EQ(g_launch, c.accepted ? 1 : 0);
    EXPECT_EQ(handled, c.accepted ? 1 : 0);
    if (c.accepted) {
        EXPECT_EQ(WarningCount(), 0);
    } else {
        EXPECT_TRUE(ShowedOneWarning(kButtonRangeWarning, dialog));
        EXPECT_GT(fake::dinput().objects_live, 0) << "controllers stay open";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StartButtonFieldTest,
                         ::testing::Combine(::testing::ValuesIn(kButtonFields),
                                            ::testing::ValuesIn(kFieldTexts)),
                         [](const ::testing::TestParamInfo<StartButtonFieldTest::ParamType>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

struct DeviceCase {
    const char* name;
    int player1;  // combo selection; -1 for none
    int player2;
    bool same_device;
};

const DeviceCase kDeviceCases[] = {
    {"KeyboardAndJoystick1", 0, 1, false},
    {"Joystick2AndKeyboard", 2, 0, false},
    {"BothJoystick1", 1, 1, true},
    {"BothKeyboard", 0, 0, true},
    {"BothJoystick2", 2, 2, true},
    {"BothEmpty", -1, -1, true},     // two empty boxes count as the same device
    {"Player1Empty", -1, 1, false},  // one empty box is stored as -1
    {"Player2Empty", 2, -1, false},
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.name << ": player 1 on " << c.player1 << ", player 2 on " << c.player2
         << (c.same_device ? ", the same device" : ", two devices");
}

class StartButtonDeviceTest : public DialogTest,
                              public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(StartButtonDeviceTest, BothPlayersOnOneDeviceIsRefusedBeforeTheButtons) {
    const DeviceCase& c = GetParam();
    Open();
    Select(IDC_PLAYER1_PAD, c.player1);
    Select(IDC_PLAYER2_PAD, c.player2);
    // A bad button number too: the device check comes first.
    SetText(IDC_PAD1_A, "0");

    EXPECT_EQ(Press(IDOK), 0);

    EXPECT_EQ(g_ini.PLAYER_PAD[0], c.player1);
    EXPECT_EQ(g_ini.PLAYER_PAD[1], c.player2);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(g_launch, 0);
    EXPECT_TRUE(ShowedOneWarning(c.same_device ? kSameDeviceWarning : kButtonRangeWarning, dialog));
}

INSTANTIATE_TEST_SUITE_P(Rows, StartButtonDeviceTest, ::testing::ValuesIn(kDeviceCases),
                         [](const ::testing::TestParamInfo<DeviceCase>& row) {
                             return std::string(row.param.name);
                         });

using StartButtonTest = DialogTest;

TEST_F(StartButtonTest, StoresEveryFieldIntoItsRowAndJoystick) {
    Open();
    int value = 1;
    for (const ButtonField& field : kButtonFields) {
        SetText(field.id, std::to_string(value++).c_str());
    }
    Press(IDOK);
    ASSERT_TRUE(Ended());
    value = 1;
    for (const ButtonField& field : kButtonFields) {
        EXPECT_EQ(g_ini.PAD_BUTTON[field.row][field.column], value++) << field.name;
    }
}

TEST_F(StartButtonTest, AFixedFieldAfterAWarningStarts) {
    Open();
    SetText(IDC_PAD1_X, "17");
    Press(IDOK);
    ASSERT_FALSE(Ended());
    SetText(IDC_PAD1_X, "9");
    EXPECT_EQ(Press(IDOK), 1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(EndResult(), IDOK);
    EXPECT_EQ(g_launch, 1);
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_X][DEVICE_JOYSTICK1], 9);
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(StartButtonTest, SetsResolutionAndSystemAndLeavesTheRestAlone) {
    g_ini.RESO = 0;
    g_ini.SYSTEM = 3;
    g_ini.DRAW_EFFECT = 0;
    g_ini.DEBUG_FLAG = 5;
    g_ini.SHADOWMAP = 7;
    g_ini.PAD_BUTTON[PAD_Y][DEVICE_JOYSTICK1] = 11;
    g_ini.PAD_BUTTON[PAD_A][DEVICE_KEYBOARD] = 13;
    Open();
    Press(IDOK);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(g_ini.RESO, 1);
    EXPECT_EQ(g_ini.SYSTEM, 0);
    EXPECT_EQ(g_ini.DRAW_EFFECT, 0);
    EXPECT_EQ(g_ini.DEBUG_FLAG, 5);
    EXPECT_EQ(g_ini.SHADOWMAP, 7);
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_Y][DEVICE_JOYSTICK1], 11);
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_A][DEVICE_KEYBOARD], 13);
    EXPECT_STREQ(g_ini.VER, "KAZ7");
}

}  // namespace
