// The input devices of the program: the DirectInput interface, up to four game
// controllers and the system keyboard, opened by Init and given back by Release.
#pragma once

#include "input/mox_di_joy.h"
#include "input/mox_di_kb.h"

constexpr int kJoystickSlots = 4;

class MoxDiInput {
  public:
    constexpr MoxDiInput() = default;

    // Loads DirectInput 8 from the system folder, then creates DirectInput, the keyboard unless
    // `skip_keyboard` is 1, and every attached controller up to four. Returns nonzero when at least
    // one controller was found.
    int Init(HINSTANCE instance, HWND window, int skip_keyboard);
    // Fills the joystick slots in enumeration order and configures them. Returns nonzero
    // when the enumeration succeeded and found at least one controller.
    int EnumJoysticks(HWND window);
    // Gives back every device and DirectInput, then unloads DirectInput 8; safe to call
    // again.
    void Release();

    IDirectInput8A* di = nullptr;
    MoxDiJoy joy[kJoystickSlots];
    int count = 0;
    MoxDiKb kb;
    // The system's dinput8.dll while DirectInput is in use; null otherwise.
    HMODULE library = nullptr;
};

// Handed to EnumDevices with the manager as context: creates the controller into the next
// free slot, and stops the enumeration when it offers a controller with every slot taken.
BOOL CALLBACK EnumJoystickCallback(LPCDIDEVICEINSTANCEA instance, LPVOID context);

extern MoxDiInput g_input;
