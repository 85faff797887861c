#include "input/MoxDiInput.h"

MoxDiInput g_input;

namespace {

constexpr DWORD kDirectInputVersion = 0x0800;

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
    if (FAILED(DirectInput8Create(instance, kDirectInputVersion, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&di), nullptr))) {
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
    for (int i = 0; i < count; ++i) ReleaseDevice(joy[i].device);
    ReleaseDevice(kb.device);
    if (di) {
        di->Release();
        di = nullptr;
    }
}
