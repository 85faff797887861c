// Opening and giving back the DirectInput interface, the keyboard and the controllers.
#include <cstring>

#include "di_fixture.h"

using fake::DiCall;
using fake::kDirectInput;
using fake::kKeyboard;

namespace {

// Adds nothing to DiTest, but gives these tests their own suite name. They inherit a fresh
// manager, and the TearDown that checks for leaks, double releases and calls through released
// objects.
class Manager : public DiTest {};

// The order of attachment gives the device numbers 0 to n-1 that Fail, CallsOf and CallKinds take.
// These are not slot numbers, which differ once a controller can't be created.
void AttachJoysticks(int n, int axes = 2) {
    for (int i = 0; i < n; ++i) fake::AttachJoystick(axes);
}

// Looks at the global manager in its initial state. The fixture tests use their own input member,
// so they don't disturb it.
TEST(GlobalManager, IsIdleAtStart) {
    EXPECT_EQ(g_input.di, nullptr);
    EXPECT_EQ(g_input.count, 0);
    for (const MoxDiJoy& j : g_input.joy) EXPECT_EQ(j.device, nullptr);
    EXPECT_EQ(g_input.kb.device, nullptr);
    EXPECT_EQ(g_input.kb.di, nullptr);
}

struct LifecycleCase {
    const char* name;
    int joysticks;
    // Passed to Init as it stands. Only the value 1 skips the keyboard, so 2 opens it just as 0
    // does.
    int skip_keyboard;
    // 1 when at least one controller was opened. A keyboard alone gives 0.
    int expect_init;
    bool expect_keyboard;
};

const LifecycleCase kLifecycle[] = {
    {"dialog, two controllers", 2, 1, 1, false},
    {"dialog, no controller", 0, 1, 0, false},
    {"keyboard and one controller", 1, 0, 1, true},
    {"keyboard, no controller", 0, 0, 0, true},
    {"skip value other than 1 opens the keyboard", 1, 2, 1, true},
};

// Runs each case through open, release, a redundant release, and a second open and release on the
// same manager. Live objects are counted after each stage, so a reference lost in either round
// shows up.
TEST_F(Manager, InitOpensWhatIsAttachedAndReleaseGivesItBack) {
    for (const LifecycleCase& c : kLifecycle) {
        SCOPED_TRACE(c.name);
        fake::reset_dinput();
        input = MoxDiInput();
        AttachJoysticks(c.joysticks);

        EXPECT_EQ(input.Init(TestInstance(), TestWindow(), c.skip_keyboard), c.expect_init);
        EXPECT_NE(input.di, nullptr);
        EXPECT_EQ(input.count, c.joysticks);
        for (int i = 0; i < kJoystickSlots; ++i) {
            // Slots fill from 0 without gaps, and those past the last controller stay null.
            EXPECT_EQ(input.joy[i].device != nullptr, i < c.joysticks) << "slot " << i;
        }
        EXPECT_EQ(input.kb.device != nullptr, c.expect_keyboard);
        // The keyboard's copy of the DirectInput pointer is set only if the keyboard was to be
        // opened.
        EXPECT_EQ(input.kb.di, c.expect_keyboard ? input.di : nullptr);
        // One for DirectInput, one for each controller and one for the keyboard: with two
        // controllers and no keyboard, 3.
        EXPECT_EQ(fake::dinput().objects_live, 1 + c.joysticks + (c.expect_keyboard ? 1 : 0));

        input.Release();
        EXPECT_EQ(fake::dinput().objects_live, 0);
        EXPECT_EQ(input.di, nullptr);
        // Because the count outlives the devices, it can't be used to tell whether the manager is
        // open. A null di can.
        EXPECT_EQ(input.count, c.joysticks) << "count keeps its value";
        for (const MoxDiJoy& j : input.joy) EXPECT_EQ(j.device, nullptr);
        EXPECT_EQ(input.kb.device, nullptr);

        size_t calls = fake::dinput().calls.size();
        input.Release();
        EXPECT_EQ(fake::dinput().calls.size(), calls) << "a second Release does nothing";

        // And once more, as a dialog opened a second time would.
        EXPECT_EQ(input.Init(TestInstance(), TestWindow(), c.skip_keyboard), c.expect_init);
        // Init must start counting from zero again. If it added to the count kept by Release, two
        // controllers would give 4 here.
        EXPECT_EQ(input.count, c.joysticks);
        EXPECT_EQ(fake::dinput().objects_live, 1 + c.joysticks + (c.expect_keyboard ? 1 : 0));
        input.Release();
        EXPECT_EQ(fake::dinput().objects_live, 0);
    }
}

// The call record's fields depend on the kind of call: value holds the version for Create and the
// device class for EnumDevices. GUIDs are compared by their bytes, since the record keeps its own
// copy.
TEST_F(Manager, CreatesDirectInputAndEnumeratesAttachedControllers) {
    AttachJoysticks(1);
    input.Init(TestInstance(), TestWindow(), 1);

    auto create = fake::CallsOf(DiCall::Create);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].instance, TestInstance());
    EXPECT_EQ(create[0].value, 0x0800u);
    EXPECT_EQ(std::memcmp(&create[0].guid, &IID_IDirectInput8A, sizeof(GUID)), 0);
    EXPECT_EQ(create[0].outer, nullptr);

    auto enumerate = fake::CallsOf(DiCall::EnumDevices);
    ASSERT_EQ(enumerate.size(), 1u);
    EXPECT_EQ(enumerate[0].value, static_cast<DWORD>(DI8DEVCLASS_GAMECTRL));
    EXPECT_EQ(enumerate[0].flags, static_cast<DWORD>(DIEDFL_ATTACHEDONLY));

    auto created = fake::CallsOf(DiCall::CreateDevice, 0);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::memcmp(&created[0].guid, &fake::dinput().joysticks[0].instance, sizeof(GUID)),
              0);
    EXPECT_EQ(created[0].outer, nullptr);
}

