// The dialog run modally the way WinMain runs it, through the stand-in's DialogBoxParamW.
#include "dialog/dialog_texts.h"
#include "dialog_fixture.h"

namespace {

using host_warning::IsGivenAs;
using host_warning::IsWarning;
using ModalDialogTest = DialogTest;

TEST_F(ModalDialogTest, StartButtonEndsWithOneAndRaisesTheLaunchFlag) {
    std::vector<fake::WindowTitleCall> titles_seen;
    int live_while_open = -1;
    // The callback runs while RunConfigDialog is still inside the modal call, so what can be seen
    // only while the dialog is open is copied into locals here and checked once the call has
    // returned.
    fake::user().player = [&](HWND d) {
        titles_seen = fake::user().window_title_calls;
        live_while_open = fake::dinput().objects_live;
        SetDlgItemTextA(d, IDC_PAD2_X, "12");
        fake::Press(d, IDOK);
    };
    EXPECT_EQ(RunConfigDialog(), IDOK);
    ASSERT_EQ(titles_seen.size(), 1u);
    EXPECT_TRUE(IsGivenAs(titles_seen[0].text, kDialogTitle, fake::CharSet::Unicode));
    // DirectInput itself and the fixture's two controllers; the zero after it shows they were
    // released before the modal call returned, not by TearDown.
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
    HWND shown = nullptr;
    fake::user().player = [&](HWND d) {
        shown = d;
        // Player 1 starts on item 0, so item 0 here gives both players one device; item 2 below
        // removes that clash, and the start then gets as far as the empty button field.
        SendDlgItemMessageA(d, IDC_PLAYER2_PAD, CB_SETCURSEL, 0, 0);
        fake::Press(d, IDOK);  // same controller
        SendDlgItemMessageA(d, IDC_PLAYER2_PAD, CB_SETCURSEL, 2, 0);
        SetDlgItemTextA(d, IDC_PAD1_A, "");
        fake::Press(d, IDOK);  // button number out of range
        fake::Press(d, IDCANCEL);
        // The field is still empty, so a press that got through would show as a third message box.
        fake::Press(d, IDOK);  // the dialog has ended: nothing arrives
    };
    EXPECT_EQ(RunConfigDialog(), IDCANCEL);
    ASSERT_EQ(fake::user().message_boxes.size(), 2u);
    EXPECT_TRUE(IsWarning(fake::user().message_boxes[0], kSameDeviceWarning, shown));
    EXPECT_TRUE(IsWarning(fake::user().message_boxes[1], kButtonRangeWarning, shown));
    EXPECT_EQ(fake::user().end_dialog_calls.size(), 1u);
    EXPECT_EQ(g_launch, 0);
}

}  // namespace
