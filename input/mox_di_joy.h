// One game controller: configured for non-exclusive foreground use with every axis
// reporting from -1024 to 1024, and read in the predefined joystick format.
#pragma once

#include "input/mox_di_base.h"

constexpr LONG kAxisMin = -1024;
constexpr LONG kAxisMax = 1024;
// A controller that keeps reporting its input lost while it is set up is given up on
// after this many tries; every later Update tries again anyway.
constexpr int kAcquireAttempts = 10;
// The events a controller's buffer is asked to hold for the dialog's press-to-fill. Axis
// movements share it: a stick that jitters on four axes at a 250 Hz report rate fills it
// in about a quarter of a second, some twenty readings.
constexpr DWORD kEventBufferSize = 256;

class MoxDiJoy : public MoxDiBase {
  public:
    constexpr MoxDiJoy() = default;

    // Sets the data format, the cooperative level and the axis ranges of `device`, then
    // makes sure it is acquired. Returns nonzero on success.
    int InitJoystick(HWND window);
    void Update() override;

    // Gives the device a buffer of kEventBufferSize events, so that every change of its
    // buttons is kept until read, however short: DirectInput takes the size only from an
    // unacquired device, which is then acquired again. Returns whether the device buffers
    // its events now. A device is asked once: one that refused is read by its state alone.
    bool BufferEvents();
    // Polls the device, which a controller needs to buffer its latest changes; one that
    // doesn't answer (lost, unplugged, unacquired) is asked back. Returns whether it answered.
    bool PollEvents();
    // Takes up to `*count` buffered events out of the device, oldest first (a null `events`
    // drops them); `*count` becomes the number taken. DI_OK; DI_BUFFEROVERFLOW when the
    // buffer overflowed since the last call (the newest events were lost); or the failure, a
    // lost or unacquired device asked back.
    HRESULT ReadEvents(DIDEVICEOBJECTDATA* events, DWORD* count);

    DIJOYSTATE state = {};
    // The last Update read the device; false when it kept the previous reading (the device
    // was lost, e.g. while the window was inactive or unplugged, and has only been asked back;
    // or its state could not be read).
    bool state_read = false;
    // BufferEvents has asked `device` for a buffer, and `device` keeps its events in one;
    // both false again once it is released.
    bool buffer_asked = false;
    bool buffered = false;
};

// The button (0 to 31) a buffered event of the predefined joystick format reports going
// down; -1 for a button let go, and for any other object.
int ButtonDownIn(const DIDEVICEOBJECTDATA& event);

// The logical buttons a reading holds down: the first 16 of its buttons (any nonzero byte),
// and the directions of its first hat at the eight exact angles. Sets every entry of `down`.
void JoystickButtons(const DIJOYSTATE& state, BYTE (&down)[kLogicalButtons]);
// The four analog values of a reading: the low 16 bits of X, Y, Rx and Ry.
void JoystickAxes(const DIJOYSTATE& state, short (&axis)[kAxes]);

// Handed to EnumObjects with the device as context: gives one axis the range
// kAxisMin..kAxisMax, and stops the enumeration when the device refuses it.
BOOL CALLBACK EnumAxisCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context);
