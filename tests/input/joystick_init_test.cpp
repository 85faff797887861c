// Setting up one controller: its format, cooperative level, axis ranges and acquisition.
#include "di_fixture.h"

using fake::DiCall;

namespace {

// One controller opened by hand into slot 0, not yet configured.
class JoystickInit : public DiTest {
  protected:
    void Open(int axes) {
        fake::reset_dinput();
        // This overwrites the old interface pointers, so a looping test calls input.Release() at
        // the end of each case, before the next Open.
        input = MoxDiInput();
        fake::AttachJoystick(axes);
        ASSERT_EQ(DirectInput8Create(TestInstance(), 0x0800, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&input.di), nullptr),
                  DI_OK);
        ASSERT_EQ(input.di->CreateDevice(fake::dinput().joysticks[0].instance, &input.joy[0].device,
                                         nullptr),
                  DI_OK);
        // Init isn't run here, so the count has to be set to match the filled slot.
        input.count = 1;
    }
};

// Each of the three steps fails in turn. InitJoystick must return 0 and make no further call on
// the device, which shows as the failing step being the last call recorded.
TEST_F(JoystickInit, FailedStepEndsSetUpWithZero) {
    const DiCall steps[] = {DiCall::SetDataFormat, DiCall::SetCooperativeLevel,
                            DiCall::EnumObjects};
    for (DiCall step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        Open(2);
        fake::Fail(step, 0, DIERR_GENERIC);
        EXPECT_EQ(input.joy[0].InitJoystick(TestWindow()), 0);
        EXPECT_EQ(CallKinds(0).back(), step) << "nothing after the failed step";
        input.Release();
    }
}

TEST_F(JoystickInit, AxisThatRefusesTheRangeStopsTheAxisEnumeration) {
    Open(4);
    // Fails once after letting one call through, so the first axis takes its range and the second
    // refuses. Of four axes only two are asked.
    fake::Fail(DiCall::SetProperty, 0, DIERR_UNSUPPORTED, 1, /*skip=*/1);

    // A refused range doesn't count as a failed step, unlike a failed EnumObjects, so the result
    // is still 1.
    EXPECT_EQ(input.joy[0].InitJoystick(TestWindow()), 1);
    const auto ranges = fake::CallsOf(DiCall::SetProperty, 0);
    ASSERT_EQ(ranges.size(), 2u) << "no axis asked after the one that refused";
    EXPECT_EQ(ranges[0].range.diph.dwObj, fake::dinput().joysticks[0].axes[0]);
    EXPECT_EQ(ranges[1].range.diph.dwObj, fake::dinput().joysticks[0].axes[1]);
    EXPECT_EQ(CallKinds(0).back(), DiCall::Poll) << "the set-up goes on";
}

// An axis enumeration that finds nothing is a success, so set-up returns 1 without setting a
// range.
TEST_F(JoystickInit, ControllerWithoutAxesIsSetUp) {
    Open(0);
    EXPECT_EQ(input.joy[0].InitJoystick(TestWindow()), 1);
    EXPECT_EQ(fake::CountCalls(DiCall::SetProperty, 0), 0);
}

// After a failed poll the controller is acquired again for as long as its input is
// reported lost, but never more than kAcquireAttempts times.
struct AcquireCase {
    const char* name;
    HRESULT poll;
    HRESULT acquire_fault;
    // 0 sets no fault, and -1 makes every Acquire fail.
    int fault_times;
    int expect_acquires;
};

// Counts Acquire calls for each mix of poll result and acquire result. Three lost inputs give 4
// acquires, three failures and then the success. A loss that lasts stops at kAcquireAttempts, and
// an error other than lost input stops after 1.
TEST_F(JoystickInit, AcquireRetryAfterFailedPollIsBounded) {
    const AcquireCase cases[] = {
        {"poll succeeds: no acquire", DI_OK, DI_OK, 0, 0},
        {"poll succeeds, nothing new to read", DI_NOEFFECT, DI_OK, 0, 0},
        {"first acquire succeeds", DIERR_NOTACQUIRED, DI_OK, 0, 1},
        {"input lost three times", DIERR_NOTACQUIRED, DIERR_INPUTLOST, 3, 4},
        {"input lost until the last try", DIERR_INPUTLOST, DIERR_INPUTLOST, kAcquireAttempts - 1,
         kAcquireAttempts},
        {"input lost for ever", DIERR_NOTACQUIRED, DIERR_INPUTLOST, -1, kAcquireAttempts},
        {"another failure is not retried", DIERR_NOTACQUIRED, DIERR_OTHERAPPHASPRIO, -1, 1},
    };
    for (const AcquireCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(2);
        if (c.poll != DI_OK) fake::Fail(DiCall::Poll, 0, c.poll);
        if (c.fault_times != 0) fake::Fail(DiCall::Acquire, 0, c.acquire_fault, c.fault_times);

        // The result is 1 even when the controller was never acquired, because a later Update can
        // acquire it again.
        EXPECT_EQ(input.joy[0].InitJoystick(TestWindow()), 1);
        // A successful acquire isn't followed by a second poll during set-up.
        EXPECT_EQ(fake::CountCalls(DiCall::Poll, 0), 1);
        EXPECT_EQ(fake::CountCalls(DiCall::Acquire, 0), c.expect_acquires);
        input.Release();
    }
}

}  // namespace
