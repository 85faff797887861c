// What one Update costs and how successive updates mark a button as newly pressed.
#include "alloc_counter.h"
#include "di_fixture.h"

using fake::DiCall;
using fake::kKeyboard;

namespace {

// The keyboard and one controller, both opened and acquired.
class UpdateSteps : public DiTest {
  protected:
    void SetUp() override {
        DiTest::SetUp();
        fake::AttachJoystick(2);
        ASSERT_EQ(input.Init(TestInstance(), TestWindow(), 0), 1);
    }

    // Holds or lets go of button 0 and the up direction on both devices.
    static void Hold(bool down) {
        BYTE value = down ? 0x80 : 0;
        fake::dinput().keys[DIK_Z] = value;
        fake::dinput().keys[DIK_UP] = value;
        DIJOYSTATE& s = fake::dinput().joysticks[0].state;
        s.rgbButtons[0] = value;
        s.rgdwPOV[0] = down ? 0 : 0xFFFFFFFFu;
    }
};

TEST_F(UpdateSteps, PressedOnlyOnTheUpdateWhereTheButtonGoesDown) {
    MoxDiBase* devices[] = {&input.joy[0], &input.kb};
    struct Step {
        bool down;
        BYTE held;
        BYTE pressed;
    };
    const Step steps[] = {
        {true, 1, 1},  {true, 1, 0},  {true, 1, 0},  // held across three updates
        {false, 0, 0}, {false, 0, 0}, {true, 1, 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        Hold(steps[i].down);
        for (MoxDiBase* d : devices) {
            d->Update();
            for (int button : {0, kButtonUp}) {
                EXPECT_EQ(d->held[button], steps[i].held) << "step " << i << " button " << button;
                EXPECT_EQ(d->pressed[button], steps[i].pressed)
                    << "step " << i << " button " << button;
            }
        }
    }
}

TEST_F(UpdateSteps, EachUpdateReadsOnceAndAllocatesNothing) {
    struct Case {
        const char* name;
        DiCall failing;  // with DIERR_INPUTLOST on every call
        int device;
        int polls, reads, acquires;  // per update
    };
    const Case cases[] = {
        {"controller", DiCall::Release, 0, 1, 1, 0},
        {"controller, poll failing", DiCall::Poll, 0, 1, 0, 1},
        {"controller, acquire failing too", DiCall::Acquire, 0, 1, 0, 1},
        {"keyboard", DiCall::Release, kKeyboard, 0, 1, 0},
        {"keyboard, read failing", DiCall::GetDeviceState, kKeyboard, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::dinput().faults.clear();
        fake::Fail(c.failing, c.device, DIERR_INPUTLOST, -1);
        if (c.failing == DiCall::Acquire) fake::Fail(DiCall::Poll, c.device, DIERR_INPUTLOST, -1);
        MoxDiBase& d = c.device == kKeyboard ? static_cast<MoxDiBase&>(input.kb) : input.joy[0];
        d.Update();  // once outside the count
        size_t before = fake::dinput().calls.size();

        constexpr int kUpdates = 3;
        alloc_counter::Start();
        for (int i = 0; i < kUpdates; ++i) d.Update();
        long allocations = alloc_counter::Stop();

        EXPECT_EQ(allocations, 0);
        int polls = 0, reads = 0, acquires = 0, others = 0;
        const auto& calls = fake::dinput().calls;
        for (size_t i = before; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].device, c.device);
            switch (calls[i].call) {
                case DiCall::Poll:
                    ++polls;
                    break;
                case DiCall::GetDeviceState:
                    ++reads;
                    break;
                case DiCall::Acquire:
                    ++acquires;
                    break;
                default:
                    ++others;
            }
        }
        EXPECT_EQ(polls, c.polls * kUpdates);
        EXPECT_EQ(reads, c.reads * kUpdates);
        EXPECT_EQ(acquires, c.acquires * kUpdates);
        EXPECT_EQ(others, 0);
    }
}

}  // namespace
