// Turning a controller's reading into buttons, directions and axes, and reading it.
#include <cstring>

#include "di_fixture.h"

using fake::DiCall;

namespace {

// One controller opened as the dialog opens it, ready to be updated.
class JoystickUpdate : public DiTest {
  protected:
    // The base SetUp has to come first, since its reset would discard a joystick attached before
    // it. The last argument of Init skips the keyboard, so the controller alone accounts for the
    // result 1.
    void SetUp() override {
        DiTest::SetUp();
        fake::AttachJoystick(4);
        ASSERT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
    }

    static DIJOYSTATE& Feed() { return fake::dinput().joysticks[0].state; }
    MoxDiJoy& joy() { return input.joy[0]; }

    // Reads what the last Update stored, whereas Down below runs the conversion directly on a
    // reading.
    std::vector<int> Held() const {
        std::vector<int> down;
        for (int i = 0; i < kLogicalButtons; ++i) {
            if (input.joy[0].held[i]) down.push_back(i);
        }
        return down;
    }
};

// The logical buttons a reading holds down, by number.
std::vector<int> Down(const DIJOYSTATE& state) {
    // The lambda takes the array by reference, so its length stays part of the type all the way
    // from ButtonsDown to JoystickButtons.
    return ButtonsDown([&](BYTE(&down)[kLogicalButtons]) { JoystickButtons(state, down); });
}

// A neutral reading. An all-zero state wouldn't do, because a hat value of 0 is an angle and means
// up.
DIJOYSTATE Centred() {
    DIJOYSTATE state = {};
    state.rgdwPOV[0] = 0xFFFFFFFFu;
    return state;
}

TEST(JoystickButtons, FollowTheFirstSixteenButtonBytes) {
    struct Case {
        int button;
        BYTE value;
        std::vector<int> down;
    };
    const Case cases[] = {
        {0, 0x80, {0}},   {7, 0x80, {7}},
        {15, 0x80, {15}}, {3, 0x01, {3}},  // any nonzero byte counts
        {16, 0x80, {}},                    // buttons past 16 are not logical buttons
        {31, 0x80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        DIJOYSTATE state = Centred();
        state.rgbButtons[c.button] = c.value;
        EXPECT_EQ(Down(state), c.down);
    }
}

// Hat angles are in hundredths of a degree, and exactly eight of them count, 4500 apart from 0 to
// 31500. There is no rounding: 4499 and 4501 give nothing, and neither does 36000, though it is a
// full turn.
TEST(JoystickButtons, HatGivesDirectionsOnlyAtListedAngles) {
    const int U = kButtonUp, D = kButtonDown, L = kButtonLeft, R = kButtonRight;
    struct Case {
        DWORD pov;
        std::vector<int> down;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, {}},  // centred
        {0x0000FFFFu, {}},  // centred in the low 16 bits
        {0, {U}},          {4500, {U, R}},
        {4501, {}},        {9000, {R}},
        {13500, {D, R}},   {18000, {D}},
        {22500, {D, L}},   {27000, {L}},
        {31500, {U, L}},   {36000, {}},
        {4499, {}},        {0x00010000u + 4500, {U, R}},  // only the low 16 bits are compared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pov);
        DIJOYSTATE state = {};
        state.rgdwPOV[0] = c.pov;
        EXPECT_EQ(Down(state), c.down);
    }
}

// The second hat points up and the third right, yet nothing is down because the first is centred.
TEST(JoystickButtons, OnlyTheFirstHatCounts) {
    DIJOYSTATE state = Centred();
    state.rgdwPOV[1] = 0;
    state.rgdwPOV[2] = 9000;
    EXPECT_EQ(Down(state), std::vector<int>{});
}

// Values are cut to 16 bits, not clamped. 0x12345 becomes 0x2345, 65535 becomes -1, and -32769,
// whose low half is 0x7FFF, becomes 32767.
TEST(JoystickAxes, AreTheLow16BitsOfXYRxRy) {
    struct Case {
        LONG x, y, rx, ry;
        short axis[4];
    };
    const Case cases[] = {
        {-1024, 1024, 0, 512, {-1024, 1024, 0, 512}},
        {0x12345, -1, 0x7FFF, 0x8000, {0x2345, -1, 0x7FFF, -32768}},
        {-65536, 65535, 0x10000, -32769, {0, -1, 0, 32767}},
    };
    for (const Case& c : cases) {
        DIJOYSTATE state = Centred();
        state.lX = c.x;
        state.lY = c.y;
        state.lRx = c.rx;
        state.lRy = c.ry;
        state.lZ = 111;  // neither Z nor Rz is an analog value
        state.lRz = 222;
        short axis[kAxes];
        JoystickAxes(state, axis);
        for (int i = 0; i < kAxes; ++i) EXPECT_EQ(axis[i], c.axis[i]) << c.x << " axis " << i;
    }
}

// Three updates: a good read, a failed poll, and a good read again. The failed one must convert
// the stored reading once more, so held buttons and axes stay as they were, while the new state
// fed meanwhile stays unseen until the third.
TEST_F(JoystickUpdate, FailedPollReusesThePreviousReading) {
    Feed().rgbButtons[3] = 0x80;
    Feed().rgdwPOV[0] = 9000;
    Feed().lX = 500;
    joy().Update();
    ASSERT_EQ(Held(), (std::vector<int>{3, kButtonRight}));
    ASSERT_EQ(joy().pressed[3], 1);

    Feed() = DIJOYSTATE{};  // the controller has moved on, but can't be read
    Feed().rgdwPOV[0] = 0xFFFFFFFFu;
    fake::Fail(DiCall::Poll, 0, DIERR_INPUTLOST);
    // Init has already made calls on this device, so the checks compare against counts taken just
    // before the update.
    int reads = fake::CountCalls(DiCall::GetDeviceState, 0);
    int acquires = fake::CountCalls(DiCall::Acquire, 0);
    joy().Update();

    EXPECT_EQ(fake::CountCalls(DiCall::GetDeviceState, 0), reads);
    EXPECT_EQ(fake::CountCalls(DiCall::Acquire, 0), acquires + 1);
    EXPECT_EQ(Held(), (std::vector<int>{3, kButtonRight}));
    // pressed marks only the change from up to down. Button 3 is down in both updates, so it stays
    // held but is no longer newly pressed.
    EXPECT_EQ(joy().pressed[3], 0);
    EXPECT_EQ(joy().pressed[kButtonRight], 0);
    EXPECT_EQ(joy().axis[0], 500);

    joy().Update();  // readable again
    EXPECT_EQ(Held(), std::vector<int>{});
    EXPECT_EQ(joy().axis[0], 0);
}

// The size asked for must be that of DIJOYSTATE: six axes (24 bytes), two sliders (8), four hats
// (16) and 32 button bytes, 80 in all. A single read also shows that Init itself reads nothing.
TEST_F(JoystickUpdate, ReadsTheWholeJoystickState) {
    joy().Update();
    auto reads = fake::CallsOf(DiCall::GetDeviceState, 0);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].value, 80u);
    EXPECT_EQ(reads[0].result, DI_OK);
}

// With a null device, Update must return before converting anything. The stored readings hold
// button 0 down, so a conversion would show as held[0] turning 1, and the values preset in held,
// pressed and axis would change or be cleared.
TEST(DeviceWithoutDevice, UpdateChangesNothing) {
    MoxDiJoy joy;
    MoxDiKb kb;
    MoxDiBase* devices[] = {&joy, &kb};
    joy.state.rgbButtons[0] = 0x80;
    kb.keys[DIK_Z] = 0x80;
    for (MoxDiBase* d : devices) {
        d->held[1] = 1;
        d->pressed[1] = 1;
        d->axis[2] = 77;
        d->Update();
        EXPECT_EQ(d->held[0], 0);
        EXPECT_EQ(d->held[1], 1);
        EXPECT_EQ(d->pressed[1], 1);
        EXPECT_EQ(d->axis[2], 77);
    }
}

}  // namespace
