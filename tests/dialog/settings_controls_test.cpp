// The two copies between the settings and the controls, and the preset buttons.
#include "dialog_fixture.h"

namespace {

using SettingsControlsTest = DialogTest;

struct SwitchCase {
    int id;
    int32_t MoxIni::*field;
    int32_t value;     // in the settings before the dialog opens
    UINT shown;        // the check box's state
    int32_t restored;  // what the start button stores back
};

const SwitchCase kSwitchCases[] = {
    // Fullscreen is the inverse of WINDOW_MODE.
    {IDC_FULLSCREEN, &MoxIni::WINDOW_MODE, 0, BST_CHECKED, 0},
    {IDC_FULLSCREEN, &MoxIni::WINDOW_MODE, 1, BST_UNCHECKED, 1},
    {IDC_FULLSCREEN, &MoxIni::WINDOW_MODE, 2, BST_UNCHECKED, 1},
    // The others show checked for 1 only.
    {IDC_R8G8B8, &MoxIni::FULLSCREEN_R8G8B8, 1, BST_CHECKED, 1},
    {IDC_R8G8B8, &MoxIni::FULLSCREEN_R8G8B8, 0, BST_UNCHECKED, 0},
    {IDC_VSYNC, &MoxIni::VSYNC, 1, BST_CHECKED, 1},
    {IDC_VSYNC, &MoxIni::VSYNC, 2, BST_UNCHECKED, 0},
    {IDC_VSYNC, &MoxIni::VSYNC, -1, BST_UNCHECKED, 0},
    {IDC_DEPTH24, &MoxIni::DEPTH_24, 1, BST_CHECKED, 1},
    {IDC_DEPTH24, &MoxIni::DEPTH_24, 0, BST_UNCHECKED, 0},
    {IDC_DRAW_EDGE, &MoxIni::DRAW_EDGE, 1, BST_CHECKED, 1},
    {IDC_DRAW_EDGE, &MoxIni::DRAW_EDGE, 3, BST_UNCHECKED, 0},
    // Sound shows checked for any value but 0, and is stored back as 1.
    {IDC_SOUND, &MoxIni::SOUND, 2, BST_CHECKED, 1},
    {IDC_SOUND, &MoxIni::SOUND, 1, BST_CHECKED, 1},
    {IDC_SOUND, &MoxIni::SOUND, 0, BST_UNCHECKED, 0},
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << "control " << c.id << " from " << c.value;
}

class SettingsControlsSwitchTest : public DialogTest,
                                   public testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsControlsSwitchTest, ShowsAndStoresBack) {
    const SwitchCase& c = GetParam();
    SCOPED_TRACE(testing::Message() << "control " << c.id << " value " << c.value);
    // Start from the opposite state, so a box that is never set shows up.
    SetCheck(c.id, c.shown == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    g_ini.*c.field = c.value;
    Open();
    EXPECT_EQ(Check(c.id), c.shown);
    Press(IDOK);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(g_ini.*c.field, c.restored);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsControlsSwitchTest, testing::ValuesIn(kSwitchCases));

struct StoredSwitch {
    int id;
    int32_t MoxIni::*field;
    UINT state;
    int32_t stored;
};

// A check box in the third state: only Fullscreen takes it for checked.
const StoredSwitch kIndeterminate[] = {
    {IDC_FULLSCREEN, &MoxIni::WINDOW_MODE, BST_INDETERMINATE, 0},
    {IDC_R8G8B8, &MoxIni::FULLSCREEN_R8G8B8, BST_INDETERMINATE, 0},
    {IDC_VSYNC, &MoxIni::VSYNC, BST_INDETERMINATE, 0},
    {IDC_SOUND, &MoxIni::SOUND, BST_INDETERMINATE, 0},
};

TEST_F(SettingsControlsTest, OnlyFullscreenTakesTheThirdStateForChecked) {
    Open();
    for (const StoredSwitch& s : kIndeterminate) SetCheck(s.id, s.state);
    Press(IDOK);
    ASSERT_TRUE(Ended());
    for (const StoredSwitch& s : kIndeterminate) EXPECT_EQ(g_ini.*s.field, s.stored) << s.id;
}

struct DeviceCase {
    int32_t device;
    int selection;
};

const DeviceCase kDeviceCases[] = {
    {0, 0}, {1, 1}, {2, 2}, {3, -1}, {7, -1}, {-1, -1}, {-2147483647 - 1, -1}};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << "device " << c.device;
}

class SettingsControlsDeviceTest : public DialogTest,
                                   public testing::WithParamInterface<DeviceCase> {};

TEST_P(SettingsControlsDeviceTest, BoxesSelectKnownDevicesOnly) {
    const DeviceCase& c = GetParam();
    SCOPED_TRACE(testing::Message() << "device " << c.device);
    g_ini.PLAYER_PAD[0] = c.device;
    g_ini.PLAYER_PAD[1] = c.device;
    Open();
    EXPECT_EQ(Selection(IDC_PLAYER1_PAD), c.selection);
    EXPECT_EQ(Selection(IDC_PLAYER2_PAD), c.selection);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsControlsDeviceTest, testing::ValuesIn(kDeviceCases));

