// A DirectInput 8 for tests, installed as the system folder's dinput8.dll: it answers
// the launcher with scripted game controllers (pad_script.h: how many, their presses, a
// slow or stalled enumeration, a failing call) and records every call that matters in
// its log (dinput8_log.h): loaded, created, enumerating (class and flags), offered <n>,
// enumerated, device <n> created (or unplugged, when not attached), the controllers' own events
// (virtual_pad.h), released (the last reference to DirectInput), and unloaded (FreeLibrary) or
// process-exit.
#include <windows.h>

#include "dinput8_log.h"
#include "pad_script.h"
#include "virtual_pad.h"

namespace {

// One script for the process, read when DirectInput is created.
PadScript g_script;

void WaitForEnumeration(const PadScript& script) {
    if (script.enum_delay_ms == kNever) {
        // Like a driver that hangs: nothing wakes it. The process ending ends it.
        for (;;) Sleep(INFINITE);
    }
    Sleep(script.enum_delay_ms);
    if (script.enum_gate[0] == 0) return;
    HANDLE gate = OpenEventA(SYNCHRONIZE, FALSE, script.enum_gate);
    if (gate == nullptr) {
        Log("no-gate %s", script.enum_gate);
        return;
    }
    // Bounded, so that a driver that died leaves no launcher behind for ever.
    if (WaitForSingleObject(gate, 120000) != WAIT_OBJECT_0) Log("gate-timeout");
    CloseHandle(gate);
}

class VirtualDirectInput final : public IDirectInput8A {
  public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDirectInput8A)) {
            AddRef();
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    STDMETHOD_(ULONG, Release)() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            Log("released");
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override {
        *device = nullptr;
        for (int n = 1; n <= g_script.pads; ++n) {
            if (!IsEqualGUID(guid, PadGuid(n))) continue;
            if (!Attached(g_script, n)) {
                Log("device %d unplugged", n);
                return DIERR_DEVICENOTREG;
            }
            if (outer != nullptr) {
                Log("device %d aggregated", n);
                return CLASS_E_NOAGGREGATION;
            }
            if (Fails(g_script, Fault::Device, n)) {
                Log("device %d refused", n);
                return DIERR_DEVICENOTREG;
            }
            *device = new VirtualPad(g_script, n);
            Log("device %d created", n);
            return DI_OK;
        }
        Log(IsEqualGUID(guid, GUID_SysKeyboard) ? "keyboard asked" : "unknown device asked");
        return DIERR_DEVICENOTREG;
    }
    STDMETHOD(EnumDevices)
    (DWORD type, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) override {
        Log("enumerating class=%lu flags=%lu", type, flags);
        WaitForEnumeration(g_script);
        if (g_script.fault == Fault::Enum) {
            Log("enumeration refused");
            return DIERR_GENERIC;
        }
        // Every scripted controller is an attached game controller.
        if (type == DI8DEVCLASS_GAMECTRL || type == DI8DEVCLASS_ALL) {
            int attached[kMaxPads];
            const int count = AttachedPads(g_script, attached);
            for (int i = 0; i < count; ++i) {
                const int n = attached[i];
                DIDEVICEINSTANCEA instance = {};
                instance.dwSize = sizeof instance;
                instance.guidInstance = PadGuid(n);
                instance.guidProduct = PadGuid(0);
                instance.dwDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8);
                wsprintfA(instance.tszInstanceName, "Virtual pad %d", n);
                lstrcpyA(instance.tszProductName, "Virtual pad");
                Log("offered %d", n);
                if (callback(&instance, context) == DIENUM_STOP) break;
            }
        }
        Log("enumerated");
        return DI_OK;
    }
    STDMETHOD(GetDeviceStatus)(REFGUID) override { return E_NOTIMPL; }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(HINSTANCE, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(FindDevice)(REFGUID, LPCSTR, LPGUID) override { return E_NOTIMPL; }
    STDMETHOD(EnumDevicesBySemantics)
    (LPCSTR, LPDIACTIONFORMATA, LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(ConfigureDevices)
    (LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSA, DWORD, LPVOID) override {
        return E_NOTIMPL;
    }

  private:
    LONG references_ = 1;
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI
    DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer) {
    *out = nullptr;
    const char* error = nullptr;
    if (!ReadPadScript(&g_script, &error)) {
        Log("bad-script %s", error);
        return E_FAIL;
    }
    if (version != DIRECTINPUT_VERSION) Log("version %lx", version);
    if (IsEqualIID(iid, IID_IDirectInput8W)) {
        Log("wide asked");
        return DIERR_NOINTERFACE;
    }
    if (!IsEqualIID(iid, IID_IDirectInput8A) || outer != nullptr) {
        Log("other interface asked");
        return DIERR_NOINTERFACE;
    }
    if (g_script.fault == Fault::Create) {
        Log("create refused");
        return DIERR_GENERIC;
    }
    *out = static_cast<IDirectInput8A*>(new VirtualDirectInput);
    Log("created");
    return DI_OK;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) Log("loaded");
    // A null `reserved` at detach means FreeLibrary; otherwise the process is ending.
    if (reason == DLL_PROCESS_DETACH) Log(reserved == nullptr ? "unloaded" : "process-exit");
    return TRUE;
}
