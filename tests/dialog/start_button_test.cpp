// The start button: what it stores into the settings, and when it refuses to start.
#include "dialog_fixture.h"

namespace {

using StartButtonTest = DialogTest;

struct FieldCase {
    const char* text;
    int stored;     // what lands in the settings
    bool accepted;  // the dialog ends and the game is to start
};

// Each text goes into one field while the other seven hold valid numbers.
const FieldCase kFieldCases[] = {
    {"1", 1, true},
    {"16", 16, true},
    {"", 0, false},
    {"0", 0, false},
    {"17", 17, false},
    {"a", 0, false},
    {"a5", 0, false},
    {" 5", 5, true},
    {"5a", 5, true},
    {"-3", -3, false},
    {"+7", 7, true},
    {"0012", 1, true},  // only the first three characters count: "001"
    {"0100", 10, true},
    {"1005", 100, false},
    {"99999999999999999999", 999, false},
    {"-99999999999999999999", -99, false},
};

TEST_F(StartButtonTest, EachFieldIsReadByItsFirstThreeCharactersAndMustHoldOneToSixteen) {
    for (const ButtonField& field : kButtonFields) {
        for (const FieldCase& c : kFieldCases) {
            SCOPED_TRACE(testing::Message()
                         << "field " << field.id << " text \"" << c.text << "\"");
            TearDown();
            SetUp();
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
                ASSERT_EQ(WarningCount(), 1);
                const fake::MessageBoxCall& box = fake::user().message_boxes[0];
                EXPECT_EQ(box.text, kButtonRange932);
                EXPECT_EQ(box.char_set, fake::CharSet::Unicode);
                EXPECT_EQ(box.owner, dialog);
                EXPECT_FALSE(box.has_caption);
                EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
                EXPECT_GT(fake::dinput().objects_live, 0) << "controllers stay open";
            }
        }
    }
}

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
        EXPECT_EQ(g_ini.PAD_BUTTON[field.row][field.column], value++) << field.id;
    }
}

TEST_F(StartButtonTest, AnOverlongFieldCountsAsNoNumber) {
    Open();
    // 70 zeros and a 5: the first three characters are zeros, so no valid number.
    SetText(IDC_PAD2_START, (std::string(70, '0') + "5").c_str());
    Press(IDOK);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_START][DEVICE_JOYSTICK2], 0);
    EXPECT_EQ(WarningCount(), 1);
}

struct DeviceCase {
    int player1;  // combo selection; -1 for none
    int player2;
    bool accepted;
};

const DeviceCase kDeviceCases[] = {
    {0, 1, true},  {2, 0, true},  {1, 1, false},
    {0, 0, false}, {2, 2, false}, {-1, -1, false},  // two empty boxes count as the same device
    {-1, 1, true},                                  // one empty box is stored as -1
    {2, -1, true},
};

TEST_F(StartButtonTest, BothPlayersOnOneDeviceIsRefused) {
    for (const DeviceCase& c : kDeviceCases) {
        SCOPED_TRACE(testing::Message() << "players " << c.player1 << ", " << c.player2);
        TearDown();
        SetUp();
        Open();
        Select(IDC_PLAYER1_PAD, c.player1);
        Select(IDC_PLAYER2_PAD, c.player2);
        // A bad button number too: the device check comes first.
        SetText(IDC_PAD1_A, "0");

        Press(IDOK);

        EXPECT_EQ(g_ini.PLAYER_PAD[0], c.player1);
        EXPECT_EQ(g_ini.PLAYER_PAD[1], c.player2);
        EXPECT_FALSE(Ended());
        EXPECT_EQ(g_launch, 0);
        ASSERT_EQ(WarningCount(), 1);
        const fake::MessageBoxCall& box = fake::user().message_boxes[0];
        EXPECT_EQ(box.text, c.accepted ? kButtonRange932 : kSameDevice932);
        EXPECT_EQ(box.owner, dialog);
        EXPECT_FALSE(box.has_caption);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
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
