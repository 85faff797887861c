// Pressing a button on a controller while one of the button-number boxes has the focus puts
// the button's number into the box. Driven through the dialog procedure with two attached
// controllers; the test's ticks stand in for the dialog's timer.
#include <functional>
#include <vector>

#include "dialog/pad_box_reader.h"
#include "dialog_fixture.h"

namespace {

class PadBoxTest : public DialogTest {
  public:
    HWND Dialog() const { return dialog; }
    std::string BoxText(int id) { return Text(id); }
    static void Down(int controller, int button) {
        fake::dinput().joysticks[static_cast<size_t>(controller)].state.rgbButtons[button] = 0x80;
    }
    static void Up(int controller, int button) {
        fake::dinput().joysticks[static_cast<size_t>(controller)].state.rgbButtons[button] = 0;
    }
    // A press that begins and ends between two readings.
    static void Tap(int controller, int button) { fake::Tap(controller, button); }
    static void Hat(int controller, DWORD angle) {
        fake::dinput().joysticks[static_cast<size_t>(controller)].state.rgdwPOV[0] = angle;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) fake::Tick(dialog);
    }
    void Focus(int id) { fake::Focus(dialog, id); }
    // The dialog's timer that reads the controllers is running.
    bool Reading() {
        std::vector<fake::TimerCall> timers = fake::TimersOf(dialog);
        return timers.size() == 1 && timers[0].id == kPadTimer;
    }
    // Readings of a controller (or of any): of its state or of its buffered events.
    static int Reads(int controller = fake::kAnyDevice) {
        return fake::CountCalls(fake::DiCall::GetDeviceState, controller) +
               fake::CountCalls(fake::DiCall::GetDeviceData, controller);
    }
    bool AllSelected(int id) {
        const fake::Window* box = fake::Control(dialog, id);
        return box->selection_start == 0 && box->selection_end == -1;
    }
};

// Every box takes a press of its own controller, and the start button stores it as if it
// had been typed.
class PadBoxEachTest : public PadBoxTest, public testing::WithParamInterface<ButtonField> {};

