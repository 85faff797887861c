// The controllers are opened only once the dialog is on the screen and drawn, and never
// after the dialog has closed, whichever way it closed.
#include <vector>

#include "dialog_fixture.h"

namespace {

using ControllersAfterPaintTest = DialogTest;

HWND RunningDialog() {
    return fake::user().dialog_box_calls.back().dialog;
}

TEST_F(ControllersAfterPaintTest, OpeningLeavesTheControllersForAfterTheFirstPaint) {
    EXPECT_EQ(Initialize(), 1);
    EXPECT_TRUE(fake::library().loads.empty());
    EXPECT_EQ(fake::CountCalls(fake::DiCall::Create), 0);
    EXPECT_FALSE(IsWindowVisible(dialog))
        << "the dialog manager shows the dialog, not WM_INITDIALOG";
    ASSERT_EQ(fake::user().queue.size(), 1u);
    EXPECT_EQ(fake::user().queue[0].window, dialog);
    // Centred before it is first shown.
    EXPECT_EQ(fake::user().set_window_pos_calls.back().window, dialog);
}

// Drawn is not yet on the screen: the opening waits for the dialog's thread to be idle
// after the paint (a timer message comes only then), and a pause no player notices, so
// that the drawing reaches the screen before DirectInput competes with it.
TEST_F(ControllersAfterPaintTest, TheOpeningWaitsUntilTheDrawnDialogsThreadIsIdle) {
    Initialize();
    fake::DeliverPosted();
    EXPECT_TRUE(fake::Painted(dialog));
    EXPECT_TRUE(fake::library().loads.empty());
    EXPECT_TRUE(fake::threads().threads.empty());
    const std::vector<fake::TimerCall> timers = fake::TimersOf(dialog);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_GT(timers[0].period, 0u);
    EXPECT_LE(timers[0].period, 200u) << "a pause no player notices";
    fake::Tick(dialog);
    EXPECT_EQ(fake::threads().threads.size(), 1u);
    EXPECT_EQ(fake::library().loads.size(), 1u);
    EXPECT_TRUE(fake::TimersOf(dialog).empty()) << "one opening";
    fake::Tick(dialog);
    EXPECT_EQ(fake::library().loads.size(), 1u);
}

TEST_F(ControllersAfterPaintTest, ModalRunShowsAndPaintsTheDialogThenOpensTheControllers) {
    bool visible_at_load = false, painted_at_load = false;
    std::vector<std::string> screen_at_load;
    fake::library().on_load = [&] {
        visible_at_load = IsWindowVisible(RunningDialog());
        painted_at_load = fake::Painted(RunningDialog());
        screen_at_load = fake::user().screen_events;
    };
    int live_while_open = -1;
    fake::user().player = [&](HWND d) {
        live_while_open = fake::dinput().objects_live;
        fake::Press(d, IDCANCEL);
    };

    EXPECT_EQ(RunConfigDialog(), IDCANCEL);
    EXPECT_TRUE(visible_at_load);
    EXPECT_TRUE(painted_at_load);
    EXPECT_EQ(screen_at_load, (std::vector<std::string>{"ShowWindow", "RedrawWindow"}));
    ASSERT_EQ(fake::user().redraw_calls.size(), 1u);
    EXPECT_EQ(fake::user().redraw_calls[0].flags, RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(live_while_open, 3);  // DirectInput and two controllers
    std::vector<fake::DiCallRecord> create = fake::CallsOf(fake::DiCall::Create);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].instance, TestInstance());
    for (const fake::DiCallRecord& r : fake::CallsOf(fake::DiCall::SetCooperativeLevel)) {
        EXPECT_EQ(r.window, RunningDialog());
    }
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::library().loaded, 0);
}

TEST_F(ControllersAfterPaintTest, ADialogTheSystemHasShownAlreadyIsOnlyPainted) {
    Initialize();
    ShowWindow(dialog, SW_SHOWNORMAL);  // as the dialog manager would
    fake::GoIdle(dialog);
    EXPECT_EQ(fake::user().show_calls.size(), 1u);
    EXPECT_EQ(fake::user().redraw_calls.size(), 1u);
    EXPECT_TRUE(fake::Painted(dialog));
    EXPECT_EQ(g_input.count, 2);
}

// A close that comes before the posted message: nothing is opened, then or later.
struct CloseCommand {
    const char* name;
    int command;
};

