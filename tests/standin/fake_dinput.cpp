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

    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override {
        DiCallRecord r = NewRecord(DiCall::SetProperty, device_);
        r.property = &property;
        if (header) {
            std::memcpy(
                &r.range, header,
                header->dwSize >= sizeof(DIPROPRANGE) ? sizeof(DIPROPRANGE) : sizeof(DIPROPHEADER));
        }
        return Answer(r);
    }

    HRESULT STDMETHODCALLTYPE Poll() override { return Answer(NewRecord(DiCall::Poll, device_)); }
    HRESULT STDMETHODCALLTYPE Acquire() override {
        return Answer(NewRecord(DiCall::Acquire, device_));
    }
    HRESULT STDMETHODCALLTYPE Unacquire() override {
        return Answer(NewRecord(DiCall::Unacquire, device_));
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