// Checks the full call sequence for each controller. With three axes that is creation, format,
// cooperative level, axis enumeration, three ranges and a poll, 8 calls; with six axes it is 11.
TEST_F(Manager, ConfiguresEveryControllerAndEveryAxis) {
    fake::AttachJoystick(3);
    fake::AttachJoystick(6);
    ASSERT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);

    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const fake::DiJoystick& stick = fake::dinput().joysticks[static_cast<size_t>(j)];
        std::vector<DiCall> expected = {DiCall::CreateDevice, DiCall::SetDataFormat,
                                        DiCall::SetCooperativeLevel, DiCall::EnumObjects};
        // One SetProperty for every axis, made from within EnumObjects and so recorded after it.
        expected.insert(expected.end(), stick.axes.size(), DiCall::SetProperty);
        expected.push_back(DiCall::Poll);  // answered: nothing to acquire
        EXPECT_EQ(CallKinds(j), expected);

        auto format = fake::CallsOf(DiCall::SetDataFormat, j);
        ASSERT_EQ(format.size(), 1u);
        // The address is compared, so a copy of the predefined format would fail.
        EXPECT_EQ(format[0].format, &c_dfDIJoystick);
        auto coop = fake::CallsOf(DiCall::SetCooperativeLevel, j);
        ASSERT_EQ(coop.size(), 1u);
        EXPECT_EQ(coop[0].window, TestWindow());
        EXPECT_EQ(coop[0].flags, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        auto objects = fake::CallsOf(DiCall::EnumObjects, j);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].flags, DIDFT_AXIS);

        auto ranges = fake::CallsOf(DiCall::SetProperty, j);
        ASSERT_EQ(ranges.size(), stick.axes.size()) << "one range per axis";
        for (size_t a = 0; a < ranges.size(); ++a) {
            const DIPROPRANGE& r = ranges[a].range;
            // DirectInput defines its standard properties as small integers cast to GUID
            // references. The address is the identity, and it must not be read through.
            EXPECT_EQ(ranges[a].property, &DIPROP_RANGE);
            // A DIPROPRANGE is a header of four DWORDs, 16 bytes, followed by two LONGs, 24 in
            // all. DirectInput checks both sizes.
            EXPECT_EQ(r.diph.dwSize, 24u);
            EXPECT_EQ(r.diph.dwHeaderSize, 16u);
            // dwObj is taken as an object id, so it must be the one that the enumeration reported
            // for this axis.
            EXPECT_EQ(r.diph.dwHow, static_cast<DWORD>(DIPH_BYID));
            EXPECT_EQ(r.diph.dwObj, stick.axes[a]);
            EXPECT_EQ(r.lMin, -1024);
            EXPECT_EQ(r.lMax, 1024);
        }
    }
}

