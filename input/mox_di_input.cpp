#include "input/mox_di_input.h"

#include "input/system_library.h"

MoxDiInput g_input;

namespace {

constexpr DWORD kDirectInputVersion = 0x0800;

const WCHAR kDinput8[] = {'d', 'i', 'n', 'p', 'u', 't', '8', '.', 'd', 'l', 'l', 0};

typedef HRESULT(WINAPI* DirectInput8CreateFunction)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);

// DirectInput 8 from the system folder (never a dinput8.dll beside the program); null, with
// nothing loaded, when the system has none.
DirectInput8CreateFunction LoadDirectInput8(HMODULE* library) {
    *library = LoadSystemLibrary(kDinput8);
    if (*library == nullptr) return nullptr;
    FARPROC create = GetProcAddress(*library, "DirectInput8Create");
    if (create == nullptr) {
        FreeLibrary(*library);
        *library = nullptr;
        return nullptr;
    }
    return reinterpret_cast<DirectInput8CreateFunction>(reinterpret_cast<void (*)()>(create));
}

void FreeDirectInput8(HMODULE* library) {
    if (*library == nullptr) return;
    FreeLibrary(*library);
    *library = nullptr;
}

void ReleaseDevice(IDirectInputDevice8A*& device) {
    if (!device) return;
    device->Unacquire();
    device->Release();
    device = nullptr;
}

}  // namespace

BOOL CALLBACK EnumJoystickCallback(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
    MoxDiInput* input = static_cast<MoxDiInput*>(context);
    // Controllers past the fourth have no slot to go to.
    if (input->count >= kJoystickSlots) return DIENUM_STOP;
    MoxDiJoy& slot = input->joy[input->count];
    if (SUCCEEDED(input->di->CreateDevice(instance->guidInstance, &slot.device, nullptr))) {
        ++input->count;
    }
    return DIENUM_CONTINUE;
}

int MoxDiInput::Init(HINSTANCE instance, HWND window, int skip_keyboard) {
    DirectInput8CreateFunction create = library ? nullptr : LoadDirectInput8(&library);
    if (create == nullptr) return 0;
    if (FAILED(create(instance, kDirectInputVersion, IID_IDirectInput8A,
                      reinterpret_cast<void**>(&di), nullptr))) {
        di = nullptr;
        FreeDirectInput8(&library);
        return 0;
    }
    if (skip_keyboard != 1 && !kb.InitKeyboard(window, di)) return 0;
    return EnumJoysticks(window) ? 1 : 0;
}

int MoxDiInput::EnumJoysticks(HWND window) {
    count = 0;
    if (FAILED(di->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoystickCallback, this,
                               DIEDFL_ATTACHEDONLY))) {
        return 0;
    }
    if (count == 0) return 0;
    for (int i = 0; i < count; ++i) joy[i].InitJoystick(window);
    return 1;
}

void MoxDiInput::Release() {
    for (int i = 0; i < count; ++i) {
        ReleaseDevice(joy[i].device);
        joy[i].buffer_asked = false;
        joy[i].buffered = false;
    }
    ReleaseDevice(kb.device);
    if (di) {
        di->Release();
        di = nullptr;
    }
    // Only once nothing of DirectInput is left can its code go.
    FreeDirectInput8(&library);
}
