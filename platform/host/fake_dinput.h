// Test controls of the DirectInput 8 stand-in: attach controllers with their axes, feed
// the states the next reads hand out, fail chosen calls, and see every call with its
// arguments and every object still referenced.
#pragma once

#include <vector>

#include "platform.h"

namespace fake {

enum class DiCall {
    Create,  // DirectInput8Create
    EnumDevices,
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    EnumObjects,
    SetProperty,
    Poll,
    Acquire,
    Unacquire,
    GetDeviceState,
    Release,
};

// Which device a call concerns: an attached controller by its index (0, 1, ...), the
// system keyboard, or the DirectInput object itself. CreateDevice concerns the device
// being created.
constexpr int kDirectInput = -2;
constexpr int kKeyboard = -1;
constexpr int kAnyDevice = -3;

struct DiCallRecord {
    DiCall call;
    int device;
    HRESULT result;
    HINSTANCE instance;          // DirectInput8Create
    GUID guid;                   // the interface, the device instance (a copy)
    const GUID* property;        // SetProperty: which property, by address as on Windows
    const void* outer;           // DirectInput8Create, CreateDevice
    DWORD value;                 // version, device class, state size
    DWORD flags;                 // enumeration flags, cooperative flags, object filter
    HWND window;                 // SetCooperativeLevel
    const DIDATAFORMAT* format;  // SetDataFormat
    DIPROPRANGE range;           // SetProperty: the range as handed in
};

// A fault: the matching call does nothing and returns `result`, after `skip` matching
// calls went through, for `times` calls in a row (-1: for ever).
struct DiFault {
    DiCall call;
    int device;
    HRESULT result;
    int times;
    int skip;
};

struct DiAxis {
    DWORD type;  // the object's type word, as EnumObjects reports it
    LONG min;
    LONG max;
};

struct DiJoystick {
    GUID instance;
    std::vector<DiAxis> axes;
    bool polled = false;  // Poll reports DI_OK rather than DI_NOEFFECT
    DIJOYSTATE state{};   // what the next read hands out
};

struct DinputState {
    std::vector<DiJoystick> joysticks;  // attached, in enumeration order
    BYTE keys[256] = {};                // what the keyboard's next read hands out
    std::vector<DiFault> faults;

    // What the code did.
    std::vector<DiCallRecord> calls;
    int objects_created = 0;
    int objects_live = 0;         // created and not yet released
    int over_releases = 0;        // Release on an object with no reference left
    int calls_after_release = 0;  // any other call on such an object
};

DinputState& dinput();
void reset_dinput();

// Attaches one more controller with `axes` axes, each at the default range 0 to 65535.
// Returns its index.
int AttachJoystick(int axes);
// The matching call fails with `result`: see DiFault.
void Fail(DiCall call, int device, HRESULT result, int times = 1, int skip = 0);
// The calls made, in order, restricted to one kind and device.
std::vector<DiCallRecord> CallsOf(DiCall call, int device = kAnyDevice);
int CountCalls(DiCall call, int device = kAnyDevice);

}  // namespace fake
