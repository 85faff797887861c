// Shared by the dialog tests that drive ConfigDlgProc: a fresh user32 and DirectInput
// stand-in, a settings record at the High preset, two attached controllers, and a dialog
// run by ConfigDlgProc. At the end nothing may still hold a controller, and DirectInput 8
// must be unloaded.
#pragma once

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "dialog/config_dlg_proc.h"
#include "dialog/process_globals.h"
#include "fake_dinput.h"
#include "fake_library.h"
#include "fake_thread.h"
#include "fake_user.h"
#include "input/mox_di_input.h"
#include "resources/resource_ids.h"
#include "settings/mox_ini.h"
#include "tests/support/host_warning.h"

inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

// The dialog run modally the way WinMain runs it.
inline INT_PTR RunConfigDialog() {
    return DialogBoxParamW(TestInstance(), MAKEINTRESOURCEW(IDD_CONFIG), nullptr, ConfigDlgProc, 0);
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_user();
        fake::reset_dinput();
        fake::reset_library();
        fake::reset_threads();
        fake::AttachJoystick(2);
        fake::AttachJoystick(2);
        memset(&g_ini, 0, sizeof g_ini);
        g_ini.SetDefaultHigh();
        strcpy(g_ini.VER, "KAZ7");
        g_instance = TestInstance();
        g_launch = 0;
        dialog = fake::NewDialog(ConfigDlgProc);
    }

    void TearDown() override {
        // For tests that leave the dialog open, or its controllers' opening under way.
        if (!Ended()) Press(IDCANCEL);
        fake::RunHeldThreads();
        ReleaseControllersAfterDialog(0);
        EXPECT_EQ(fake::ThreadHandlesOpen(), 0);
        EXPECT_EQ(fake::dinput().objects_live, 0);
        EXPECT_EQ(fake::dinput().over_releases, 0);
        EXPECT_EQ(fake::dinput().calls_after_release, 0);
        EXPECT_EQ(fake::library().loaded, 0);
        EXPECT_EQ(fake::library().bad_frees, 0);
        fake::reset_dinput();
        fake::reset_library();
        fake::reset_user();
        fake::reset_threads();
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
    const char* name;
    int id;
    int row;
    int column;
};
constexpr ButtonField kButtonFields[] = {
    {"Pad1A", IDC_PAD1_A, PAD_A, DEVICE_JOYSTICK1},
    {"Pad1B", IDC_PAD1_B, PAD_B, DEVICE_JOYSTICK1},
    {"Pad1X", IDC_PAD1_X, PAD_X, DEVICE_JOYSTICK1},
    {"Pad1Start", IDC_PAD1_START, PAD_START, DEVICE_JOYSTICK1},
    {"Pad2A", IDC_PAD2_A, PAD_A, DEVICE_JOYSTICK2},
    {"Pad2B", IDC_PAD2_B, PAD_B, DEVICE_JOYSTICK2},
    {"Pad2X", IDC_PAD2_X, PAD_X, DEVICE_JOYSTICK2},
    {"Pad2Start", IDC_PAD2_START, PAD_START, DEVICE_JOYSTICK2},
};

inline void PrintTo(const ButtonField& f, std::ostream* out) {
    *out << f.name << " (control " << f.id << ", PAD_BUTTON[" << f.row << "][" << f.column << "])";
}
