/*
 * Stands in for DirectInput 8 in memory, so that input code can run and be checked without
 * hardware. DirectInput8Create hands out an interface object, whose CreateDevice hands out device
 * objects bound to an attached controller or the keyboard. Calls on these objects are recorded in
 * the shared g_dinput, along with their results. Tests steer the outcome through the same state:
 * AttachJoystick adds controllers, Fail plants errors and dinput() gives access to the states to
 * be read. A device needs SetDataFormat, then Acquire, before GetDeviceState gives data.
 * reset_dinput ends a run and frees every object handed out.
 */
#include "fake_dinput.h"

#include <cstring>
#include <memory>

#include "platform.h"

const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// SetProperty recognises this property by the address of this object, so an equal copy elsewhere
// would not match.
const GUID DIPROP_RANGE = {0x00000004, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// GetDeviceState tells the two layouts apart by address, and checks the caller's buffer size
// against the fourth field, the data size.
const DIDATAFORMAT c_dfDIJoystick = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 1, sizeof(DIJOYSTATE), 0, nullptr};
const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 2, 256, 0, nullptr};

namespace fake {

namespace {

DinputState g_dinput;

constexpr LONG kDefaultMin = 0;
constexpr LONG kDefaultMax = 65535;
// Every controller also reports two buttons and a hat, so an object filter that lets
// more than the axes through shows up.
constexpr int kButtonsPerJoystick = 2;

// A GUID is 16 bytes with no padding, so comparing raw bytes equals comparing field by field.
bool SameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Starts from all zero, so arguments that a call does not have read as 0 or null in its record.
DiCallRecord NewRecord(DiCall call, int device) {
    DiCallRecord r;
    std::memset(&r, 0, sizeof r);
    r.call = call;
    r.device = device;
    return r;
}

// Hands the result straight back, so a method can record and return in one statement. A path that
// logs early must return plainly afterwards, or the call would be listed twice.
HRESULT Log(DiCallRecord r, HRESULT result) {
    r.result = result;
    g_dinput.calls.push_back(r);
    return result;
}

// Looks for the first planted fault that fits and still has failures left; `result` is written
// only when this returns true. With times 2 and skip 1, the first call passes, the second and
// third fail, and the fourth passes again.
bool TakeFault(DiCall call, int device, HRESULT* result) {
    for (DiFault& f : g_dinput.faults) {
        if (f.call != call || (f.device != device && f.device != kAnyDevice) || f.times == 0) {
            continue;
        }
        // A fault that is still skipping ends the search, so a later fault for the same call is
        // neither used nor counted down by this one.
        if (f.skip > 0) {
            --f.skip;
            return false;
        }
        // A negative count is left alone, which is what makes -1 last for ever.
        if (f.times > 0) --f.times;
        *result = f.result;
        return true;
    }
    return false;
}

// Reference counting shared by both kinds of object. Objects stay allocated until the
// next reset, so a call through a released pointer is counted instead of crashing.
struct RefCount {
    // The one reference belongs to whoever created the object.
    int refs = 1;

    // Counts as a side effect, so a method asks once per call. Release goes through Drop instead
    // and shows up under over_releases.
    bool Gone() {
        if (refs > 0) return false;
        ++g_dinput.calls_after_release;
        return true;
    }
    // The count stops at 0, so objects_live goes down exactly once per object however often
    // Release is called.
    ULONG Drop() {
        if (refs == 0) {
            ++g_dinput.over_releases;
            return 0;
        }
        if (--refs == 0) --g_dinput.objects_live;
        return static_cast<ULONG>(refs);
    }
};

struct DeviceObject {
    DWORD type;
    bool axis;
};

// Holds only what belongs to one device object: references, acquisition and data format. Axes and
// input state live in g_dinput, so two devices made for the same controller share them.
class FakeDevice final : public IDirectInputDevice8A {
  public:
    // Puts the controller's shared axis ranges back to the default, including ranges set earlier
    // through another device object. The keyboard has a negative number and no axes.
    explicit FakeDevice(int device) : device_(device) {
        if (device_ >= 0) {
            for (DiAxis& a : Joystick().axes) {
                a.min = kDefaultMin;
                a.max = kDefaultMax;
            }
        }
    }