// Each device is unacquired just before it is released, controllers in slot order and then the
// keyboard. The DirectInput interface that created them goes last, which makes 7 calls for two
// controllers.
TEST_F(Manager, ReleaseUnacquiresAndReleasesEachDeviceThenDirectInput) {
    AttachJoysticks(2);
    input.Init(TestInstance(), TestWindow(), 0);
    // Leaves out the calls made by Init, so the steps below are compared from the first one of
    // Release.
    size_t before = fake::dinput().calls.size();
    input.Release();

    struct Step {
        DiCall call;
        int device;
    };
    const Step expected[] = {
        {DiCall::Unacquire, 0},          {DiCall::Release, 0},
        {DiCall::Unacquire, 1},          {DiCall::Release, 1},
        {DiCall::Unacquire, kKeyboard},  {DiCall::Release, kKeyboard},
        {DiCall::Release, kDirectInput},
    };
    const auto& calls = fake::dinput().calls;
    ASSERT_EQ(calls.size() - before, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(calls[before + i].call, expected[i].call) << i;
        EXPECT_EQ(calls[before + i].device, expected[i].device) << i;
    }
}

// Empty slots and the skipped keyboard must cause no call at all, which leaves the single release
// of DirectInput.
TEST_F(Manager, WithNoControllerReleaseGivesBackOnlyDirectInput) {
    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 0);
    size_t before = fake::dinput().calls.size();
    input.Release();
    const auto& calls = fake::dinput().calls;
    ASSERT_EQ(calls.size() - before, 1u);
    EXPECT_EQ(calls[before].call, DiCall::Release);
    EXPECT_EQ(calls[before].device, kDirectInput);
}

// Two controllers are attached, so the 0 comes from the failed creation and not from an empty
// list. The one recorded call is that failed creation, and Release adds none because di is null.
TEST_F(Manager, WithoutDirectInputNothingIsCreated) {
    AttachJoysticks(2);
    fake::Fail(DiCall::Create, kDirectInput, DIERR_OUTOFMEMORY);
    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 0), 0);
    EXPECT_EQ(input.di, nullptr);
    EXPECT_EQ(fake::dinput().calls.size(), 1u);
    EXPECT_EQ(fake::dinput().objects_created, 0);
    input.Release();
    EXPECT_EQ(fake::dinput().calls.size(), 1u);
}

// The callback never runs, so no device is created. DirectInput itself does exist by then, and the
// fixture's TearDown checks that it is given back.
TEST_F(Manager, FailedEnumerationReportsNoController) {
    AttachJoysticks(2);
    fake::Fail(DiCall::EnumDevices, kDirectInput, DIERR_GENERIC);
    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 0);
    EXPECT_EQ(input.count, 0);
    EXPECT_EQ(fake::CountCalls(DiCall::CreateDevice), 0);
}

// Controllers 0 and 2 end up in slots 0 and 1, because a failed creation neither takes a slot nor
// ends the enumeration. Init still returns 1.
TEST_F(Manager, ControllerThatCannotBeCreatedTakesNoSlot) {
    AttachJoysticks(3);
    fake::Fail(DiCall::CreateDevice, 1, DIERR_DEVICENOTREG);
    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
    EXPECT_EQ(input.count, 2);
    EXPECT_NE(input.joy[0].device, nullptr);
    EXPECT_NE(input.joy[1].device, nullptr);
    EXPECT_EQ(input.joy[2].device, nullptr);
    // The third controller moved up into the second slot and was configured there.
    EXPECT_EQ(fake::CountCalls(DiCall::SetDataFormat, 1), 0);
    EXPECT_EQ(fake::CountCalls(DiCall::SetDataFormat, 2), 1);
}

