// Test controls of the DirectInput 8 stand-in. It models nothing of DirectInput: it
// records every call with its arguments, answers each with the result a test scripted
// (DI_OK unless told otherwise), offers the controllers a test attached, and hands out the
// readings a test set. It also counts the objects still referenced, so a test sees what
// the code forgot to give back.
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
    GetDeviceData,
    Release,
};

// Which device a call concerns: an attached controller by its index (0, 1, ...), the
// system keyboard, or the DirectInput object itself. CreateDevice concerns the device
// being created; kAnyDevice there is an instance no test attached.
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
    DWORD value;                 // version, device class, state size, buffer size asked
    DWORD flags;                 // enumeration flags, cooperative flags, object filter
    HWND window;                 // SetCooperativeLevel
    const DIDATAFORMAT* format;  // SetDataFormat
    DIPROPRANGE range;           // SetProperty: the range as handed in
};

// A scripted result: the matching call does nothing and returns `result` (a failure, or a
// success code other than DI_OK), after `skip` matching calls went through, for `times`
// calls in a row (-1: for ever). The first matching entry that still applies wins.
struct DiFault {
    DiCall call;
    int device;  // or kAnyDevice
    HRESULT result;
    int times;
    int skip;
};

struct DiJoystick {
    GUID instance;
    std::vector<DWORD> axes;  // the type words EnumObjects hands out, in order
    DIJOYSTATE state{};       // what every read hands out
    // Plugged in: offered by EnumDevices and made by CreateDevice. A test pulls it out by
    // clearing it (devices made before keep answering as they were).
    bool attached = true;

    // Buffered data, as Windows keeps it: only once a buffer size was set (on an unacquired
    // device) and only while acquired; one event less than the size asked for, the newest
    // lost beyond that and the next GetDeviceData saying DI_BUFFEROVERFLOW. A change a test
    // made to `state` becomes events when the stand-in next looks (a read, a Report, a Tap),
    // the changes of one look sharing a sequence number as the events of one report do.
    DWORD buffer_size = 0;
    bool acquired = false;  // by Acquire and Unacquire as answered, and by a poll answered
    std::vector<DIDEVICEOBJECTDATA> buffer;  // oldest first
    bool overflowed = false;
    DIJOYSTATE reported{};  // the state the events so far add up to
};

struct DinputState {
    // Set by tests.
    std::vector<DiJoystick> joysticks;  // what EnumDevices offers, in this order
    BYTE keys[256] = {};                // what every read of the keyboard hands out
    std::vector<DiFault> faults;
    DWORD sequence = 0;  // DirectInput's one counter of reports, for every device

    // What the code did.
    std::vector<DiCallRecord> calls;
    int objects_created = 0;
    int objects_live = 0;         // created and not yet released
    int over_releases = 0;        // Release on an object with no reference left
    int calls_after_release = 0;  // any other call on such an object
};

DinputState& dinput();
void reset_dinput();

// Attaches one more controller with `axes` axes and a centred hat. Returns its index.
int AttachJoystick(int axes);
// The matching call returns `result`: see DiFault.
void Fail(DiCall call, int device, HRESULT result, int times = 1, int skip = 0);
// What a test made of controller `index`'s state since its last events becomes events now,
// as one report.
void Report(int index);
// A press of `button` on controller `index` that begins and ends between two reads: its
// down and its up are buffered (each its own report), the state is as before.
void Tap(int index, int button);
// The calls made, in order, restricted to one kind and device.
std::vector<DiCallRecord> CallsOf(DiCall call, int device = kAnyDevice);
int CountCalls(DiCall call, int device = kAnyDevice);

}  // namespace fake
