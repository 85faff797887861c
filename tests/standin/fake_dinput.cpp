#include "fake_dinput.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform.h"

const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID DIPROP_RANGE = {0x00000004, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const GUID DIPROP_BUFFERSIZE = {0x00000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const DIDATAFORMAT c_dfDIJoystick = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 1, sizeof(DIJOYSTATE), 0, nullptr};
const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 2, 256, 0, nullptr};

namespace fake {

namespace {

DinputState g_dinput;

DiCallRecord NewRecord(DiCall call, int device) {
    DiCallRecord r;
    std::memset(&r, 0, sizeof r);
    r.call = call;
    r.device = device;
    return r;
}

HRESULT Scripted(DiCall call, int device) {
    for (DiFault& f : g_dinput.faults) {
        if (f.call != call || (f.device != device && f.device != kAnyDevice) || f.times == 0) {
            continue;
        }
        if (f.skip > 0) {
            --f.skip;
            return DI_OK;
        }
        if (f.times > 0) --f.times;
        return f.result;
    }
    return DI_OK;
}

HRESULT Log(DiCallRecord r, HRESULT result) {
    r.result = result;
    g_dinput.calls.push_back(r);
    return result;
}

// The predefined joystick format: eight axes and sliders, then four hats, as DWORDs; then
// the 32 button bytes.
constexpr size_t kJoystickDwords = offsetof(DIJOYSTATE, rgbButtons) / sizeof(DWORD);

void Buffer(DiJoystick& j, DWORD offset, DWORD data, DWORD sequence) {
    // The buffer holds one event less than its size; beyond that the newest are lost.
    if (j.buffer.size() + 1 >= j.buffer_size) {
        j.overflowed = true;
        return;
    }
    DIDEVICEOBJECTDATA event;
    std::memset(&event, 0, sizeof event);
    event.dwOfs = offset;
    event.dwData = data;
    event.dwTimeStamp = sequence;
    event.dwSequence = sequence;
    j.buffer.push_back(event);
}

// The changes since the last events, as one report: one sequence number for them all.
void Sync(DiJoystick& j) {
    if (j.buffer_size == 0 || !j.acquired) return;
    DWORD now[kJoystickDwords], before[kJoystickDwords];
    std::memcpy(now, &j.state, sizeof now);
    std::memcpy(before, &j.reported, sizeof before);
    bool changed =
        std::memcmp(now, before, sizeof now) != 0 ||
        std::memcmp(j.state.rgbButtons, j.reported.rgbButtons, sizeof j.state.rgbButtons) != 0;
    if (!changed) return;
    const DWORD sequence = ++g_dinput.sequence;
    for (size_t i = 0; i < kJoystickDwords; ++i) {
        if (now[i] != before[i]) Buffer(j, static_cast<DWORD>(i * sizeof(DWORD)), now[i], sequence);
    }
    for (DWORD b = 0; b < 32; ++b) {
        if (j.state.rgbButtons[b] != j.reported.rgbButtons[b]) {
            Buffer(j, static_cast<DWORD>(DIJOFS_BUTTON(b)), j.state.rgbButtons[b], sequence);
        }
    }
    j.reported = j.state;
}

// Both kinds of object: a reference count, and every call answered as scripted. Objects
// stay allocated until the next reset, so a call through a released pointer is counted
// instead of crashing.
class Object {
  protected:
    HRESULT Answer(const DiCallRecord& r) {
        if (refs_ == 0) {
            ++g_dinput.calls_after_release;
            return Log(r, E_FAIL);
        }
        return Log(r, Scripted(r.call, r.device));
    }

    ULONG Drop(int device) {
        if (refs_ == 0) {
            ++g_dinput.over_releases;
        } else if (--refs_ == 0) {
            --g_dinput.objects_live;
        }
        Log(NewRecord(DiCall::Release, device), static_cast<HRESULT>(refs_));
        return static_cast<ULONG>(refs_);
    }

  private:
    int refs_ = 1;
};

class FakeDevice final : public IDirectInputDevice8A, Object {
  public:
    explicit FakeDevice(int device) : device_(device) {}

    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override {
        DiCallRecord r = NewRecord(DiCall::SetDataFormat, device_);
        r.format = format;
        return Answer(r);
    }

    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
        DiCallRecord r = NewRecord(DiCall::SetCooperativeLevel, device_);
        r.window = window;
        r.flags = flags;
        return Answer(r);
    }