// The count of -1 makes every creation fail. The enumeration itself succeeds, so Init's result has
// to depend on the slots filled and not on what EnumDevices returned.
TEST_F(Manager, NoControllerCreatedIsNoController) {
    AttachJoysticks(2);
    fake::Fail(DiCall::CreateDevice, fake::kAnyDevice, DIERR_OUTOFMEMORY, -1);
    EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 0);
    EXPECT_EQ(input.count, 0);
    EXPECT_EQ(input.joy[0].device, nullptr);
}

// A controller whose set-up stops part way keeps its slot and is released with the rest.
struct ConfigFailCase {
    DiCall failing;
    std::vector<DiCall> expected;  // the calls on that controller during Init
};

// Only the first controller gets the fault. Its calls must end at the failing step, while Init
// still returns 1, counts both and sets up the second one fully. A device left half configured is
// still owned by the manager.
TEST_F(Manager, ControllerWhoseConfigurationFailsKeepsItsSlot) {
    const ConfigFailCase cases[] = {
        {DiCall::SetDataFormat, {DiCall::CreateDevice, DiCall::SetDataFormat}},
        {DiCall::SetCooperativeLevel,
         {DiCall::CreateDevice, DiCall::SetDataFormat, DiCall::SetCooperativeLevel}},
        {DiCall::EnumObjects,
         {DiCall::CreateDevice, DiCall::SetDataFormat, DiCall::SetCooperativeLevel,
          DiCall::EnumObjects}},
    };
    for (const ConfigFailCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failing));
        fake::reset_dinput();
        input = MoxDiInput();
        AttachJoysticks(2);
        fake::Fail(c.failing, 0, DIERR_GENERIC);

        EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
        EXPECT_EQ(input.count, 2);
        EXPECT_EQ(CallKinds(0), c.expected);
        EXPECT_EQ(fake::CountCalls(DiCall::Poll, 1), 1) << "the other one is set up fully";

        input.Release();
        // Once each: the half-configured controller must be neither skipped nor released twice.
        EXPECT_EQ(fake::CountCalls(DiCall::Release, 0), 1);
        EXPECT_EQ(fake::CountCalls(DiCall::Release, 1), 1);
        EXPECT_EQ(fake::dinput().objects_live, 0);
    }
}

// Checks the limit by which creations succeed. With six attached and controller 1 failing, the
// attempts are 0, 1, 2, 3 and 4: four succeed, and controller 5 is never tried.
TEST_F(Manager, MoreThanFourControllersFillFourSlotsAndStop) {
    struct Case {
        int attached;
        int failing_create;  // -1: none
        std::vector<int> created;
    };
    const Case cases[] = {
        {4, -1, {0, 1, 2, 3}},
        {5, -1, {0, 1, 2, 3}},
        {6, -1, {0, 1, 2, 3}},
        {6, 1, {0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attached << " attached, failing " << c.failing_create);
        fake::reset_dinput();
        input = MoxDiInput();
        AttachJoysticks(c.attached);
        if (c.failing_create >= 0) fake::Fail(DiCall::CreateDevice, c.failing_create, E_FAIL);

        EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 1), 1);
        EXPECT_EQ(input.count, kJoystickSlots);
        std::vector<int> created;
        for (const auto& r : fake::CallsOf(DiCall::CreateDevice)) {
            // A failed creation is recorded too, so it has to be left out here.
            if (SUCCEEDED(r.result)) created.push_back(r.device);
        }
        EXPECT_EQ(created, c.created);
        // Controllers past the fourth are never created.
        int offered = static_cast<int>(fake::CallsOf(DiCall::CreateDevice).size());
        // Four slots take four attempts, plus one for the creation that failed.
        EXPECT_EQ(offered, c.failing_create >= 0 ? 5 : 4);
        input.Release();
        EXPECT_EQ(fake::dinput().objects_live, 0);
    }
}