    // Keeps the pointer and not a copy, so the format must outlive its use here. The format is
    // frozen while the device is acquired, and null is refused.
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override {
        DiCallRecord r = NewRecord(DiCall::SetDataFormat, device_);
        r.format = format;
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::SetDataFormat, device_, &hr)) return Log(r, hr);
        if (!format) return Log(r, DIERR_INVALIDPARAM);
        if (acquired_) return Log(r, DIERR_ACQUIRED);
        format_ = format;
        return Log(r, DI_OK);
    }

    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
        DiCallRecord r = NewRecord(DiCall::SetCooperativeLevel, device_);
        r.window = window;
        r.flags = flags;
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::SetCooperativeLevel, device_, &hr)) return Log(r, hr);
        // The negations turn each masked flag into a bool, so the outer comparison is true when
        // exactly one of the pair is set. With both or neither, the sides are equal and the call
        // is refused.
        bool one_access = !(flags & DISCL_EXCLUSIVE) != !(flags & DISCL_NONEXCLUSIVE);
        bool one_focus = !(flags & DISCL_FOREGROUND) != !(flags & DISCL_BACKGROUND);
        if (!one_access || !one_focus) return Log(r, DIERR_INVALIDPARAM);
        if ((flags & DISCL_FOREGROUND) && !window) return Log(r, E_HANDLE);
        return Log(r, DI_OK);
    }

    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                          DWORD filter) override {
        DiCallRecord r = NewRecord(DiCall::EnumObjects, device_);
        r.flags = filter;
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::EnumObjects, device_, &hr)) return Log(r, hr);
        if (!callback) return Log(r, DIERR_INVALIDPARAM);
        // Logged before the callbacks run, so calls made from inside a callback come later in the
        // record.
        Log(r, DI_OK);
        int n = ObjectCount();
        for (int i = 0; i < n; ++i) {
            DeviceObject object = Object(i);
            // The low byte of the type word holds the kind and the bits above it the instance
            // number, which the mask keeps out of the match. Axis 1 is 0x102 and passes the axis
            // filter 3; a push button has kind 4 and does not.
            if (filter != DIDFT_ALL && !(object.type & filter & 0xFF)) continue;
            DIDEVICEOBJECTINSTANCEA instance;
            std::memset(&instance, 0, sizeof instance);
            instance.dwSize = sizeof instance;
            // Offsets step by four per object, filtered ones included: with two axes, the first
            // button reports 8.
            instance.dwOfs = static_cast<DWORD>(i) * 4;
            instance.dwType = object.type;
            if (callback(&instance, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }

    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override {
        DiCallRecord r = NewRecord(DiCall::SetProperty, device_);
        r.property = &property;
        // The header is copied first and the whole range only if dwSize covers it, so a short
        // structure is not read past its end. This comes before the checks so that refused calls
        // also show their arguments.
        if (header) std::memcpy(&r.range, header, sizeof(DIPROPHEADER));
        if (header && header->dwSize >= sizeof(DIPROPRANGE)) {
            std::memcpy(&r.range, header, sizeof(DIPROPRANGE));
        }
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::SetProperty, device_, &hr)) return Log(r, hr);
        // On Windows the predefined properties are small numbers cast to references, so only the
        // address may be looked at, never the contents.
        if (&property != &DIPROP_RANGE) return Log(r, DIERR_UNSUPPORTED);
        // Sizes must match exactly. Equal minimum and maximum pass; only a reversed range is
        // refused.
        if (!header || header->dwSize != sizeof(DIPROPRANGE) ||
            header->dwHeaderSize != sizeof(DIPROPHEADER) || r.range.lMin > r.range.lMax) {
            return Log(r, DIERR_INVALIDPARAM);
        }
        if (acquired_) return Log(r, DIERR_ACQUIRED);
        if (device_ < 0) return Log(r, DIERR_UNSUPPORTED);
        // Addressing the whole device sets every axis, and needs object 0. With another object
        // number it falls through to DIERR_OBJECTNOTFOUND.
        if (header->dwHow == DIPH_DEVICE && header->dwObj == 0) {
            for (DiAxis& a : Joystick().axes) SetRange(&a, r.range);
            return Log(r, DI_OK);
        }
        if (header->dwHow != DIPH_BYID) return Log(r, DIERR_OBJECTNOTFOUND);
        // Compares the full type word, instance number included. Axes come first in the object
        // numbering, so for an axis `i` is also its index in the axes vector.
        for (int i = 0, n = ObjectCount(); i < n; ++i) {
            DeviceObject object = Object(i);
            if (object.type != header->dwObj) continue;
            if (!object.axis) return Log(r, DIERR_UNSUPPORTED);
            SetRange(&Joystick().axes[static_cast<size_t>(i)], r.range);
            return Log(r, DI_OK);
        }
        return Log(r, DIERR_OBJECTNOTFOUND);
    }

    HRESULT STDMETHODCALLTYPE Poll() override {
        DiCallRecord r = NewRecord(DiCall::Poll, device_);
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::Poll, device_, &hr)) return Log(r, hr);
        if (!acquired_) return Log(r, DIERR_NOTACQUIRED);
        // DI_NOEFFECT is a success code too, so a caller testing with SUCCEEDED sees no
        // difference.
        bool polled = device_ >= 0 && Joystick().polled;
        return Log(r, polled ? DI_OK : DI_NOEFFECT);
    }

    HRESULT STDMETHODCALLTYPE Acquire() override {
        DiCallRecord r = NewRecord(DiCall::Acquire, device_);
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::Acquire, device_, &hr)) return Log(r, hr);
        // Refusing to acquire without a format is what lets GetDeviceState use format_ unchecked
        // once the device is acquired.
        if (!format_) return Log(r, DIERR_INVALIDPARAM);
        // Acquisition does not nest: after any number of Acquire calls, one Unacquire is enough.
        if (acquired_) return Log(r, DI_NOEFFECT);
        acquired_ = true;
        return Log(r, DI_OK);
    }

    HRESULT STDMETHODCALLTYPE Unacquire() override {
        DiCallRecord r = NewRecord(DiCall::Unacquire, device_);
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::Unacquire, device_, &hr)) return Log(r, hr);
        if (!acquired_) return Log(r, DI_NOEFFECT);
        acquired_ = false;
        return Log(r, DI_OK);
    }

    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override {
        DiCallRecord r = NewRecord(DiCall::GetDeviceState, device_);
        r.value = size;
        HRESULT hr;
        if (ref_.Gone()) return Log(r, E_FAIL);
        if (TakeFault(DiCall::GetDeviceState, device_, &hr)) return Log(r, hr);
        if (!acquired_) return Log(r, DIERR_NOTACQUIRED);
        if (!data || size != format_->dwDataSize) return Log(r, DIERR_INVALIDPARAM);
        if (device_ >= 0 && format_ == &c_dfDIJoystick) {
            // The state is copied as the test set it; axis ranges are not applied to it.
            std::memcpy(data, &Joystick().state, size);
        } else if (device_ == kKeyboard && format_ == &c_dfDIKeyboard) {
            std::memcpy(data, g_dinput.keys, size);
        } else {
            std::memset(data, 0, size);  // the device has nothing to say in that layout
        }
        return Log(r, DI_OK);
    }

    // The remaining count is stored in the record's result field. Planted faults are not
    // consulted, and the object's memory stays until reset_dinput.
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = ref_.Drop();
        Log(NewRecord(DiCall::Release, device_), static_cast<HRESULT>(left));
        return left;
    }

  private:
    // Valid for controllers only, since a negative number would index outside the vector. Looked
    // up on each use because attaching another controller may move the elements.
    DiJoystick& Joystick() { return g_dinput.joysticks[static_cast<size_t>(device_)]; }

    // With two axes this gives 2 + 2 + 1 = 5. The keyboard reports none, which also keeps
    // EnumObjects away from Joystick().
    int ObjectCount() {
        if (device_ < 0) return 0;
        return static_cast<int>(Joystick().axes.size()) + kButtonsPerJoystick + 1;
    }

    // Maps a running index to axes, then buttons, then the hat. With two axes, 0 and 1 are axes, 2
    // and 3 are buttons 0 and 1, and 4 is the hat.
    DeviceObject Object(int i) {
        int axes = static_cast<int>(Joystick().axes.size());
        if (i < axes) return {Joystick().axes[static_cast<size_t>(i)].type, true};
        i -= axes;
        if (i < kButtonsPerJoystick) return {DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(i), false};
        return {DIDFT_POV | DIDFT_MAKEINSTANCE(0), false};
    }

    static void SetRange(DiAxis* axis, const DIPROPRANGE& range) {
        axis->min = range.lMin;
        axis->max = range.lMax;
    }

    int device_;
    RefCount ref_;
    bool acquired_ = false;
    const DIDATAFORMAT* format_ = nullptr;
};

