// Shared by the dialog tests: a fresh user32 and DirectInput stand-in, a settings record
// at the High preset, two attached controllers, and the configuration dialog built from
// template 104 with ConfigDlgProc. At the end nothing may still hold a controller, and
// DirectInput 8 must be unloaded.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dialog/config_dlg_proc.h"
#include "dialog/process_globals.h"
#include "fake_dinput.h"
#include "fake_library.h"
#include "fake_user.h"
#include "input/mox_di_input.h"
#include "resources/resource_ids.h"
#include "settings/mox_ini.h"

inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_user();
        fake::reset_dinput();
        fake::reset_library();
        fake::AttachJoystick(2);
        fake::AttachJoystick(2);
        memset(&g_ini, 0, sizeof g_ini);
        g_ini.SetDefaultHigh();
        strcpy(g_ini.VER, "KAZ7");
        g_instance = TestInstance();
        g_launch = 0;
        dialog = fake::CreateConfigDialog(ConfigDlgProc);
    }

    void TearDown() override {
        g_input.Release();  // for tests that leave the dialog open
        EXPECT_EQ(fake::dinput().objects_live, 0);
        EXPECT_EQ(fake::dinput().over_releases, 0);
        EXPECT_EQ(fake::dinput().calls_after_release, 0);
        EXPECT_EQ(fake::library().loaded, 0);
        EXPECT_EQ(fake::library().bad_frees, 0);
        fake::reset_dinput();
        fake::reset_library();
        fake::reset_user();
        g_instance = nullptr;
        g_launch = 0;
    }

    // WM_INITDIALOG, then what the dialog manager does before the player sees the dialog:
    // the posted messages (the controllers are opened there), showing and painting.
    INT_PTR Open() {
        INT_PTR result = fake::InitDialog(dialog);
        fake::GoIdle(dialog);
        return result;
    }
    // WM_INITDIALOG only: the dialog as it is before the dialog manager's loop has run.
    INT_PTR Initialize() { return fake::InitDialog(dialog); }
    INT_PTR Press(int id) { return fake::Press(dialog, id); }

    void SetText(int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
    std::string Text(int id) { return fake::Control(dialog, id)->text; }
    void SetCheck(int id, UINT state) { CheckDlgButton(dialog, id, state); }
    UINT Check(int id) { return IsDlgButtonChecked(dialog, id); }
    void Select(int id, int item) {
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    int Selection(int id) { return fake::Control(dialog, id)->selection; }

    bool Ended() { return fake::Find(dialog)->ended; }
    INT_PTR EndResult() { return fake::Find(dialog)->end_result; }
    int WarningCount() { return static_cast<int>(fake::user().message_boxes.size()); }

    HWND dialog = nullptr;
};

// The eight button fields in the order the start button reads them, and where each goes.
struct ButtonField {
    int id;
    int row;
    int column;
};
constexpr ButtonField kButtonFields[] = {
    {IDC_PAD1_A, PAD_A, DEVICE_JOYSTICK1}, {IDC_PAD1_B, PAD_B, DEVICE_JOYSTICK1},
    {IDC_PAD1_X, PAD_X, DEVICE_JOYSTICK1}, {IDC_PAD1_START, PAD_START, DEVICE_JOYSTICK1},
    {IDC_PAD2_A, PAD_A, DEVICE_JOYSTICK2}, {IDC_PAD2_B, PAD_B, DEVICE_JOYSTICK2},
    {IDC_PAD2_X, PAD_X, DEVICE_JOYSTICK2}, {IDC_PAD2_START, PAD_START, DEVICE_JOYSTICK2},
};

// Code page 932 bytes of the dialog's texts, written out independently of the product.
constexpr char kTitle932[] =
    "VelvetMoths\x81\x60\x8b\xe2\x8d\xbb\x8e\x9e\x8c\x76\x81\x60 Config KAZ7";
constexpr char kSameDevice932[] =
    "1Player\x82\xc6"
    "2Player\x82\xaa\x93\xaf\x82\xb6\x83\x52\x83\x93\x83\x67\x83\x8d\x81\x5b\x83\x89\x81\x5b\x82"
    "\xc5\x82\xb7.";
constexpr char kButtonRange932[] =
    "\x83\x7b\x83\x5e\x83\x93\x82\xcc\x90\xdd\x92\xe8\x92\x6c\x82\xcd"
    "1\x81\x60"
    "16\x82\xcc\x94\xcd\x88\xcd\x82\xc9\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2.";

// The same texts as a Japanese Windows shows them, written as UTF-16. Code page 932's
// "～" (0x8160) is the full-width tilde U+FF5E there.
constexpr char16_t kTitleText[] = u"VelvetMoths\uFF5E銀砂時計\uFF5E Config KAZ7";
constexpr char16_t kSameDeviceText[] = u"1Playerと2Playerが同じコントローラーです.";
constexpr char16_t kButtonRangeText[] = u"ボタンの設定値は1\uFF5E16の範囲にしてください.";
