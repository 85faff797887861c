#include "input/mox_di_joy.h"

namespace {

constexpr DWORD kCooperativeLevel = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
constexpr WORD kHatCentred = 0xFFFF;

// The hat's angle in hundredths of a degree; only these exact values give a direction.
struct HatDirection {
    WORD angle;
    int vertical;    // kButtonUp, kButtonDown or -1
    int horizontal;  // kButtonLeft, kButtonRight or -1
};
constexpr HatDirection kHatDirections[] = {
    {0, kButtonUp, -1},       {4500, kButtonUp, kButtonRight},
    {9000, -1, kButtonRight}, {13500, kButtonDown, kButtonRight},
    {18000, kButtonDown, -1}, {22500, kButtonDown, kButtonLeft},
    {27000, -1, kButtonLeft}, {31500, kButtonUp, kButtonLeft},
};

short Low16(LONG value) {
    return static_cast<short>(static_cast<WORD>(value));
}

}  // namespace

void JoystickButtons(const DIJOYSTATE& state, BYTE (&down)[kLogicalButtons]) {
    for (int i = 0; i < kLogicalButtons; ++i) down[i] = 0;
    for (int i = 0; i < kDeviceButtons; ++i) down[i] = state.rgbButtons[i] ? 1 : 0;
    WORD hat = static_cast<WORD>(state.rgdwPOV[0]);
    if (hat == kHatCentred) return;
    for (const HatDirection& d : kHatDirections) {
        if (d.angle != hat) continue;
        if (d.vertical >= 0) down[d.vertical] = 1;
        if (d.horizontal >= 0) down[d.horizontal] = 1;
    }
}

void JoystickAxes(const DIJOYSTATE& state, short (&axis)[kAxes]) {
    axis[0] = Low16(state.lX);
    axis[1] = Low16(state.lY);
    axis[2] = Low16(state.lRx);
    axis[3] = Low16(state.lRy);
}

BOOL CALLBACK EnumAxisCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) {
    IDirectInputDevice8A* device = static_cast<IDirectInputDevice8A*>(context);
    DIPROPRANGE range;
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwObj = object->dwType;
    range.diph.dwHow = DIPH_BYID;
    range.lMin = kAxisMin;
    range.lMax = kAxisMax;
    if (FAILED(device->SetProperty(DIPROP_RANGE, &range.diph))) return DIENUM_STOP;
    return DIENUM_CONTINUE;
}

int MoxDiJoy::InitJoystick(HWND window) {
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick))) return 0;
    if (FAILED(device->SetCooperativeLevel(window, kCooperativeLevel))) return 0;
    if (FAILED(device->EnumObjects(EnumAxisCallback, device, DIDFT_AXIS))) return 0;
    if (FAILED(device->Poll())) {
        int attempts = 1;
        while (device->Acquire() == DIERR_INPUTLOST && attempts < kAcquireAttempts) ++attempts;
    }
    return 1;
}

int ButtonDownIn(const DIDEVICEOBJECTDATA& event) {
    const DWORD first = DIJOFS_BUTTON(0);
    if (event.dwOfs < first || event.dwOfs >= first + sizeof(DIJOYSTATE::rgbButtons)) return -1;
    // Only the low byte counts, its top bit set while the button is down.
    if ((event.dwData & 0x80) == 0) return -1;
    return static_cast<int>(event.dwOfs - first);
}

bool MoxDiJoy::BufferEvents() {
    if (buffer_asked || !device) return buffered;
    buffer_asked = true;
    DIPROPDWORD size;
    size.diph.dwSize = sizeof(DIPROPDWORD);
    size.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    size.diph.dwObj = 0;
    size.diph.dwHow = DIPH_DEVICE;
    size.dwData = kEventBufferSize;
    device->Unacquire();
    buffered = SUCCEEDED(device->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
    device->Acquire();
    return buffered;
}

bool MoxDiJoy::PollEvents() {
    if (SUCCEEDED(device->Poll())) return true;
    device->Acquire();
    return false;
}

HRESULT MoxDiJoy::ReadEvents(DIDEVICEOBJECTDATA* events, DWORD* count) {
    const HRESULT result = device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, count, 0);
    if (FAILED(result)) {
        *count = 0;
        device->Acquire();
    }
    return result;
}

void MoxDiJoy::Update() {
    if (!device) return;
    state_read = SUCCEEDED(device->Poll());
    if (!state_read) {
        // Keep the previous reading; the device may be back by the next update.
        device->Acquire();
    } else {
        // The flags come from `state` whatever the read answered; the answer only says
        // whether this was a reading at all.
        state_read = SUCCEEDED(device->GetDeviceState(sizeof(DIJOYSTATE), &state));
    }

    BYTE current[kLogicalButtons];
    JoystickButtons(state, current);
    JoystickAxes(state, axis);
    StepButtons(current);
}