class FakeDirectInput final : public IDirectInput8A {
  public:
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* device,
                                           LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                          LPVOID context, DWORD flags) override;
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = ref_.Drop();
        Log(NewRecord(DiCall::Release, kDirectInput), static_cast<HRESULT>(left));
        return left;
    }

  private:
    RefCount ref_;
};

// These lists own the objects; callers get bare pointers, which stay put while the vectors grow.
std::vector<std::unique_ptr<FakeDevice>> g_devices;
std::vector<std::unique_ptr<FakeDirectInput>> g_interfaces;

// The unknown result matches only faults planted for kAnyDevice, so such a fault fires even for an
// unregistered GUID.
int DeviceForGuid(const GUID& instance) {
    if (SameGuid(instance, GUID_SysKeyboard)) return kKeyboard;
    for (size_t i = 0; i < g_dinput.joysticks.size(); ++i) {
        if (SameGuid(instance, g_dinput.joysticks[i].instance)) return static_cast<int>(i);
    }
    return kAnyDevice;  // no such device
}

// Makes a new object on each success, even for a device that already has one. The output is
// cleared early, so a failure after that point leaves null in it.
HRESULT FakeDirectInput::CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* device,
                                      LPUNKNOWN outer) {
    int which = DeviceForGuid(instance);
    DiCallRecord r = NewRecord(DiCall::CreateDevice, which);
    r.guid = instance;
    r.outer = outer;
    HRESULT hr;
    if (!device) return Log(r, DIERR_INVALIDPARAM);
    *device = nullptr;
    if (ref_.Gone()) return Log(r, E_FAIL);
    if (TakeFault(DiCall::CreateDevice, which, &hr)) return Log(r, hr);
    if (which == kAnyDevice) return Log(r, DIERR_DEVICENOTREG);
    if (outer) return Log(r, E_NOINTERFACE);
    g_devices.push_back(std::make_unique<FakeDevice>(which));
    ++g_dinput.objects_created;
    ++g_dinput.objects_live;
    *device = g_devices.back().get();
    return Log(r, DI_OK);
}