TEST_P(PadBoxEachTest, APressOnTheBoxsControllerPutsItsNumberSelected) {
    const ButtonField& f = GetParam();
    const int own = f.column - DEVICE_JOYSTICK1;
    const int other = 1 - own;
    const MoxIni before = g_ini;
    Open();
    Focus(f.id);
    ASSERT_TRUE(Reading());

    Down(own, 5);
    Ticks(1);
    EXPECT_EQ(Text(f.id), "6");
    EXPECT_TRUE(AllSelected(f.id));
    // Held on: no further press. Then the other controller's press is not this box's.
    Ticks(2);
    Up(own, 5);
    Down(other, 2);
    Ticks(2);
    EXPECT_EQ(Text(f.id), "6");
    EXPECT_EQ(Reads(other), 0) << "only the box's own controller is read";
    // The sixteenth button.
    Down(own, 15);
    Ticks(1);
    EXPECT_EQ(Text(f.id), "16");

    EXPECT_EQ(Press(IDOK), 1);
    EXPECT_EQ(g_ini.PAD_BUTTON[f.row][f.column], 16);
    for (const ButtonField& g : kButtonFields) {
        if (g.id == f.id) continue;
        EXPECT_EQ(g_ini.PAD_BUTTON[g.row][g.column], before.PAD_BUTTON[g.row][g.column]) << g.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PadBoxEachTest, testing::ValuesIn(kButtonFields),
                         [](const testing::TestParamInfo<ButtonField>& row) {
                             return std::string(row.param.name);
                         });

// What must leave the box as the player typed it.
struct NothingCase {
    const char* name;
    std::function<void()> before_open;       // the controllers attached
    std::function<void(PadBoxTest*)> press;  // with the focus in Joystick1's A box
    bool reads;                              // the box's controller is read meanwhile
};

class PadBoxNothingTest : public PadBoxTest, public testing::WithParamInterface<NothingCase> {};

TEST_P(PadBoxNothingTest, LeavesTheBoxAsTyped) {
    const NothingCase& c = GetParam();
    if (c.before_open) c.before_open();
    Open();
    SetText(IDC_PAD1_A, "12");
    Focus(IDC_PAD1_A);
    c.press(this);
    const int reads = Reads();
    Ticks(3);
    EXPECT_EQ(Text(IDC_PAD1_A), "12");
    EXPECT_EQ(Reading(), c.reads);
    EXPECT_EQ(Reads() - reads, c.reads ? 3 : 0);
    EXPECT_EQ(Press(IDOK), 1);
    EXPECT_EQ(g_ini.PAD_BUTTON[PAD_A][DEVICE_JOYSTICK1], 12);
}

const NothingCase kNothingCases[] = {
    {"a press on the other controller", nullptr, [](PadBoxTest*) { PadBoxTest::Down(1, 3); }, true},
    {"the seventeenth button", nullptr, [](PadBoxTest*) { PadBoxTest::Down(0, 16); }, true},
    {"the last of 32 buttons", nullptr, [](PadBoxTest*) { PadBoxTest::Down(0, 31); }, true},
    {"the hat up", nullptr, [](PadBoxTest*) { PadBoxTest::Hat(0, 0); }, true},
    {"the hat down and right", nullptr, [](PadBoxTest*) { PadBoxTest::Hat(0, 13500); }, true},
    {"no controller attached", [] { fake::dinput().joysticks.clear(); }, [](PadBoxTest*) {}, false},
    {"no DirectInput", [] { fake::library().refuse_load = true; }, [](PadBoxTest*) {}, false},
    {"another program active", nullptr,
     [](PadBoxTest* t) {
         fake::Activate(t->Dialog(), false);
         PadBoxTest::Down(0, 3);
     },
     false},
    {"the focus gone to a device box", nullptr,
     [](PadBoxTest* t) {
         t->Focus(IDC_PLAYER1_PAD);
         PadBoxTest::Down(0, 3);
     },
     false},
};

void PrintTo(const NothingCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, PadBoxNothingTest, testing::ValuesIn(kNothingCases));

TEST_F(PadBoxTest, OnlyJoystick1sBoxesListenWithOneController) {
    fake::dinput().joysticks.pop_back();
    Open();
    SetText(IDC_PAD2_B, "7");
    Focus(IDC_PAD2_B);
    EXPECT_FALSE(Reading());
    Down(0, 1);
    Ticks(2);
    EXPECT_EQ(Text(IDC_PAD2_B), "7");
    Focus(IDC_PAD1_B);
    Up(0, 1);
    Ticks(1);
    Down(0, 1);
    Ticks(1);
    EXPECT_EQ(Text(IDC_PAD1_B), "2");
}

// A button down when the focus comes to a box is not a press for it, however long it is
// held; let go and pressed again, it is.
TEST_F(PadBoxTest, AButtonHeldWhenTheFocusCameCountsOnlyOnceLetGo) {
    struct Row {
        const char* name;
        int from;  // the box that had the focus first, or 0
        int to;
        int controller;  // of `to`
    };
    const Row rows[] = {
        {"focus from outside", 0, IDC_PAD1_A, 0},
        {"to the next box of the same controller", IDC_PAD1_A, IDC_PAD1_B, 0},
        {"to a box of the other controller", IDC_PAD1_A, IDC_PAD2_X, 1},
        // The controller was read for a box before, so its press while no box listened
        // waits in its buffer.
        {"focus from outside, the controller read before", 0, IDC_PAD1_START, 0},
    };
    Open();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Focus(0);
        SetText(r.to, "9");
        if (r.from) Focus(r.from);
        Down(r.controller, 4);
        Ticks(1);
        Focus(r.to);
        Ticks(3);
        EXPECT_EQ(Text(r.to), "9");
        Up(r.controller, 4);
        Ticks(1);
        EXPECT_EQ(Text(r.to), "9");
        Down(r.controller, 4);
        Ticks(1);
        EXPECT_EQ(Text(r.to), "5");
        Up(r.controller, 4);
        Ticks(1);
    }
}