// Calls the callback directly, because a normal enumeration already stops when the fourth slot is
// filled and wouldn't reach this check.
TEST_F(Manager, EnumerationCallbackCreatesNothingWhenTheSlotsAreFull) {
    fake::AttachJoystick(2);
    input.Init(TestInstance(), TestWindow(), 1);
    int filled = input.count;
    // Only one device is really open. Claiming full slots is enough, since the callback must go by
    // the count.
    input.count = kJoystickSlots;
    DIDEVICEINSTANCEA instance;
    std::memset(&instance, 0, sizeof instance);
    instance.guidInstance = fake::dinput().joysticks[0].instance;
    int creates = fake::CountCalls(DiCall::CreateDevice);

    EXPECT_EQ(EnumJoystickCallback(&instance, &input), DIENUM_STOP);
    EXPECT_EQ(fake::CountCalls(DiCall::CreateDevice), creates);
    // Restores the true count before TearDown releases the manager.
    input.count = filled;
}

struct KeyboardCase {
    const char* name;
    // Set on the keyboard only, so the attached controller can always be opened if Init gets that
    // far.
    DiCall failing;
    int expect_init;
    bool expect_device;
    std::vector<DiCall> expected;  // the calls on the keyboard during Init
};

// Sorts keyboard failures into those that Init tolerates and the one it doesn't. Without a
// keyboard, or with its format or acquisition refused, it carries on to the controllers. A refused
// cooperative level makes it return 0 before it looks for any.
TEST_F(Manager, KeyboardFailures) {
    // The keyboard is acquired during Init without being polled. That is why the first case can
    // name Poll as its fault and have nothing fail.
    const std::vector<DiCall> all = {DiCall::CreateDevice, DiCall::SetDataFormat,
                                     DiCall::SetCooperativeLevel, DiCall::Acquire};
    const KeyboardCase cases[] = {
        {"no failure", DiCall::Poll, 1, true, all},
        {"can't be created: carry on without it",
         DiCall::CreateDevice,
         1,
         false,
         {DiCall::CreateDevice}},
        {"format refused: ignored", DiCall::SetDataFormat, 1, true, all},
        {"cooperative level refused: Init fails",
         DiCall::SetCooperativeLevel,
         0,
         true,
         {DiCall::CreateDevice, DiCall::SetDataFormat, DiCall::SetCooperativeLevel}},
        {"acquire refused: ignored", DiCall::Acquire, 1, true, all},
    };
    for (const KeyboardCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset_dinput();
        input = MoxDiInput();
        fake::AttachJoystick(2);
        fake::Fail(c.failing, kKeyboard, DIERR_GENERIC);

        EXPECT_EQ(input.Init(TestInstance(), TestWindow(), 0), c.expect_init);
        // When the cooperative level is refused, Init returns 0 but the device stays open. The
        // caller must therefore call Release after a failed Init as well.
        EXPECT_EQ(input.kb.device != nullptr, c.expect_device);
        // The keyboard gets its DirectInput pointer before its device is created, so the pointer
        // is set even when creation fails.
        EXPECT_EQ(input.kb.di, input.di);
        EXPECT_EQ(CallKinds(kKeyboard), c.expected);
        // The keyboard is opened before the controllers are enumerated, so expect_init serves as
        // the call count too: one enumeration when Init succeeds, none when it gives up.
        EXPECT_EQ(fake::CountCalls(DiCall::EnumDevices), c.expect_init);
        // Without a device there are no format or cooperative level records, and indexing the
        // empty lists would be invalid.
        if (c.expect_device) {
            auto create = fake::CallsOf(DiCall::CreateDevice, kKeyboard);
            EXPECT_EQ(std::memcmp(&create[0].guid, &GUID_SysKeyboard, sizeof(GUID)), 0);
            EXPECT_EQ(fake::CallsOf(DiCall::SetDataFormat, kKeyboard)[0].format, &c_dfDIKeyboard);
            auto coop = fake::CallsOf(DiCall::SetCooperativeLevel, kKeyboard);
            EXPECT_EQ(coop[0].window, TestWindow());
            EXPECT_EQ(coop[0].flags, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        }
        input.Release();
        // Holds for every case, including the one where Init failed with the keyboard and
        // DirectInput still open.
        EXPECT_EQ(fake::dinput().objects_live, 0);
    }
}

}  // namespace