// Reports the keyboard before the controllers and reuses one instance structure for all, so a
// callback must copy what it wants to keep. The flags are recorded but filter nothing.
HRESULT FakeDirectInput::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                     LPVOID context, DWORD flags) {
    DiCallRecord r = NewRecord(DiCall::EnumDevices, kDirectInput);
    r.value = device_class;
    r.flags = flags;
    HRESULT hr;
    if (ref_.Gone()) return Log(r, E_FAIL);
    if (TakeFault(DiCall::EnumDevices, kDirectInput, &hr)) return Log(r, hr);
    if (!callback) return Log(r, DIERR_INVALIDPARAM);
    Log(r, DI_OK);
    DIDEVICEINSTANCEA instance;
    if (device_class == DI8DEVCLASS_ALL || device_class == DI8DEVCLASS_KEYBOARD) {
        std::memset(&instance, 0, sizeof instance);
        instance.dwSize = sizeof instance;
        instance.guidInstance = GUID_SysKeyboard;
        instance.dwDevType = DI8DEVCLASS_KEYBOARD;
        if (callback(&instance, context) == DIENUM_STOP) return DI_OK;
    }
    if (device_class == DI8DEVCLASS_ALL || device_class == DI8DEVCLASS_GAMECTRL) {
        // Index, not iterator: a callback may attach more controllers.
        for (size_t i = 0; i < g_dinput.joysticks.size(); ++i) {
            std::memset(&instance, 0, sizeof instance);
            instance.dwSize = sizeof instance;
            // Copying the GUID out first means the callback's view survives the vector moving when
            // it attaches a controller.
            instance.guidInstance = g_dinput.joysticks[i].instance;
            instance.dwDevType = DI8DEVCLASS_GAMECTRL;
            if (callback(&instance, context) == DIENUM_STOP) break;
        }
    }
    return DI_OK;
}

}  // namespace