// Back from another program with a button held: the controller, lost meanwhile, is only
// asked back by the first reading, which keeps the reading from before; the button is still
// one that was down when the focus came.
TEST_F(PadBoxTest, AButtonHeldWhileTheDialogWasInactiveIsNotAPress) {
    Open();
    SetText(IDC_PAD1_X, "9");
    Focus(IDC_PAD1_X);
    Ticks(2);
    fake::Activate(dialog, false);
    Down(0, 6);
    fake::Fail(fake::DiCall::Poll, 0, DIERR_NOTACQUIRED);
    fake::Activate(dialog, true);
    ASSERT_TRUE(Reading());
    Ticks(3);
    EXPECT_EQ(Text(IDC_PAD1_X), "9");
    Up(0, 6);
    Ticks(1);
    Down(0, 6);
    Ticks(1);
    EXPECT_EQ(Text(IDC_PAD1_X), "7");
}

// The controllers are read on the timer only while a button-number box has the focus and
// the dialog is active; every other moment the timer is killed and nothing is read.
TEST_F(PadBoxTest, TheTimerRunsOnlyWhileABoxHasTheFocusOfTheActiveDialog) {
    struct Step {
        const char* name;
        std::function<void(PadBoxTest*)> act;
        bool reading;
        bool noticed;  // the dialog is told at once; otherwise it sees it on the next tick
    };
    const Step steps[] = {
        {"opened, no focus", [](PadBoxTest*) {}, false, true},
        {"Joystick1's A box", [](PadBoxTest* t) { t->Focus(IDC_PAD1_A); }, true, true},
        {"the Sound switch", [](PadBoxTest* t) { t->Focus(IDC_SOUND); }, false, true},
        {"Joystick2's START box", [](PadBoxTest* t) { t->Focus(IDC_PAD2_START); }, true, true},
        {"another program", [](PadBoxTest* t) { fake::Activate(t->Dialog(), false); }, false, true},
        {"back to the dialog", [](PadBoxTest* t) { fake::Activate(t->Dialog(), true); }, true,
         true},
        // A focus change whose notice never came is seen on the next tick.
        {"focus moved unnoticed",
         [](PadBoxTest* t) { fake::user().focus = fake::Control(t->Dialog(), IDC_SOUND)->handle; },
         false, false},
        {"Joystick1's X box", [](PadBoxTest* t) { t->Focus(IDC_PAD1_X); }, true, true},
        {"the dialog inactive unnoticed", [](PadBoxTest*) { fake::user().active = nullptr; }, false,
         false},
    };
    Open();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(this);
        if (s.noticed) {
            EXPECT_EQ(Reading(), s.reading) << "at once";
        }
        Ticks(1);  // a tick of a timer killed meanwhile sends nothing
        const int reads = Reads();
        Ticks(2);
        EXPECT_EQ(Reading(), s.reading);
        EXPECT_EQ(Reads() - reads, s.reading ? 2 : 0);
    }
    for (const fake::TimerCall& set : fake::user().set_timer_calls) {
        EXPECT_EQ(set.window, dialog);
        if (set.id != kPadTimer) continue;  // the controllers' opening has a timer of its own
        EXPECT_GE(set.period, 10u);
        EXPECT_LE(set.period, 16u) << "a press must fill the box before the player looks";
    }
}

TEST_F(PadBoxTest, EveryWayOutKillsTheTimer) {
    for (int command : {IDOK, IDC_EXIT, IDCANCEL}) {
        SCOPED_TRACE(command);
        fake::reset_user();
        dialog = fake::NewDialog(ConfigDlgProc);
        Open();
        Focus(IDC_PAD1_START);
        ASSERT_TRUE(Reading());
        Press(command);
        EXPECT_TRUE(Ended());
        EXPECT_FALSE(Reading());
        EXPECT_EQ(fake::dinput().objects_live, 0);
    }
}

// The focus is in a box before the controllers are the dialog's: nothing is read until
// their opening hands them over, and then the box listens at once.
TEST_F(PadBoxTest, ABoxFocusedDuringTheOpeningListensOnceItIsOver) {
    fake::threads().start = fake::ThreadStart::Held;
    Open();
    Focus(IDC_PAD2_A);
    SetText(IDC_PAD2_A, "3");
    Down(1, 0);
    Ticks(2);
    EXPECT_FALSE(Reading());
    EXPECT_TRUE(fake::dinput().calls.empty()) << "the opening thread has not run yet";

    ASSERT_EQ(fake::threads().threads.size(), 1u);
    fake::RunThread(fake::threads().threads[0].handle);
    EXPECT_FALSE(Reading()) << "not the dialog's until the notice comes";
    fake::DeliverPosted();
    EXPECT_TRUE(Reading());
    Ticks(2);
    EXPECT_EQ(Text(IDC_PAD2_A), "3") << "held before the box listened";
    Up(1, 0);
    Down(1, 10);
    Ticks(1);
    EXPECT_EQ(Text(IDC_PAD2_A), "11");
}

