// The dialog run modally the way WinMain runs it, through the stand-in's DialogBoxParamW.
#include "dialog_fixture.h"

namespace {

using ModalDialogTest = DialogTest;

INT_PTR RunConfigDialog() {
    return DialogBoxParamW(TestInstance(), MAKEINTRESOURCEW(IDD_CONFIG), nullptr, ConfigDlgProc, 0);
}

TEST_F(ModalDialogTest, StartButtonEndsWithOneAndRaisesTheLaunchFlag) {
    std::vector<std::string> titles_seen;
    int live_while_open = -1;
    fake::user().player = [&](HWND d) {
        titles_seen = fake::user().window_titles;
        live_while_open = fake::dinput().objects_live;
        SetDlgItemTextA(d, IDC_PAD2_X, "12");
        fake::Press(d, IDOK);
    };
    EXPECT_EQ(RunConfigDialog(), IDOK);
    EXPECT_EQ(titles_seen, std::vector<std::string>{kTitle932});
    EXPECT_EQ(live_while_open, 3);
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(g_launch, 1);
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_X][DEVICE_JOYSTICK2], 12);
    ASSERT_EQ(fake::user().dialog_box_calls.size(), 1u);
    const fake::DialogBoxCall& call = fake::user().dialog_box_calls[0];
    EXPECT_EQ(call.template_id, static_cast<uintptr_t>(IDD_CONFIG));
    EXPECT_EQ(call.owner, nullptr);
    EXPECT_EQ(call.result, IDOK);
}

TEST_F(ModalDialogTest, WarningsKeepTheDialogOpenUntilEsc) {
    fake::user().player = [](HWND d) {
        SendDlgItemMessageA(d, IDC_PLAYER2_PAD, CB_SETCURSEL, 0, 0);
        fake::Press(d, IDOK);  // same controller
        SendDlgItemMessageA(d, IDC_PLAYER2_PAD, CB_SETCURSEL, 2, 0);
        SetDlgItemTextA(d, IDC_PAD1_A, "");
        fake::Press(d, IDOK);  // button number out of range
        fake::Press(d, IDCANCEL);
        fake::Press(d, IDOK);  // the dialog has ended: nothing arrives
    };
    EXPECT_EQ(RunConfigDialog(), IDCANCEL);
    ASSERT_EQ(fake::user().message_boxes.size(), 2u);
    EXPECT_EQ(fake::user().message_boxes[0].text, kSameDevice932);
    EXPECT_EQ(fake::user().message_boxes[1].text, kButtonRange932);
    for (const fake::MessageBoxCall& box : fake::user().message_boxes) {
        EXPECT_EQ(box.char_set, fake::CharSet::Unicode);
    }
    EXPECT_EQ(fake::user().message_boxes[0].wide_text, kSameDeviceText);
    EXPECT_EQ(fake::user().message_boxes[1].wide_text, kButtonRangeText);
    EXPECT_EQ(fake::user().end_dialog_calls.size(), 1u);
    EXPECT_EQ(g_launch, 0);
}

TEST_F(ModalDialogTest, StandInRefusesWhatItCannotRun) {
    int played = 0;
    fake::user().player = [&](HWND) { ++played; };  // never ends the dialog
    EXPECT_EQ(DialogBoxParamA(TestInstance(), MAKEINTRESOURCEA(105), nullptr, ConfigDlgProc, 0),
              -1);
    EXPECT_EQ(played, 0);
    EXPECT_EQ(RunConfigDialog(), -1);
    EXPECT_EQ(played, 1);
    g_input.Release();
    fake::user().player = nullptr;
    EXPECT_EQ(RunConfigDialog(), -1);
    EXPECT_EQ(played, 1);
    ASSERT_EQ(fake::user().dialog_box_calls.size(), 3u);
    EXPECT_EQ(fake::user().dialog_box_calls[0].template_id, 105u);
    EXPECT_EQ(fake::user().dialog_box_calls[0].dialog, nullptr);
    EXPECT_NE(fake::user().dialog_box_calls[1].dialog, nullptr);
    EXPECT_EQ(fake::user().dialog_box_calls[2].dialog, nullptr);
}

}  // namespace
