#include "input/mox_di_kb.h"

namespace {

constexpr DWORD kCooperativeLevel = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

// The key behind each button. Buttons 10 to 15 have none: byte 0 of the key state, which
// no key sets.
constexpr BYTE kButtonKeys[kDeviceButtons] = {
    DIK_Z,
    DIK_X,
    DIK_A,
    DIK_S,
    DIK_LCONTROL,
    DIK_RCONTROL,
    DIK_LSHIFT,
    DIK_RSHIFT,
    DIK_TAB,
    DIK_RETURN,
    0,
    0,
    0,
    0,
    0,
    0,
};

int KeyDown(const BYTE (&keys)[256], BYTE code) {
    return (keys[code] & 0x80) ? 1 : 0;
}

}  // namespace

void KeyboardButtons(const BYTE (&keys)[256], BYTE (&down)[kLogicalButtons]) {
    for (int i = 0; i < kLogicalButtons; ++i) down[i] = 0;
    for (int i = 0; i < kDeviceButtons; ++i) down[i] = keys[kButtonKeys[i]] ? 1 : 0;
    int horizontal = KeyDown(keys, DIK_RIGHT) - KeyDown(keys, DIK_LEFT);
    int vertical = KeyDown(keys, DIK_DOWN) - KeyDown(keys, DIK_UP);
    if (horizontal > 0) down[kButtonRight] = 1;
    if (horizontal < 0) down[kButtonLeft] = 1;
    if (vertical < 0) down[kButtonUp] = 1;
    if (vertical > 0) down[kButtonDown] = 1;
}

int MoxDiKb::InitKeyboard(HWND window, IDirectInput8A* input) {
    di = input;
    if (FAILED(input->CreateDevice(GUID_SysKeyboard, &device, nullptr))) return 1;
    device->SetDataFormat(&c_dfDIKeyboard);
    if (FAILED(device->SetCooperativeLevel(window, kCooperativeLevel))) return 0;
    device->Acquire();
    return 1;
}

void MoxDiKb::Update() {
    if (!device) return;
    // Any result but DI_OK leaves the previous keys in place.
    if (device->GetDeviceState(sizeof keys, keys) != DI_OK) device->Acquire();

    BYTE current[kLogicalButtons];
    KeyboardButtons(keys, current);
    StepButtons(current);
}
