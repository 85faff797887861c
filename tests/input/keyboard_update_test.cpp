// Turning the keyboard's state into buttons and directions, and reading it.
#include <cstring>

#include "di_fixture.h"

using fake::DiCall;
using fake::kKeyboard;

namespace {

// The keyboard opened and acquired, with no controller attached.
class KeyboardUpdate : public DiTest {
  protected:
    // Init returns 0 here because no controller is attached, even though the keyboard opens. The
    // device pointer is therefore what tells whether set-up worked.
    void SetUp() override {
        DiTest::SetUp();
        input.Init(TestInstance(), TestWindow(), 0);
        ASSERT_NE(input.kb.device, nullptr);
    }

    // Replaces the whole keyboard state, so keys from an earlier Feed count as let go. The manager
    // sees it at its next successful read.
    static void Feed(std::initializer_list<int> codes, BYTE value = 0x80) {
        std::memset(fake::dinput().keys, 0, sizeof fake::dinput().keys);
        for (int code : codes) fake::dinput().keys[code] = value;
    }

    // The buttons as stored by the last Update, in ascending order like those from Down.
    std::vector<int> Held() const {
        std::vector<int> down;
        for (int i = 0; i < kLogicalButtons; ++i) {
            if (input.kb.held[i]) down.push_back(i);
        }
        return down;
    }
};

// The logical buttons a keyboard state with `codes` at `value` holds down, by number.
std::vector<int> Down(const std::vector<int>& codes, BYTE value = 0x80) {
    BYTE keys[256] = {};
    for (int code : codes) keys[code] = value;
    return ButtonsDown([&](BYTE(&down)[kLogicalButtons]) { KeyboardButtons(keys, down); });
}

// The position in kKeys is the logical button number, from Z for 0 to Return for 9. Each key is
// tried alone and must hold its own button and no other.
TEST(KeyboardButtons, KeyTable) {
    const int kKeys[] = {DIK_Z,        DIK_X,      DIK_A,      DIK_S,   DIK_LCONTROL,
                         DIK_RCONTROL, DIK_LSHIFT, DIK_RSHIFT, DIK_TAB, DIK_RETURN};
    for (int button = 0; button < 10; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(Down({kKeys[button]}), std::vector<int>{button});
        // Any nonzero byte holds a button.
        EXPECT_EQ(Down({kKeys[button]}, 0x01), std::vector<int>{button});
    }
    // Codes outside the table: an ordinary key, the code just below the up arrow, and the last
    // index of the array.
    EXPECT_EQ(Down({DIK_ESCAPE, DIK_UP - 1, 0xFF}), std::vector<int>{});
}

// Opposites cancel separately on each axis. Up, down and left together leave just left, and all
// four arrows leave nothing.
TEST(KeyboardButtons, ArrowsGiveDirectionsAndOppositesCancel) {
    const int U = kButtonUp, D = kButtonDown, L = kButtonLeft, R = kButtonRight;
    struct Case {
        std::vector<int> keys;
        std::vector<int> down;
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
        EXPECT_EQ(Down(c.keys), c.down)
            << "first key " << c.keys[0] << ", " << c.keys.size() << " keys";
    }
}

// 0x7F has every bit set except 0x80. It would hold one of the ten buttons, where any nonzero byte
// is enough, but the arrows test the high bit alone.
TEST(KeyboardButtons, ArrowNeedsTheDownBit) {
    EXPECT_EQ(Down({DIK_UP, DIK_LEFT}, 0x7F), std::vector<int>{});
}

// With all keys but code 0 down, buttons 0 to 9 are all held and the range from 10 up to
// kDeviceButtons stays 0. The direction entries aren't checked here, as the opposite arrows
// cancel.
TEST(KeyboardButtons, ButtonsTenToFifteenNeverGoDown) {
    BYTE keys[256];
    std::memset(keys, 0x80, sizeof keys);
    keys[0] = 0;  // no key sets byte 0
    BYTE down[kLogicalButtons];
    KeyboardButtons(keys, down);
    for (int i = 10; i < kDeviceButtons; ++i) EXPECT_EQ(down[i], 0) << "button " << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(down[i], 1) << "button " << i;
}

// The keyboard shares its axis array with the controllers' base type but has no analog values to
// put there, so Update must leave whatever it holds.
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
    // Each round reads Z, fails to read X, then reads X. The failed update keeps Z held and
    // acquires once for the next time.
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
        // One read only: after acquiring, the same Update doesn't try again.
        EXPECT_EQ(fake::CountCalls(DiCall::GetDeviceState, kKeyboard), reads + 1);
        EXPECT_EQ(Held(), std::vector<int>{0});
        // Z was already down before the failed read, so it isn't newly pressed.
        EXPECT_EQ(input.kb.pressed[0], 0);

        // The fault is used up, so X arrives now and counts as pressed one update late.
        input.kb.Update();
        EXPECT_EQ(Held(), std::vector<int>{1});
        EXPECT_EQ(input.kb.pressed[1], 1);
    }
}

// The recorded value is the buffer size asked for, one byte for each of the 256 key codes. The
// single read also shows that Init only acquires the keyboard.
TEST_F(KeyboardUpdate, ReadsAll256Keys) {
    input.kb.Update();
    auto reads = fake::CallsOf(DiCall::GetDeviceState, kKeyboard);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].value, 256u);
    EXPECT_EQ(reads[0].result, DI_OK);
}

}  // namespace