    // Hands out the attached controller's axes, whatever the filter asks for: the filter
    // is in the record.
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                          DWORD filter) override {
        DiCallRecord r = NewRecord(DiCall::EnumObjects, device_);
        r.flags = filter;
        HRESULT result = Answer(r);
        if (result != DI_OK || device_ < 0) return result;
        const std::vector<DWORD>& axes = g_dinput.joysticks[static_cast<size_t>(device_)].axes;
        for (size_t i = 0; i < axes.size(); ++i) {
            DIDEVICEOBJECTINSTANCEA object;
            std::memset(&object, 0, sizeof object);
            object.dwSize = sizeof object;
            object.dwOfs = static_cast<DWORD>(i) * 4;
            object.dwType = axes[i];
            if (callback(&object, context) == DIENUM_STOP) break;
        }
        return result;
    }

    // A buffer size is taken only from an unacquired controller, as on Windows; it starts
    // an empty buffer.
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override {
        DiCallRecord r = NewRecord(DiCall::SetProperty, device_);
        r.property = &property;
        if (header) {
            std::memcpy(
                &r.range, header,
                header->dwSize >= sizeof(DIPROPRANGE) ? sizeof(DIPROPRANGE) : sizeof(DIPROPHEADER));
        }
        if (&property != &DIPROP_BUFFERSIZE || device_ < 0) return Answer(r);
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) {
            return Log(r, DIERR_INVALIDPARAM);
        }
        r.value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        DiJoystick& j = Joystick();
        if (j.acquired) return Log(r, DIERR_ACQUIRED);
        HRESULT result = Answer(r);
        if (result == DI_OK) {
            j.buffer_size = r.value;
            j.buffer.clear();
            j.overflowed = false;
            j.reported = j.state;
        }
        return result;
    }

    // A controller that answers a poll is acquired, as on Windows.
    HRESULT STDMETHODCALLTYPE Poll() override {
        HRESULT result = Answer(NewRecord(DiCall::Poll, device_));
        if (SUCCEEDED(result) && device_ >= 0) Joystick().acquired = true;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Acquire() override {
        HRESULT result = Answer(NewRecord(DiCall::Acquire, device_));
        if (SUCCEEDED(result) && device_ >= 0) Joystick().acquired = true;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Unacquire() override {
        HRESULT result = Answer(NewRecord(DiCall::Unacquire, device_));
        if (SUCCEEDED(result) && device_ >= 0) Joystick().acquired = false;
        return result;
    }

    // Hands out the buffered events, oldest first, and takes them out of the buffer unless
    // only peeked at; a null array with a count of INFINITE empties it.
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD object_size, LPDIDEVICEOBJECTDATA data,
                                            LPDWORD count, DWORD flags) override {
        DiCallRecord r = NewRecord(DiCall::GetDeviceData, device_);
        r.value = object_size;
        r.flags = flags;
        HRESULT result = Answer(r);
        if (result != DI_OK) {
            *count = 0;
            return result;
        }
        if (object_size != sizeof(DIDEVICEOBJECTDATA)) return Relog(DIERR_INVALIDPARAM, count);
        if (device_ < 0 || Joystick().buffer_size == 0) return Relog(DIERR_NOTBUFFERED, count);
        DiJoystick& j = Joystick();
        if (!j.acquired) return Relog(DIERR_NOTACQUIRED, count);
        Sync(j);
        const size_t n = std::min<size_t>(*count, j.buffer.size());
        if (data) std::copy(j.buffer.begin(), j.buffer.begin() + static_cast<ptrdiff_t>(n), data);
        *count = static_cast<DWORD>(n);
        const bool overflowed = j.overflowed;
        if ((flags & DIGDD_PEEK) == 0) {
            j.buffer.erase(j.buffer.begin(), j.buffer.begin() + static_cast<ptrdiff_t>(n));
            j.overflowed = false;
        }
        return Relog(overflowed ? DI_BUFFEROVERFLOW : DI_OK, count, *count);
    }

    // Hands out the reading set for this device, as much of it as the caller asked for.
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override {
        DiCallRecord r = NewRecord(DiCall::GetDeviceState, device_);
        r.value = size;
        HRESULT result = Answer(r);
        if (result != DI_OK) return result;
        const void* reading = g_dinput.keys;
        size_t available = sizeof g_dinput.keys;
        if (device_ >= 0) {
            reading = &g_dinput.joysticks[static_cast<size_t>(device_)].state;
            available = sizeof(DIJOYSTATE);
        }
        std::memset(data, 0, size);
        std::memcpy(data, reading, std::min<size_t>(size, available));
        return result;
    }

    ULONG STDMETHODCALLTYPE Release() override { return Drop(device_); }

  private:
    DiJoystick& Joystick() { return g_dinput.joysticks[static_cast<size_t>(device_)]; }

    // The answer to the call just recorded, put in its record.
    static HRESULT Relog(HRESULT result, LPDWORD count, DWORD handed_out = 0) {
        *count = handed_out;
        g_dinput.calls.back().result = result;
        return result;
    }

    int device_;
};

