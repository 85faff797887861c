// Turning the keyboard's state into buttons and directions.
#include <cstring>

#include "di_fixture.h"

using fake::DiCall;
using fake::kKeyboard;

namespace {

// The keyboard opened and acquired, with no controller attached.
class KeyboardUpdate : public DiTest {
  protected:
    void SetUp() override {
        DiTest::SetUp();
        input.Init(TestInstance(), TestWindow(), 0);
        ASSERT_NE(input.kb.device, nullptr);
    }

    static void Feed(std::initializer_list<int> codes, BYTE value = 0x80) {
        std::memset(fake::dinput().keys, 0, sizeof fake::dinput().keys);
        for (int code : codes) fake::dinput().keys[code] = value;
    }

    std::vector<int> Held() const {
        std::vector<int> down;
        for (int i = 0; i < kLogicalButtons; ++i) {
            if (input.kb.held[i]) down.push_back(i);
        }
        return down;
    }
};

TEST_F(KeyboardUpdate, KeyTable) {
    const int kKeys[] = {DIK_Z,        DIK_X,      DIK_A,      DIK_S,   DIK_LCONTROL,
                         DIK_RCONTROL, DIK_LSHIFT, DIK_RSHIFT, DIK_TAB, DIK_RETURN};
    for (int button = 0; button < 10; ++button) {
        SCOPED_TRACE(button);
        Feed({kKeys[button]});
        input.kb.Update();
        EXPECT_EQ(Held(), std::vector<int>{button});
        Feed({kKeys[button]}, 0x01);  // any nonzero byte holds a button
        input.kb.Update();
        EXPECT_EQ(Held(), std::vector<int>{button});
    }
    Feed({DIK_ESCAPE, DIK_UP - 1, 0xFF});
    input.kb.Update();
    EXPECT_EQ(Held(), std::vector<int>{});
}

TEST_F(KeyboardUpdate, ArrowsGiveDirectionsAndOppositesCancel) {
    const int U = kButtonUp, D = kButtonDown, L = kButtonLeft, R = kButtonRight;
    struct Case {
        std::vector<int> keys;
        std::vector<int> held;
    };
    const Case cases[] = {
        {{DIK_UP}, {U}},
        {{DIK_DOWN}, {D}},
        {{DIK_LEFT}, {L}},
        {{DIK_RIGHT}, {R}},
        {{DIK_UP, DIK_RIGHT}, {U, R}},
        {{DIK_DOWN, DIK_LEFT}, {D, L}},
        {{DIK_LEFT, DIK_RIGHT}, {}},
        {{DIK_UP, DIK_DOWN}, {}},
        {{DIK_UP, DIK_DOWN, DIK_LEFT}, {L}},
        {{DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT}, {}},
    };
    for (const Case& c : cases) {
        std::memset(fake::dinput().keys, 0, 256);
        for (int k : c.keys) fake::dinput().keys[k] = 0x80;
        input.kb.Update();
        EXPECT_EQ(Held(), c.held) << "first key " << c.keys[0] << ", " << c.keys.size() << " keys";
    }
}

TEST_F(KeyboardUpdate, ArrowNeedsTheDownBit) {
    Feed({DIK_UP, DIK_LEFT}, 0x7F);
    input.kb.Update();
    EXPECT_EQ(Held(), std::vector<int>{});
}

TEST_F(KeyboardUpdate, ButtonsTenToFifteenNeverGoDown) {
    std::memset(fake::dinput().keys, 0x80, 256);
    fake::dinput().keys[0] = 0;  // no key sets byte 0
    input.kb.Update();
    EXPECT_EQ(Held(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(KeyboardUpdate, LeavesTheAxesAlone) {
    input.kb.axis[0] = 12;
    input.kb.axis[3] = -5;
    Feed({DIK_Z, DIK_UP});
    input.kb.Update();
    EXPECT_EQ(input.kb.axis[0], 12);
    EXPECT_EQ(input.kb.axis[3], -5);
}

TEST_F(KeyboardUpdate, FailedReadKeepsThePreviousKeysAndAcquires) {
    // Only DI_OK is a good read; even a success code other than it counts as failed.
    const HRESULT results[] = {DIERR_INPUTLOST, DIERR_NOTACQUIRED, DI_NOEFFECT};
    for (HRESULT result : results) {
        SCOPED_TRACE(result);
        Feed({DIK_Z});
        input.kb.Update();
        ASSERT_EQ(Held(), std::vector<int>{0});

        Feed({DIK_X});
        fake::Fail(DiCall::GetDeviceState, kKeyboard, result);
        int acquires = fake::CountCalls(DiCall::Acquire, kKeyboard);
        int reads = fake::CountCalls(DiCall::GetDeviceState, kKeyboard);
        input.kb.Update();
        EXPECT_EQ(fake::CountCalls(DiCall::Acquire, kKeyboard), acquires + 1);
        EXPECT_EQ(fake::CountCalls(DiCall::GetDeviceState, kKeyboard), reads + 1);
        EXPECT_EQ(Held(), std::vector<int>{0});
        EXPECT_EQ(input.kb.pressed[0], 0);

        input.kb.Update();
        EXPECT_EQ(Held(), std::vector<int>{1});
        EXPECT_EQ(input.kb.pressed[1], 1);
    }
}

TEST_F(KeyboardUpdate, ReadsAll256Keys) {
    input.kb.Update();
    auto reads = fake::CallsOf(DiCall::GetDeviceState, kKeyboard);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].value, 256u);
    EXPECT_EQ(reads[0].result, DI_OK);
}

}  // namespace
