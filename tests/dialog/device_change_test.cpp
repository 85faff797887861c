// Controllers plugged in or pulled out while the dialog is open: the system's notice has
// them opened again, on a thread of their own, once however many notices come, and never
// on the dialog's thread; a close meanwhile is as quick as ever.
#include <functional>
#include <vector>

#include "dialog/pad_box_reader.h"
#include "dialog_fixture.h"

namespace {

class DeviceChangeTest : public DialogTest {
  public:
    using DialogTest::Ended;
    using DialogTest::Initialize;
    using DialogTest::Open;
    using DialogTest::Press;
    HWND Dialog() const { return dialog; }
    void Notice(WPARAM device_event = DBT_DEVNODES_CHANGED) {
        SendMessageA(dialog, WM_DEVICECHANGE, device_event, 0);
    }
    void Tick() { fake::Tick(dialog); }
    // The openings begun so far, each on a thread of its own.
    static int Openings() { return static_cast<int>(fake::threads().threads.size()); }
    void RunLatestOpening() {
        ASSERT_FALSE(fake::threads().threads.empty());
        fake::RunThread(fake::threads().threads.back().handle);
    }
    bool Reading() {
        for (const fake::TimerCall& t : fake::TimersOf(dialog)) {
            if (t.id == kPadTimer) return true;
        }
        return false;
    }
};

// When the notice comes, and how many. Each row attaches a third controller somewhere in
// its steps; `openings` counts the threads made, the first opening's included.
struct NoticeCase {
    const char* name;
    bool held;  // the openings' threads wait for the steps to run them
    std::function<void(DeviceChangeTest*)> steps;
    int openings;
    int controllers;  // opened at the end; -1: the dialog has closed
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

const NoticeCase kNotices[] = {
    {"after the opening", false,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::AttachJoystick(2);
         t->Notice();
         EXPECT_EQ(DeviceChangeTest::Openings(), 1) << "not before the notices settle";
         t->Tick();
     },
     2, 3},
    {"several at once, as from a hub", false,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::AttachJoystick(2);
         for (int i = 0; i < 6; ++i) t->Notice();
         t->Tick();
         t->Tick();
     },
     2, 3},
    {"an arrival notice", false,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::AttachJoystick(2);
         t->Notice(DBT_DEVICEARRIVAL);
         t->Tick();
     },
     2, 3},
    {"a removal notice", false,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::dinput().joysticks[0].attached = false;
         t->Notice(DBT_DEVICEREMOVECOMPLETE);
         t->Tick();
     },
     2, 1},
    {"a notice of something else (a configuration change)", false,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::AttachJoystick(2);
         t->Notice(0x0018);
         t->Tick();
     },
     1, 2},
    {"before the dialog is drawn: the opening to come sees it", false,
     [](DeviceChangeTest* t) {
         t->Initialize();
         fake::AttachJoystick(2);
         t->Notice();
         fake::GoIdle(t->Dialog());
     },
     1, 3},
    {"while the first opening waits for the dialog to be idle", false,
     [](DeviceChangeTest* t) {
         t->Initialize();
         fake::DeliverPosted();
         fake::AttachJoystick(2);
         t->Notice();
         t->Tick();
     },
     1, 3},
    {"during the opening, after its enumeration", true,
     [](DeviceChangeTest* t) {
         t->Open();
         t->RunLatestOpening();  // enumerated two; its notice not yet handled
         fake::AttachJoystick(2);
         t->Notice();
         t->Tick();
         EXPECT_EQ(DeviceChangeTest::Openings(), 1) << "one opening at a time";
         fake::DeliverPosted();  // handed over, and at once to the next opening
         EXPECT_EQ(DeviceChangeTest::Openings(), 2);
         EXPECT_FALSE(t->Reading());
         t->RunLatestOpening();
         fake::DeliverPosted();
     },
     2, 3},
    {"during the opening, several", true,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::AttachJoystick(2);
         t->Notice();
         t->Tick();
         t->Notice();
         t->Tick();
         t->RunLatestOpening();
         fake::DeliverPosted();
         t->RunLatestOpening();
         fake::DeliverPosted();
     },
     2, 3},
    {"Esc while the notices settle", false,
     [](DeviceChangeTest* t) {
         t->Open();
         fake::AttachJoystick(2);
         t->Notice();
         t->Press(IDCANCEL);
         EXPECT_TRUE(fake::TimersOf(t->Dialog()).empty());
     },
     1, -1},
    {"Esc while the opening after a change runs", true,
     [](DeviceChangeTest* t) {
         t->Open();
         t->RunLatestOpening();
         fake::DeliverPosted();
         fake::AttachJoystick(2);
         t->Notice();
         t->Tick();
         ASSERT_EQ(DeviceChangeTest::Openings(), 2);
         const size_t waits = fake::threads().waits.size();
         t->Press(IDCANCEL);
         EXPECT_TRUE(t->Ended()) << "closed at once";
         for (size_t i = waits; i < fake::threads().waits.size(); ++i) {
             EXPECT_EQ(fake::threads().waits[i].milliseconds, 0u) << "the close only looks";
         }
         EXPECT_EQ(fake::ThreadsRunning(), 1) << "left to the opening";
         t->RunLatestOpening();
         EXPECT_TRUE(ReleaseControllersAfterDialog(kControllersWaitAfterDialogMs));
     },
     2, -1},
};