TEST_F(SettingsControlsTest, PlayerOneWithoutADeviceIsStoredAsMinusOne) {
    g_ini.PLAYER_PAD[0] = 7;
    Open();
    Press(IDOK);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(g_ini.PLAYER_PAD[0], -1);
    EXPECT_EQ(g_ini.PLAYER_PAD[1], 1);
}

TEST_F(SettingsControlsTest, ButtonFieldsShowTheirNumbersUnsigned) {
    int32_t value = 1;
    for (const ButtonField& f : kButtonFields) g_ini.PAD_BUTTON[f.row][f.column] = value++;
    g_ini.PAD_BUTTON[PAD_B][DEVICE_JOYSTICK2] = -1;
    g_ini.PAD_BUTTON[PAD_START][DEVICE_JOYSTICK2] = 0;
    Open();
    EXPECT_EQ(Text(IDC_PAD1_A), "1");
    EXPECT_EQ(Text(IDC_PAD1_B), "2");
    EXPECT_EQ(Text(IDC_PAD1_X), "3");
    EXPECT_EQ(Text(IDC_PAD1_START), "4");
    EXPECT_EQ(Text(IDC_PAD2_A), "5");
    EXPECT_EQ(Text(IDC_PAD2_B), "4294967295");
    EXPECT_EQ(Text(IDC_PAD2_X), "7");
    EXPECT_EQ(Text(IDC_PAD2_START), "0");
}

// Sets every control away from both presets.
void Scramble(HWND dialog) {
    for (int id : {IDC_FULLSCREEN, IDC_R8G8B8, IDC_VSYNC, IDC_DEPTH24, IDC_DRAW_EDGE, IDC_SOUND}) {
        CheckDlgButton(dialog, id, BST_INDETERMINATE);
    }
    SendDlgItemMessageA(dialog, IDC_PLAYER1_PAD, CB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(dialog, IDC_PLAYER2_PAD, CB_SETCURSEL, 0, 0);
    for (const ButtonField& f : kButtonFields) SetDlgItemTextA(dialog, f.id, "x");
}

struct PresetCase {
    const char* name;
    int button;
    UINT fullscreen, r8g8b8, vsync, depth24, draw_edge, sound;
    int32_t reso;
};

const PresetCase kPresetCases[] = {
    {"High", IDC_HIGH, BST_UNCHECKED, BST_CHECKED, BST_CHECKED, BST_CHECKED, BST_CHECKED,
     BST_CHECKED, 1},
    {"Low", IDC_LOW, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED,
     BST_CHECKED, 0},
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsControlsPresetTest : public DialogTest,
                                   public testing::WithParamInterface<PresetCase> {};

TEST_P(SettingsControlsPresetTest, ButtonAppliesThePresetAndShowsIt) {
    const PresetCase& c = GetParam();
    g_ini.SHADOWMAP = 5;
    Open();
    Scramble(dialog);

    EXPECT_EQ(Press(c.button), 1);

    EXPECT_FALSE(Ended());
    EXPECT_EQ(g_ini.RESO, c.reso);
    EXPECT_EQ(g_ini.SHADOWMAP, 5);
    EXPECT_EQ(Check(IDC_FULLSCREEN), c.fullscreen);
    EXPECT_EQ(Check(IDC_R8G8B8), c.r8g8b8);
    EXPECT_EQ(Check(IDC_VSYNC), c.vsync);
    EXPECT_EQ(Check(IDC_DEPTH24), c.depth24);
    EXPECT_EQ(Check(IDC_DRAW_EDGE), c.draw_edge);
    EXPECT_EQ(Check(IDC_SOUND), c.sound);
    EXPECT_EQ(Selection(IDC_PLAYER1_PAD), 0);
    EXPECT_EQ(Selection(IDC_PLAYER2_PAD), 1);
    const char* expected[] = {"1", "2", "3", "8", "1", "2", "3", "8"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Text(kButtonFields[i].id), expected[i]);
    EXPECT_EQ(WarningCount(), 0);
    EXPECT_EQ(g_launch, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsControlsPresetTest, testing::ValuesIn(kPresetCases));

TEST_F(SettingsControlsTest, LowThenStartStoresTheLowPreset) {
    Open();
    Press(IDC_LOW);
    Press(IDOK);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(g_ini.WINDOW_MODE, 1);
    EXPECT_EQ(g_ini.FULLSCREEN_R8G8B8, 0);
    EXPECT_EQ(g_ini.VSYNC, 1);
    EXPECT_EQ(g_ini.DEPTH_24, 0);
    EXPECT_EQ(g_ini.DRAW_EDGE, 0);
    EXPECT_EQ(g_ini.SOUND, 1);
    EXPECT_EQ(g_ini.RESO, 1);  // the start button always stores XGA
}

}  // namespace