class FakeDirectInput final : public IDirectInput8A, Object {
  public:
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* device,
                                           LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                          LPVOID context, DWORD flags) override;
    ULONG STDMETHODCALLTYPE Release() override { return Drop(kDirectInput); }
};

std::vector<std::unique_ptr<FakeDevice>> g_devices;
std::vector<std::unique_ptr<FakeDirectInput>> g_interfaces;

int DeviceForGuid(const GUID& instance) {
    if (std::memcmp(&instance, &GUID_SysKeyboard, sizeof(GUID)) == 0) return kKeyboard;
    for (size_t i = 0; i < g_dinput.joysticks.size(); ++i) {
        if (std::memcmp(&instance, &g_dinput.joysticks[i].instance, sizeof(GUID)) == 0) {
            return static_cast<int>(i);
        }
    }
    return kAnyDevice;
}

void Created() {
    ++g_dinput.objects_created;
    ++g_dinput.objects_live;
}

// As COM does, the out pointer is null unless an object is handed out.
HRESULT FakeDirectInput::CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* device,
                                      LPUNKNOWN outer) {
    const int which = DeviceForGuid(instance);
    DiCallRecord r = NewRecord(DiCall::CreateDevice, which);
    r.guid = instance;
    r.outer = outer;
    *device = nullptr;
    // An instance no test attached is a device the system doesn't have.
    if (which == kAnyDevice) return Log(r, DIERR_DEVICENOTREG);
    if (which >= 0 && !g_dinput.joysticks[static_cast<size_t>(which)].attached) {
        return Log(r, DIERR_DEVICENOTREG);
    }
    HRESULT result = Answer(r);
    if (result != DI_OK) return result;
    g_devices.push_back(std::make_unique<FakeDevice>(which));
    Created();
    *device = g_devices.back().get();
    return result;
}

// Offers the attached controllers, whatever the class and flags ask for: they are in the
// record.
HRESULT FakeDirectInput::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                     LPVOID context, DWORD flags) {
    DiCallRecord r = NewRecord(DiCall::EnumDevices, kDirectInput);
    r.value = device_class;
    r.flags = flags;
    HRESULT result = Answer(r);
    if (result != DI_OK) return result;
    for (const DiJoystick& joystick : g_dinput.joysticks) {
        if (!joystick.attached) continue;
        DIDEVICEINSTANCEA instance;
        std::memset(&instance, 0, sizeof instance);
        instance.dwSize = sizeof instance;
        instance.guidInstance = joystick.instance;
        instance.dwDevType = DI8DEVCLASS_GAMECTRL;
        if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return result;
}

}  // namespace

DinputState& dinput() {
    return g_dinput;
}

void reset_dinput() {
    g_devices.clear();
    g_interfaces.clear();
    g_dinput = DinputState();
    // Room enough that recording a call never allocates while a test counts allocations.
    g_dinput.calls.reserve(4096);
}

int AttachJoystick(int axes) {
    DiJoystick joystick;
    const int index = static_cast<int>(g_dinput.joysticks.size());
    joystick.instance = {0x4A6F7900u + static_cast<uint32_t>(index),
                         0x0001,
                         0x11CF,
                         {0x80, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(index)}};
    for (int i = 0; i < axes; ++i) joystick.axes.push_back(DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i));
    joystick.state.rgdwPOV[0] = 0xFFFFFFFFu;
    g_dinput.joysticks.push_back(joystick);
    return index;
}

void Report(int index) {
    Sync(g_dinput.joysticks[static_cast<size_t>(index)]);
}

void Tap(int index, int button) {
    DiJoystick& j = g_dinput.joysticks[static_cast<size_t>(index)];
    Sync(j);
    if (j.buffer_size == 0 || !j.acquired) return;
    const DWORD offset = static_cast<DWORD>(DIJOFS_BUTTON(button));
    Buffer(j, offset, 0x80, ++g_dinput.sequence);
    Buffer(j, offset, 0, ++g_dinput.sequence);
}

void Fail(DiCall call, int device, HRESULT result, int times, int skip) {
    g_dinput.faults.push_back({call, device, result, times, skip});
}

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

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                                  LPUNKNOWN outer) {
    fake::DiCallRecord r = fake::NewRecord(fake::DiCall::Create, fake::kDirectInput);
    r.instance = instance;
    r.value = version;
    r.guid = iid;
    r.outer = outer;
    *out = nullptr;
    HRESULT result = fake::Log(r, fake::Scripted(r.call, r.device));
    if (result != DI_OK) return result;
    fake::g_interfaces.push_back(std::make_unique<fake::FakeDirectInput>());
    fake::Created();
    *out = static_cast<IDirectInput8A*>(fake::g_interfaces.back().get());
    return result;
}