// Presses shorter than the reading period: each is taken once, in the order made, so the
// box ends with the button pressed last, as if each had been typed over the one before.
struct ShortPressCase {
    const char* name;
    std::function<void(PadBoxTest*)> press;  // Joystick1's A box has the focus, read once
    const char* text;                        // the box afterwards
};

class PadBoxShortPressTest : public PadBoxTest,
                             public testing::WithParamInterface<ShortPressCase> {};

TEST_P(PadBoxShortPressTest, EachPressIsTakenOnceTheLastOneStays) {
    const ShortPressCase& c = GetParam();
    Open();
    SetText(IDC_PAD1_A, "12");
    Focus(IDC_PAD1_A);
    Ticks(1);
    c.press(this);
    Ticks(1);
    EXPECT_EQ(Text(IDC_PAD1_A), c.text);
    // Taken once: typed over, it stays as typed.
    SetText(IDC_PAD1_A, "12");
    Ticks(3);
    EXPECT_EQ(Text(IDC_PAD1_A), "12");
    // And the next press is taken as usual.
    Tap(0, 7);
    Ticks(1);
    EXPECT_EQ(Text(IDC_PAD1_A), "8");
}

const ShortPressCase kShortPresses[] = {
    {"one tap between two readings", [](PadBoxTest*) { PadBoxTest::Tap(0, 2); }, "3"},
    {"three taps between two readings",
     [](PadBoxTest*) {
         PadBoxTest::Tap(0, 2);
         PadBoxTest::Tap(0, 9);
         PadBoxTest::Tap(0, 4);
     },
     "5"},
    {"a tap, then a press held on",
     [](PadBoxTest*) {
         PadBoxTest::Tap(0, 11);
         PadBoxTest::Down(0, 1);
     },
     "2"},
    {"two taps a reading apart",
     [](PadBoxTest* t) {
         PadBoxTest::Tap(0, 2);
         t->Ticks(1);
         EXPECT_EQ(t->BoxText(IDC_PAD1_A), "3");
         PadBoxTest::Tap(0, 13);
     },
     "14"},
    {"a tap of the sixteenth button after one of the seventeenth",
     [](PadBoxTest*) {
         PadBoxTest::Tap(0, 15);
         PadBoxTest::Tap(0, 16);
     },
     "16"},
    // None of these is a press for the box.
    {"a tap on the other controller", [](PadBoxTest*) { PadBoxTest::Tap(1, 3); }, "12"},
    {"a tap of the seventeenth button", [](PadBoxTest*) { PadBoxTest::Tap(0, 16); }, "12"},
    {"a tap before the focus came",
     [](PadBoxTest* t) {
         t->Focus(IDC_SOUND);
         PadBoxTest::Tap(0, 3);
         t->Focus(IDC_PAD1_A);
     },
     "12"},
    // More events than the buffer holds: the newest are lost, so the press made last can't
    // be told; nothing is taken.
    {"the buffer overflowed",
     [](PadBoxTest*) {
         for (DWORD i = 0; i < kEventBufferSize; ++i) PadBoxTest::Tap(0, static_cast<int>(i % 16));
     },
     "12"},
};

void PrintTo(const ShortPressCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, PadBoxShortPressTest, testing::ValuesIn(kShortPresses));

