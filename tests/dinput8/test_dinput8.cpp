// A DirectInput 8 for tests: it forwards everything to the system's real one, which it
// loads from the system folder as dinput8_real.dll, and only makes the enumeration of
// devices slow, as some systems' controller drivers do. The wait is taken from
// KAZ7_ENUM_DELAY_MS (2000 ms when unset). When KAZ7_DINPUT8_LOG names a file, it appends
// one line per event there: loaded, created, enumerating, enumerated, released (the last
// reference to DirectInput), and unloaded (FreeLibrary) or process-exit.
#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <cstdio>
#include <cstdlib>
#include <dinput.h>

namespace {

typedef HRESULT(WINAPI* CreateFunction)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);

void Log(const char* event) {
    WCHAR path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"KAZ7_DINPUT8_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char line[96];
    int length = snprintf(line, sizeof line, "%lu %s\r\n", GetCurrentProcessId(), event);
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}

DWORD EnumDelay() {
    char text[16];
    DWORD n = GetEnvironmentVariableA("KAZ7_ENUM_DELAY_MS", text, sizeof text);
    if (n == 0 || n >= sizeof text) return 2000;
    return static_cast<DWORD>(strtoul(text, nullptr, 10));
}

CreateFunction RealCreate() {
    static CreateFunction create = nullptr;
    if (create) return create;
    WCHAR path[MAX_PATH];
    UINT n = GetSystemDirectoryW(path, MAX_PATH - 20);
    if (n == 0 || n >= MAX_PATH - 20) return nullptr;
    lstrcatW(path, L"\\dinput8_real.dll");
    HMODULE real = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!real) return nullptr;
    create = reinterpret_cast<CreateFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(real, "DirectInput8Create")));
    return create;
}

// The real interface behind ours: every call goes through, EnumDevices after the wait.
class SlowDirectInput final : public IDirectInput8A {
  public:
    explicit SlowDirectInput(IDirectInput8A* real) : real_(real) {}

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
        return real_->QueryInterface(iid, out);
    }
    STDMETHOD_(ULONG, AddRef)() override { return real_->AddRef(); }
    STDMETHOD_(ULONG, Release)() override {
        ULONG left = real_->Release();
        if (left == 0) {
            Log("released");
            delete this;
        }
        return left;
    }
    STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override {
        return real_->CreateDevice(guid, device, outer);
    }
    STDMETHOD(EnumDevices)
    (DWORD type, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) override {
        Log("enumerating");
        Sleep(EnumDelay());
        HRESULT result = real_->EnumDevices(type, callback, context, flags);
        Log("enumerated");
        return result;
    }
    STDMETHOD(GetDeviceStatus)(REFGUID guid) override { return real_->GetDeviceStatus(guid); }
    STDMETHOD(RunControlPanel)(HWND owner, DWORD flags) override {
        return real_->RunControlPanel(owner, flags);
    }
    STDMETHOD(Initialize)(HINSTANCE instance, DWORD version) override {
        return real_->Initialize(instance, version);
    }
    STDMETHOD(FindDevice)(REFGUID guid, LPCSTR name, LPGUID instance) override {
        return real_->FindDevice(guid, name, instance);
    }
    STDMETHOD(EnumDevicesBySemantics)
    (LPCSTR user, LPDIACTIONFORMATA format, LPDIENUMDEVICESBYSEMANTICSCBA callback, LPVOID context,
     DWORD flags) override {
        return real_->EnumDevicesBySemantics(user, format, callback, context, flags);
    }
    STDMETHOD(ConfigureDevices)
    (LPDICONFIGUREDEVICESCALLBACK callback, LPDICONFIGUREDEVICESPARAMSA params, DWORD flags,
     LPVOID context) override {
        return real_->ConfigureDevices(callback, params, flags, context);
    }

  private:
    IDirectInput8A* real_;
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI
    DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                       LPUNKNOWN outer) {
    CreateFunction create = RealCreate();
    if (!create) {
        Log("no-real-dinput8");
        if (out) *out = nullptr;
        return E_FAIL;
    }
    HRESULT result = create(instance, version, iid, out, outer);
    if (SUCCEEDED(result) && IsEqualIID(iid, IID_IDirectInput8A)) {
        *out =
            static_cast<IDirectInput8A*>(new SlowDirectInput(static_cast<IDirectInput8A*>(*out)));
        Log("created");
    }
    return result;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) Log("loaded");
    // A null `reserved` at detach means FreeLibrary; otherwise the process is ending.
    if (reason == DLL_PROCESS_DETACH) Log(reserved == nullptr ? "unloaded" : "process-exit");
    return TRUE;
}
