// Shared by the input device tests: a fresh DirectInput stand-in for every test, and at
// the end a manager given back with nothing leaked, released twice or used after release,
// and DirectInput 8 unloaded.
#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "fake_dinput.h"
#include "fake_library.h"
#include "input/mox_di_input.h"

inline HWND TestWindow() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150));
}
inline HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

// Runs `read`, which must set every entry of the logical buttons it is given to 0 or 1,
// and returns the numbers of those held down.
template <typename Read>
std::vector<int> ButtonsDown(Read read) {
    BYTE down[kLogicalButtons];
    std::memset(down, 0xAA, sizeof down);  // every entry must be set
    read(down);
    std::vector<int> numbers;
    for (int i = 0; i < kLogicalButtons; ++i) {
        EXPECT_LE(down[i], 1) << "button " << i;
        if (down[i]) numbers.push_back(i);
    }
    return numbers;
}

class DiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_dinput();
        fake::reset_library();
    }

    void TearDown() override {
        input.Release();
        const fake::DinputState& s = fake::dinput();
        EXPECT_EQ(s.objects_live, 0) << "objects still referenced after Release";
        EXPECT_EQ(s.over_releases, 0) << "objects released more than once";
        EXPECT_EQ(s.calls_after_release, 0) << "calls through released objects";
        EXPECT_EQ(input.di, nullptr);
        for (const MoxDiJoy& j : input.joy) EXPECT_EQ(j.device, nullptr);
        EXPECT_EQ(input.kb.device, nullptr);
        EXPECT_EQ(input.library, nullptr);
        EXPECT_EQ(fake::library().loaded, 0) << "DirectInput 8 still loaded after Release";
        EXPECT_EQ(fake::library().bad_frees, 0);
        fake::reset_dinput();
        fake::reset_library();
    }

    // The kinds of call made on one device, in order.
    static std::vector<fake::DiCall> CallKinds(int device) {
        std::vector<fake::DiCall> kinds;
        for (const fake::DiCallRecord& r : fake::dinput().calls) {
            if (r.device == device) kinds.push_back(r.call);
        }
        return kinds;
    }

    MoxDiInput input;
};
