// One game controller: configured for non-exclusive foreground use with every axis
// reporting from -1024 to 1024, and read in the predefined joystick format.
#pragma once

#include "input/mox_di_base.h"

constexpr LONG kAxisMin = -1024;
constexpr LONG kAxisMax = 1024;
// A controller that keeps reporting its input lost while it is set up is given up on
// after this many tries; every later Update tries again anyway.
constexpr int kAcquireAttempts = 10;

class MoxDiJoy : public MoxDiBase {
  public:
    constexpr MoxDiJoy() = default;

    // Sets the data format, the cooperative level and the axis ranges of `device`, then
    // makes sure it is acquired. Returns nonzero on success.
    int InitJoystick(HWND window);
    void Update() override;

    DIJOYSTATE state = {};
    // The last Update read the device; false when it kept the previous reading (the device
    // was lost, e.g. while the window was inactive, and has only been asked back).
    bool state_read = false;
};

// The logical buttons a reading holds down: the first 16 of its buttons (any nonzero byte),
// and the directions of its first hat at the eight exact angles. Sets every entry of `down`.
void JoystickButtons(const DIJOYSTATE& state, BYTE (&down)[kLogicalButtons]);
// The four analog values of a reading: the low 16 bits of X, Y, Rx and Ry.
void JoystickAxes(const DIJOYSTATE& state, short (&axis)[kAxes]);

// Handed to EnumObjects with the device as context: gives one axis the range
// kAxisMin..kAxisMax, and stops the enumeration when the device refuses it.
BOOL CALLBACK EnumAxisCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context);