const CloseCommand kEarlyCloses[] = {{"Cancel", IDCANCEL}, {"Exit", IDC_EXIT}, {"Start", IDOK}};

void PrintTo(const CloseCommand& c, std::ostream* out) {
    *out << c.name << " (command " << c.command << ")";
}

class ControllersAfterPaintCloseTest : public DialogTest,
                                       public testing::WithParamInterface<CloseCommand> {};

TEST_P(ControllersAfterPaintCloseTest, ClosedBeforeTheControllersAreOpenedOpensNothing) {
    const int command = GetParam().command;
    Initialize();
    ASSERT_EQ(fake::user().posted.size(), 1u);
    const fake::PostedMessage open = fake::user().posted[0];

    EXPECT_EQ(Press(command), 1);
    EXPECT_TRUE(Ended());
    fake::DeliverPosted();
    // Even if the message still reached the procedure after the close.
    EXPECT_EQ(ConfigDlgProc(dialog, open.message, open.wparam, open.lparam), 1);

    EXPECT_TRUE(fake::library().loads.empty());
    EXPECT_EQ(fake::dinput().objects_created, 0);
    EXPECT_EQ(fake::user().show_calls.size(), 0u);
    EXPECT_EQ(EndResult(), command);
}

TEST_F(ControllersAfterPaintTest, TheMessageComesOnlyOnce) {
    Open();
    ASSERT_FALSE(fake::user().posted.empty());
    const fake::PostedMessage open = fake::user().posted[0];
    ConfigDlgProc(dialog, open.message, open.wparam, open.lparam);
    EXPECT_EQ(fake::CountCalls(fake::DiCall::Create), 1);
    EXPECT_EQ(fake::library().loads.size(), 1u);
}

TEST_F(ControllersAfterPaintTest, AWarningBeforeTheOpenOpensThemWhileTheDialogStaysOpen) {
    Initialize();
    Select(IDC_PLAYER2_PAD, 0);  // both players on the keyboard
    EXPECT_EQ(Press(IDOK), 0);
    // The warning box's own loop delivered the message; the dialog is still open.
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(fake::Painted(dialog));
    EXPECT_EQ(fake::dinput().objects_live, 3);
    EXPECT_EQ(fake::library().loaded, 1);

    Select(IDC_PLAYER2_PAD, 1);
    EXPECT_EQ(Press(IDOK), 1);
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::library().loaded, 0);
    EXPECT_EQ(g_launch, 1);
}

TEST_P(ControllersAfterPaintCloseTest, EveryCloseAfterTheOpenUnloadsDirectInput) {
    Open();
    ASSERT_EQ(fake::library().loaded, 1);
    Press(GetParam().command);
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::library().loaded, 0);
    EXPECT_EQ(fake::library().frees, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControllersAfterPaintCloseTest, testing::ValuesIn(kEarlyCloses),
                         [](const testing::TestParamInfo<CloseCommand>& row) {
                             return std::string(row.param.name);
                         });

struct NoDirectInputCase {
    const char* name;
    void (*arrange)();
};

const NoDirectInputCase kNoDirectInput[] = {
    {"no dinput8.dll", [] { fake::library().refuse_load = true; }},
    {"no DirectInput8Create", [] { fake::library().lacks_entry = true; }},
    {"DirectInput8Create fails",
     [] {
         fake::Fail(fake::DiCall::Create, fake::kDirectInput, static_cast<HRESULT>(0x80004005));
     }},
};

void PrintTo(const NoDirectInputCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllersAfterPaintWithoutTest : public DialogTest,
                                         public testing::WithParamInterface<NoDirectInputCase> {};

TEST_P(ControllersAfterPaintWithoutTest, DirectInputTheDialogWorksSilently) {
    const NoDirectInputCase& c = GetParam();
    SCOPED_TRACE(c.name);
    c.arrange();
    fake::user().player = [](HWND d) {
        SetDlgItemTextA(d, IDC_PAD1_B, "7");
        fake::Press(d, IDOK);
    };
    EXPECT_EQ(RunConfigDialog(), IDOK);
    EXPECT_EQ(g_launch, 1);
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_B][DEVICE_JOYSTICK1], 7);
    EXPECT_EQ(WarningCount(), 0);
    EXPECT_TRUE(fake::Painted(RunningDialog()));
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::library().loaded, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControllersAfterPaintWithoutTest, testing::ValuesIn(kNoDirectInput));

}  // namespace