class DeviceNoticeTest : public DeviceChangeTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(DeviceNoticeTest, OpensTheControllersAgainOnceAndOffTheDialogsThread) {
    const NoticeCase& c = GetParam();
    if (c.held) fake::threads().start = fake::ThreadStart::Held;
    c.steps(this);
    fake::DeliverPosted();
    EXPECT_EQ(Openings(), c.openings);
    EXPECT_EQ(fake::CountCalls(fake::DiCall::Create), c.openings) << "each opening from nothing";
    EXPECT_EQ(fake::library().loads.size(), static_cast<size_t>(c.openings));
    if (c.controllers >= 0) {
        EXPECT_FALSE(Ended());
        EXPECT_EQ(g_input.count, c.controllers);
        // What an earlier opening made is let go before the next makes anything.
        EXPECT_EQ(fake::dinput().objects_live, 1 + c.controllers);
        EXPECT_EQ(fake::library().loaded, 1);
        EXPECT_EQ(Press(IDC_LOW), 1) << "the dialog answers";
    } else {
        EXPECT_TRUE(Ended());
        EXPECT_EQ(fake::dinput().objects_live, 0);
        EXPECT_EQ(fake::library().loaded, 0);
    }
    for (const fake::DiCallRecord& r : fake::CallsOf(fake::DiCall::SetCooperativeLevel)) {
        EXPECT_EQ(r.window, dialog);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DeviceNoticeTest, testing::ValuesIn(kNotices));

// The notice and its wait change nothing of DirectInput on the dialog's thread: the
// controllers pass to the new thread whole, and only it lets go and opens.
TEST_F(DeviceChangeTest, TheDialogsThreadOnlyHandsTheControllersToTheNextOpening) {
    fake::threads().start = fake::ThreadStart::Held;
    Open();
    RunLatestOpening();
    fake::DeliverPosted();
    const size_t calls = fake::dinput().calls.size();
    const size_t loads = fake::library().loads.size();
    fake::AttachJoystick(2);
    Notice();
    Tick();
    ASSERT_EQ(Openings(), 2);
    EXPECT_EQ(fake::dinput().calls.size(), calls);
    EXPECT_EQ(fake::library().loads.size(), loads);
    EXPECT_EQ(fake::library().frees, 0);
    EXPECT_EQ(Press(IDC_HIGH), 1) << "the dialog answers meanwhile";
    RunLatestOpening();
    EXPECT_GT(fake::dinput().calls.size(), calls);
    EXPECT_EQ(fake::library().frees, 1);
    fake::DeliverPosted();
    EXPECT_EQ(g_input.count, 3);
}

// A box that has the focus listens to its controller once they are opened again, which
// is first and second following the new enumeration.
TEST_F(DeviceChangeTest, AFocusedBoxListensToItsControllerInTheNewOrder) {
    Open();
    fake::Focus(dialog, IDC_PAD2_A);
    ASSERT_TRUE(Reading());
    fake::dinput().joysticks[0].attached = false;
    const int added = fake::AttachJoystick(2);
    Notice();
    Tick();
    fake::DeliverPosted();
    ASSERT_EQ(Openings(), 2);
    ASSERT_EQ(g_input.count, 2);
    EXPECT_TRUE(Reading()) << "listening again";
    // Joystick2's box now takes the controller plugged in last, the second enumerated.
    const std::string before = Text(IDC_PAD2_A);
    fake::dinput().joysticks[1].state.rgbButtons[2] = 0x80;
    Tick();
    EXPECT_EQ(Text(IDC_PAD2_A), before) << "the first controller is Joystick1's now";
    fake::dinput().joysticks[static_cast<size_t>(added)].state.rgbButtons[4] = 0x80;
    Tick();
    EXPECT_EQ(Text(IDC_PAD2_A), "5");
}

}  // namespace