DinputState& dinput() {
    return g_dinput;
}

// Pointers from DirectInput8Create and CreateDevice dangle after this. References from dinput()
// stay good, as the state is assigned in place.
void reset_dinput() {
    g_devices.clear();
    g_interfaces.clear();
    g_dinput = DinputState();
    // Room enough that recording a call never allocates while a test counts allocations.
    g_dinput.calls.reserve(4096);
}

int AttachJoystick(int axes) {
    DiJoystick joystick;
    int index = static_cast<int>(g_dinput.joysticks.size());
    // The index goes into the first field and the last byte, so each controller gets its own GUID:
    // index 1 yields 0x4A6F7901 and a final 1. DeviceForGuid relies on that.
    joystick.instance = {0x4A6F7900u + static_cast<uint32_t>(index),
                         0x0001,
                         0x11CF,
                         {0x80, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(index)}};
    for (int i = 0; i < axes; ++i) {
        joystick.axes.push_back({DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i), kDefaultMin, kDefaultMax});
    }
    // All bits set means a centred hat, whereas 0 would mean pushed up. The rest of the state
    // starts at zero.
    joystick.state.rgdwPOV[0] = 0xFFFFFFFFu;
    g_dinput.joysticks.push_back(joystick);
    return index;
}

// Faults are tried in the order planted, so an older one still in force wins over a newer one for
// the same call.
void Fail(DiCall call, int device, HRESULT result, int times, int skip) {
    g_dinput.faults.push_back({call, device, result, times, skip});
}

// Returns copies, which stay intact when later calls are recorded or the state is reset.
std::vector<DiCallRecord> CallsOf(DiCall call, int device) {
    std::vector<DiCallRecord> out;
    for (const DiCallRecord& r : g_dinput.calls) {
        if (r.call == call && (device == kAnyDevice || r.device == device)) out.push_back(r);
    }
    return out;
}

int CountCalls(DiCall call, int device) {
    return static_cast<int>(CallsOf(call, device).size());
}

}  // namespace fake

using fake::g_dinput;

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                                  LPUNKNOWN outer) {
    fake::DiCallRecord r = fake::NewRecord(fake::DiCall::Create, fake::kDirectInput);
    r.instance = instance;
    r.value = version;
    r.guid = iid;
    r.outer = outer;
    HRESULT hr;
    if (!out) return fake::Log(r, DIERR_INVALIDPARAM);
    *out = nullptr;
    if (fake::TakeFault(fake::DiCall::Create, fake::kDirectInput, &hr)) return fake::Log(r, hr);
    // Only 0x0800 passes: 0x0700 counts as too old and 0x0801 as too new.
    if (version < 0x0800) return fake::Log(r, DIERR_OLDDIRECTINPUTVERSION);
    if (version > 0x0800) return fake::Log(r, DIERR_BETADIRECTINPUTVERSION);
    if (!fake::SameGuid(iid, IID_IDirectInput8A)) return fake::Log(r, E_NOINTERFACE);
    if (outer) return fake::Log(r, E_NOINTERFACE);
    fake::g_interfaces.push_back(std::make_unique<fake::FakeDirectInput>());
    ++g_dinput.objects_created;
    ++g_dinput.objects_live;
    *out = static_cast<IDirectInput8A*>(fake::g_interfaces.back().get());
    return fake::Log(r, DI_OK);
}