// A reading costs what it did before the buffer: one poll and one read, of the buffer now
// in place of the state; and the buffer is asked for once per controller, whatever the
// focus does.
TEST_F(PadBoxTest, AReadingIsOnePollAndOneBufferRead) {
    Open();
    Focus(IDC_PAD1_A);
    Focus(IDC_PAD1_B);
    fake::Activate(dialog, false);
    fake::Activate(dialog, true);
    Focus(IDC_PAD1_START);
    const size_t before = fake::dinput().calls.size();
    Tap(0, 3);
    Ticks(3);
    std::vector<fake::DiCall> each;
    for (size_t i = before; i < fake::dinput().calls.size(); ++i) {
        each.push_back(fake::dinput().calls[i].call);
    }
    using fake::DiCall;
    const std::vector<DiCall> expected = {
        DiCall::Poll,          DiCall::GetDeviceData, DiCall::Poll,
        DiCall::GetDeviceData, DiCall::Poll,          DiCall::GetDeviceData,
    };
    EXPECT_EQ(each, expected);
    EXPECT_EQ(Text(IDC_PAD1_START), "4");
    const std::vector<fake::DiCallRecord> sizes = fake::CallsOf(DiCall::SetProperty, 0);
    int buffer_sizes = 0;
    for (const fake::DiCallRecord& r : sizes) {
        if (r.property != &DIPROP_BUFFERSIZE) continue;
        ++buffer_sizes;
        EXPECT_EQ(r.result, DI_OK) << "asked of an unacquired controller";
        EXPECT_EQ(r.value, kEventBufferSize);
    }
    EXPECT_EQ(buffer_sizes, 1);
}

// A controller that takes no buffer is read by its state: a press held across a reading
// fills the box, a tap between two readings is lost.
TEST_F(PadBoxTest, AControllerWithoutABufferIsReadByItsState) {
    Open();
    fake::Fail(fake::DiCall::SetProperty, 0, DIERR_UNSUPPORTED);
    SetText(IDC_PAD1_B, "12");
    Focus(IDC_PAD1_B);
    Ticks(1);
    Tap(0, 3);
    Ticks(2);
    EXPECT_EQ(Text(IDC_PAD1_B), "12");
    Down(0, 3);
    Ticks(1);
    EXPECT_EQ(Text(IDC_PAD1_B), "4");
    EXPECT_EQ(fake::CountCalls(fake::DiCall::GetDeviceData, 0), 0);
}

// A controller unplugged and plugged back, or lost and asked back, while its box has the
// focus: the button held as it answers again is learnt, not taken; let go and pressed
// again, it is. With and without a buffer, whichever call finds it lost.
TEST_F(PadBoxTest, AButtonHeldAcrossALossIsNotAPress) {
    struct Row {
        const char* name;
        bool buffer;
        fake::DiCall lost_at;
        HRESULT lost_as;
    };
    const Row rows[] = {
        {"poll: input lost", true, fake::DiCall::Poll, DIERR_INPUTLOST},
        {"poll: not acquired", true, fake::DiCall::Poll, DIERR_NOTACQUIRED},
        {"no buffer, state read: input lost", false, fake::DiCall::GetDeviceState, DIERR_INPUTLOST},
        {"buffer read: input lost", true, fake::DiCall::GetDeviceData, DIERR_INPUTLOST},
        {"buffer read: not acquired", true, fake::DiCall::GetDeviceData, DIERR_NOTACQUIRED},
        {"no buffer, poll: input lost", false, fake::DiCall::Poll, DIERR_INPUTLOST},
        {"no buffer, poll: not acquired", false, fake::DiCall::Poll, DIERR_NOTACQUIRED},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake::reset_user();
        fake::reset_dinput();
        fake::AttachJoystick(2);
        dialog = fake::NewDialog(ConfigDlgProc);
        Open();
        if (!r.buffer) fake::Fail(fake::DiCall::SetProperty, 0, DIERR_UNSUPPORTED);
        SetText(IDC_PAD1_X, "12");
        Focus(IDC_PAD1_X);
        Ticks(2);
        fake::Fail(r.lost_at, 0, r.lost_as, 3);
        Ticks(1);
        Down(0, 4);
        Ticks(2);
        fake::Report(0);
        Ticks(3);
        EXPECT_EQ(Text(IDC_PAD1_X), "12");
        Up(0, 4);
        Ticks(1);
        Down(0, 4);
        Ticks(1);
        EXPECT_EQ(Text(IDC_PAD1_X), "5");
        Press(IDCANCEL);
        EXPECT_EQ(fake::dinput().objects_live, 0);
    }
}

}  // namespace
