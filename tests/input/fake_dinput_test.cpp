// The stand-in behaves as DirectInput does where the input devices could tell.
#include "fake_dinput.h"

#include <gtest/gtest.h>

namespace {

class FakeDinput : public ::testing::Test {
  protected:
    void SetUp() override { fake::reset_dinput(); }
    void TearDown() override {
        // di is still null when a test's DirectInput8Create failed and its ASSERT ended the test
        // early.
        if (di) di->Release();
        fake::reset_dinput();
    }
    IDirectInput8A* di = nullptr;
};

// Passed to the callbacks through their context pointer. It carries the answer they must return in
// and the number of calls out.
struct Seen {
    int calls = 0;
    BOOL answer;
};

BOOL CALLBACK CountDevice(LPCDIDEVICEINSTANCEA, LPVOID context) {
    Seen* seen = static_cast<Seen*>(context);
    ++seen->calls;
    return seen->answer;
}

BOOL CALLBACK CountObject(LPCDIDEVICEOBJECTINSTANCEA, LPVOID context) {
    Seen* seen = static_cast<Seen*>(context);
    ++seen->calls;
    return seen->answer;
}

TEST_F(FakeDinput, EnumerationStopsOnlyOnStop) {
    for (int i = 0; i < 3; ++i) fake::AttachJoystick(2);
    ASSERT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, reinterpret_cast<void**>(&di),
                                 nullptr),
              DI_OK);
    IDirectInputDevice8A* device = nullptr;
    ASSERT_EQ(di->CreateDevice(fake::dinput().joysticks[0].instance, &device, nullptr), DI_OK);
    // With three joysticks of two axes, only DIENUM_STOP (0) cuts an enumeration to one call. The
    // values 2 and -1 are neither named constant, and both go on like DIENUM_CONTINUE.
    const struct {
        BOOL answer;
        int devices;
        int axes;
    } cases[] = {{DIENUM_CONTINUE, 3, 2}, {DIENUM_STOP, 1, 1}, {2, 3, 2}, {-1, 3, 2}};
    for (const auto& c : cases) {
        Seen seen{0, c.answer};
        EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, CountDevice, &seen, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        EXPECT_EQ(seen.calls, c.devices) << c.answer;
        Seen objects{0, c.answer};
        EXPECT_EQ(device->EnumObjects(CountObject, &objects, DIDFT_AXIS), DI_OK);
        EXPECT_EQ(objects.calls, c.axes) << c.answer;
    }
    device->Release();
}

TEST_F(FakeDinput, FailedCreateLeavesANullPointer) {
    fake::AttachJoystick(2);
    // Starts as a non-null pattern, so a null afterwards proves that the failing call wrote to it.
    void* out = reinterpret_cast<void*>(static_cast<uintptr_t>(0xdeadbeef));
    // A fault given without a count hits one call only, which is why the second DirectInput8Create
    // below succeeds.
    fake::Fail(fake::DiCall::Create, fake::kDirectInput, E_FAIL);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, &out, nullptr), E_FAIL);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, reinterpret_cast<void**>(&di),
                                 nullptr),
              DI_OK);
    IDirectInputDevice8A* device =
        reinterpret_cast<IDirectInputDevice8A*>(static_cast<uintptr_t>(0xdeadbeef));
    fake::Fail(fake::DiCall::CreateDevice, 0, DIERR_DEVICENOTREG);
    EXPECT_EQ(di->CreateDevice(fake::dinput().joysticks[0].instance, &device, nullptr),
              DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    // Matches no attached device, so creation fails here with no fault set.
    const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    device = reinterpret_cast<IDirectInputDevice8A*>(static_cast<uintptr_t>(0xdeadbeef));
    EXPECT_EQ(di->CreateDevice(unknown, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
}

TEST_F(FakeDinput, CountsReleasesAndCallsAfterRelease) {
    ASSERT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, reinterpret_cast<void**>(&di),
                                 nullptr),
              DI_OK);
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    // The DirectInput object and the keyboard.
    EXPECT_EQ(fake::dinput().objects_live, 2);
    EXPECT_EQ(keyboard->Release(), 0u);
    EXPECT_EQ(fake::dinput().objects_live, 1);
    // The keyboard's count is already zero. Acquire goes into calls_after_release and the extra
    // Release into over_releases, so each tally ends at 1 and neither call is counted twice.
    keyboard->Acquire();
    keyboard->Release();
    EXPECT_EQ(fake::dinput().calls_after_release, 1);
    EXPECT_EQ(fake::dinput().over_releases, 1);
}

}  // namespace
