// Opening the dialog, and every way of closing it.
#include <vector>

#include "dialog/dialog_texts.h"
#include "dialog_fixture.h"

namespace {

using host_warning::IsGivenAs;
using OpenCloseTest = DialogTest;

TEST_F(OpenCloseTest, OpeningSetsTitleAndDeviceBoxes) {
    EXPECT_EQ(Open(), 1);
    ASSERT_EQ(fake::user().window_title_calls.size(), 1u);
    EXPECT_EQ(fake::user().window_title_calls[0].window, dialog);
    EXPECT_TRUE(
        IsGivenAs(fake::user().window_title_calls[0].text, kDialogTitle, fake::CharSet::Unicode));
    // In device-index order: the selection is the device.
    const std::vector<std::string> items = {"Keyboard", "Joystick1", "Joystick2"};
    EXPECT_EQ(fake::Control(dialog, IDC_PLAYER1_PAD)->items, items);
    EXPECT_EQ(fake::Control(dialog, IDC_PLAYER2_PAD)->items, items);
    // Item 0 is the keyboard and item 1 the first joystick: the players start on different
    // devices, since the start button refuses a shared one.
    EXPECT_EQ(Selection(IDC_PLAYER1_PAD), 0);
    EXPECT_EQ(Selection(IDC_PLAYER2_PAD), 1);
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
    // SetUp has created the dialog but not initialized it, so dropping the two controllers here
    // still comes before Open looks for them.
    fake::reset_dinput();
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(g_input.count, 0);
    EXPECT_EQ(Press(IDOK), 1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(g_launch, 1);
}

// The command is both the button pressed and the result EndDialog must get; launch tells whether
// g_launch must be 1 afterwards.
struct CloseCase {
    const char* name;
    int command;
    bool launch;
};

// Every way out: the controllers are given back once, and the dialog ends with the
// command as its result. Only the start button asks for the game.
const CloseCase kCloseCases[] = {
    {"Start", IDOK, true}, {"Exit", IDC_EXIT, false}, {"Cancel", IDCANCEL, false}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in CloseCase's namespace.
// The first row prints as "Start (command 1, starts the game)", the last as "Cancel (command 2)".
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name << " (command " << c.command << (c.launch ? ", starts the game)" : ")");
}

class OpenCloseWayOutTest : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(OpenCloseWayOutTest, ReleasesTheControllersAndEndsTheDialog) {
    const CloseCase& c = GetParam();
    Open();
    ASSERT_EQ(fake::dinput().objects_live, 3);  // DirectInput and two controllers

    EXPECT_EQ(Press(c.command), 1);

    // Checked right after the press, because TearDown releases controllers too and would hide a
    // way out that does not. Two Unacquire calls mean one for each controller, with no second
    // pass.
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::CountCalls(fake::DiCall::Unacquire), 2);
    EXPECT_EQ(g_input.di, nullptr);
    ASSERT_EQ(fake::user().end_dialog_calls.size(), 1u);
    EXPECT_EQ(fake::user().end_dialog_calls[0].dialog, dialog);
    EXPECT_EQ(fake::user().end_dialog_calls[0].result, c.command);
    EXPECT_EQ(g_launch, c.launch ? 1 : 0);
    EXPECT_EQ(WarningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenCloseWayOutTest, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& row) {
                             // The name becomes the test's suffix, as in
                             // Rows/OpenCloseWayOutTest.ReleasesTheControllersAndEndsTheDialog/Start,
                             // so it must be unique and hold only letters, digits and underscores.
                             return std::string(row.param.name);
                         });

TEST_F(OpenCloseTest, ExitAfterChangesLeavesTheLaunchFlagDown) {
    Open();
    Press(IDC_LOW);
    SetText(IDC_PAD1_A, "0");
    Press(IDOK);  // refused
    EXPECT_EQ(Press(IDC_EXIT), 1);
    // The refused start left the dialog open; this result shows that Exit, not IDOK, ended it.
    EXPECT_EQ(EndResult(), IDC_EXIT);
    EXPECT_EQ(g_launch, 0);
    EXPECT_EQ(fake::dinput().objects_live, 0);
}

// A return of 0 tells the dialog manager that the message was not handled. The plain messages
// carry IDOK as their wParam, so a procedure that read the command before checking the message
// would start the game here.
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
