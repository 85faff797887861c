// Opening the dialog, and every way of closing it.
#include <vector>

#include "dialog_fixture.h"

namespace {

using OpenCloseTest = DialogTest;

TEST_F(OpenCloseTest, OpeningSetsTitleAndDeviceBoxes) {
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(fake::user().window_titles, std::vector<std::string>{kTitle932});
    ASSERT_EQ(fake::user().window_title_calls.size(), 1u);
    EXPECT_EQ(fake::user().window_title_calls[0].char_set, fake::CharSet::Unicode);
    EXPECT_EQ(fake::user().window_title_calls[0].wide_text, kTitleText);
    const std::vector<std::string> items = {"Keyboard", "Joystick1", "Joystick2"};
    EXPECT_EQ(fake::Control(dialog, IDC_PLAYER1_PAD)->items, items);
    EXPECT_EQ(fake::Control(dialog, IDC_PLAYER2_PAD)->items, items);
    EXPECT_EQ(Selection(IDC_PLAYER1_PAD), 0);
    EXPECT_EQ(Selection(IDC_PLAYER2_PAD), 1);
}

TEST_F(OpenCloseTest, DeviceBoxesDropToAHundredPixelsAndComeToTheTop) {
    RECT before1, before2;
    GetWindowRect(GetDlgItem(dialog, IDC_PLAYER1_PAD), &before1);
    GetWindowRect(GetDlgItem(dialog, IDC_PLAYER2_PAD), &before2);
    Open();

    const std::vector<fake::SetWindowPosCall>& calls = fake::user().set_window_pos_calls;
    ASSERT_EQ(calls.size(), 3u);
    const int order[] = {IDC_PLAYER2_PAD, IDC_PLAYER1_PAD};
    const RECT* before[] = {&before2, &before1};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].window, GetDlgItem(dialog, order[i]));
        EXPECT_EQ(calls[i].insert_after, nullptr);
        EXPECT_EQ(calls[i].cx, before[i]->right - before[i]->left);
        EXPECT_EQ(calls[i].cy, 100);
        EXPECT_EQ(calls[i].flags, static_cast<UINT>(SWP_NOMOVE));
    }
    std::vector<int> z = fake::ZOrder(dialog);
    ASSERT_GE(z.size(), 3u);
    EXPECT_EQ(z[0], IDC_PLAYER1_PAD);
    EXPECT_EQ(z[1], IDC_PLAYER2_PAD);
    EXPECT_EQ(z[2], -1);  // then the template order: the first group box
}

TEST_F(OpenCloseTest, OpeningOpensTheControllersButNotTheKeyboard) {
    Open();
    EXPECT_EQ(fake::CountCalls(fake::DiCall::Create), 1);
    EXPECT_EQ(fake::CallsOf(fake::DiCall::Create)[0].instance, TestInstance());
    EXPECT_EQ(fake::CountCalls(fake::DiCall::CreateDevice, fake::kKeyboard), 0);
    std::vector<fake::DiCallRecord> levels = fake::CallsOf(fake::DiCall::SetCooperativeLevel);
    ASSERT_EQ(levels.size(), 2u);
    for (const fake::DiCallRecord& r : levels) EXPECT_EQ(r.window, dialog);
    EXPECT_EQ(g_input.count, 2);
}

TEST_F(OpenCloseTest, OpensTheSameWithoutControllers) {
    fake::reset_dinput();
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(g_input.count, 0);
    EXPECT_EQ(Press(IDOK), 1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(g_launch, 1);
}

TEST_F(OpenCloseTest, OpeningCentresTheDialog) {
    fake::user().screen_width = 1000;
    fake::user().screen_height = 701;
    RECT before;
    GetWindowRect(dialog, &before);
    int width = before.right - before.left;
    int height = before.bottom - before.top;
    Open();

    const fake::SetWindowPosCall& move = fake::user().set_window_pos_calls.back();
    EXPECT_EQ(move.window, dialog);
    EXPECT_EQ(move.insert_after, nullptr);
    EXPECT_EQ(move.x, (1000 - width) / 2);
    EXPECT_EQ(move.y, (701 - height) / 2);
    EXPECT_EQ(move.cx, width);
    EXPECT_EQ(move.cy, height);
    EXPECT_EQ(move.flags, 0u);
}

struct CloseCase {
    int command;
    bool launch;
};

// Every way out: the controllers are given back once, and the dialog ends with the
// command as its result. Only the start button asks for the game.
const CloseCase kCloseCases[] = {{IDOK, true}, {IDC_EXIT, false}, {IDCANCEL, false}};

TEST_F(OpenCloseTest, EveryWayOutReleasesTheControllersAndEndsTheDialog) {
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        TearDown();
        SetUp();
        Open();
        ASSERT_EQ(fake::dinput().objects_live, 3);  // DirectInput and two controllers

        EXPECT_EQ(Press(c.command), 1);

        EXPECT_EQ(fake::dinput().objects_live, 0);
        EXPECT_EQ(fake::CountCalls(fake::DiCall::Unacquire), 2);
        EXPECT_EQ(g_input.di, nullptr);
        ASSERT_EQ(fake::user().end_dialog_calls.size(), 1u);
        EXPECT_EQ(fake::user().end_dialog_calls[0].dialog, dialog);
        EXPECT_EQ(fake::user().end_dialog_calls[0].result, c.command);
        EXPECT_EQ(g_launch, c.launch ? 1 : 0);
        EXPECT_EQ(WarningCount(), 0);
    }
}

TEST_F(OpenCloseTest, ExitAfterChangesLeavesTheLaunchFlagDown) {
    Open();
    Press(IDC_LOW);
    SetText(IDC_PAD1_A, "0");
    Press(IDOK);  // refused
    EXPECT_EQ(Press(IDC_EXIT), 1);
    EXPECT_EQ(EndResult(), IDC_EXIT);
    EXPECT_EQ(g_launch, 0);
    EXPECT_EQ(fake::dinput().objects_live, 0);
}

TEST_F(OpenCloseTest, OtherCommandsAndMessagesAreNotHandled) {
    Open();
    for (int id : {0, 3, IDC_FULLSCREEN, IDC_SOUND, IDC_PLAYER1_PAD, IDC_PAD1_A, 0xFFFF}) {
        EXPECT_EQ(Press(id), 0) << id;
    }
    // WM_CLOSE, WM_DESTROY, WM_MOUSEMOVE: left to the dialog manager.
    for (UINT m : {0x0010u, 0x0002u, 0x0200u}) EXPECT_EQ(ConfigDlgProc(dialog, m, IDOK, 0), 0) << m;
    EXPECT_FALSE(Ended());
    EXPECT_EQ(g_launch, 0);
    // The notification code is not looked at.
    EXPECT_EQ(SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_EXIT, 0x300), 0), 1);
    EXPECT_EQ(EndResult(), IDC_EXIT);
}

}  // namespace
