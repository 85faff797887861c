// The controllers are opened on a thread of their own while the dialog answers. Whatever
// comes first, the opening's end or the dialog's close, they are handed over to the
// dialog's thread only once that thread has ended, and let go exactly once: by the
// dialog's close, or after the dialog, by the launcher.
#include <functional>
#include <vector>

#include "dialog_fixture.h"

namespace {

// One order of events. The opening's thread is held until a step runs it.
struct Order {
    const char* name;
    int close;  // the command that closes the dialog
    std::function<void(HWND)> steps;
    bool ends_during_wait;  // the opening ends while the launcher waits after the dialog
    bool never_ends;
    int live_after_dialog;  // DirectInput objects still held once the dialog has closed
};

void RunOpening() {
    ASSERT_EQ(fake::threads().threads.size(), 1u);
    fake::RunThread(fake::threads().threads[0].handle);
}

void Close(HWND dialog, int command) {
    const size_t waits = fake::threads().waits.size();
    fake::Press(dialog, command);
    // Closing never waits for the opening.
    for (size_t i = waits; i < fake::threads().waits.size(); ++i) {
        EXPECT_EQ(fake::threads().waits[i].milliseconds, 0u);
    }
    EXPECT_TRUE(fake::Find(dialog)->ended);
    EXPECT_EQ(fake::Find(dialog)->end_result, command);
}

const Order kOrders[] = {
    {"ends, handed over, then Exit", IDC_EXIT,
     [](HWND d) {
         RunOpening();
         fake::DeliverPosted();
         EXPECT_EQ(fake::dinput().objects_live, 3);
         Close(d, IDC_EXIT);
     },
     false, false, 0},
    {"ends, Start before the notice", IDOK,
     [](HWND d) {
         RunOpening();
         Close(d, IDOK);
         fake::DeliverPosted();  // to an ended dialog: nothing
     },
     false, false, 0},
    {"Exit, then it ends before the launcher waits", IDC_EXIT,
     [](HWND d) {
         Close(d, IDC_EXIT);
         RunOpening();
         fake::DeliverPosted();
     },
     false, false, 3},
    {"Esc, then it ends during the launcher's wait", IDCANCEL, [](HWND d) { Close(d, IDCANCEL); },
     true, false, 0},
    {"Start, and it never ends", IDOK, [](HWND d) { Close(d, IDOK); }, false, true, 0},
};

void PrintTo(const Order& o, std::ostream* out) {
    *out << o.name;
}

class ControllerOpeningOrderTest : public DialogTest, public testing::WithParamInterface<Order> {};

TEST_P(ControllerOpeningOrderTest, HandsOverAndLetsGoOnce) {
    const Order& o = GetParam();
    fake::threads().start = fake::ThreadStart::Held;
    Open();
    // The dialog answers while the opening has not even begun.
    EXPECT_TRUE(fake::Painted(dialog));
    EXPECT_EQ(Press(IDC_LOW), 1);
    EXPECT_TRUE(fake::library().loads.empty());

    o.steps(dialog);
    EXPECT_EQ(fake::dinput().objects_live, o.live_after_dialog);

    if (o.ends_during_wait) {
        fake::threads().on_wait = [](HANDLE h, DWORD milliseconds) {
            if (milliseconds == 0) return;  // the close only looks
            fake::threads().on_wait = nullptr;
            fake::RunThread(h);
        };
    }
    ReleaseControllersAfterDialog(kControllersWaitAfterDialogMs);
    for (const fake::WaitCall& w : fake::threads().waits) {
        EXPECT_LE(w.milliseconds, kControllersWaitAfterDialogMs);
        EXPECT_NE(w.milliseconds, INFINITE);
    }
    if (o.never_ends) {
        EXPECT_EQ(fake::ThreadsRunning(), 1) << "the launcher went on without it";
        EXPECT_EQ(fake::dinput().objects_created, 0);
        return;  // the fixture lets the opening end and checks the release
    }
    EXPECT_EQ(fake::ThreadsRunning(), 0);
    EXPECT_EQ(fake::ThreadHandlesOpen(), 0);
    EXPECT_EQ(fake::dinput().objects_created, 3) << "DirectInput and two controllers";
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::dinput().over_releases, 0);
    EXPECT_EQ(fake::library().loaded, 0);
    EXPECT_EQ(fake::CountCalls(fake::DiCall::Unacquire), 2);
    // Bound to the dialog's window as ever, though made on another thread.
    for (const fake::DiCallRecord& r : fake::CallsOf(fake::DiCall::SetCooperativeLevel)) {
        EXPECT_EQ(r.window, dialog);
        EXPECT_EQ(r.flags, static_cast<DWORD>(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
    }
    // Nothing of the controllers is touched after they were let go.
    EXPECT_EQ(fake::dinput().calls_after_release, 0);
    EXPECT_EQ(g_launch, o.close == IDOK ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControllerOpeningOrderTest, testing::ValuesIn(kOrders));

// Where the system gives no thread, the controllers are opened on the dialog's own, once
// it is drawn, as they always were.
TEST_F(ControllerOpeningOrderTest, WithoutAThreadTheDialogOpensThemItself) {
    fake::threads().start = fake::ThreadStart::Refused;
    Open();
    EXPECT_EQ(fake::threads().threads.size(), 0u);
    EXPECT_EQ(g_input.count, 2);
    fake::Focus(dialog, IDC_PAD1_A);
    EXPECT_EQ(fake::TimersOf(dialog).size(), 1u);
    Press(IDC_EXIT);
    EXPECT_EQ(fake::dinput().objects_live, 0);
    EXPECT_EQ(fake::library().loaded, 0);
}

// The notice is only a wake-up: a stray one, or one that comes while the thread is still
// finishing, hands nothing over before the thread has ended.
TEST_F(ControllerOpeningOrderTest, TheNoticeHandsOverOnlyAnEndedOpening) {
    fake::threads().start = fake::ThreadStart::Held;
    Open();
    fake::Focus(dialog, IDC_PAD1_A);
    const fake::PostedMessage open = fake::user().posted[0];
    // The notice's number is the one after the open request's.
    SendMessageA(dialog, open.message + 1, 0, 0);
    EXPECT_TRUE(fake::TimersOf(dialog).empty());
    ASSERT_FALSE(fake::threads().waits.empty());
    EXPECT_NE(fake::threads().waits.back().milliseconds, INFINITE);
    RunOpening();
    fake::DeliverPosted();
    EXPECT_EQ(fake::TimersOf(dialog).size(), 1u);
}

}  // namespace
