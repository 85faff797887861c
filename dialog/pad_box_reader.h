// Filling a button-number box by a press on its controller. While one of the eight boxes
// has the focus and the dialog is the active window, the box's controller is read every
// kPadReadPeriodMs on the dialog's timer kPadTimer; otherwise the timer is killed and no
// controller is read.
#pragma once

#include "platform.h"

#include "input/mox_di_input.h"

constexpr UINT_PTR kPadTimer = 1;
// The shortest period Windows keeps (its clock makes it some 16 ms): a short tap of a
// button is down for several readings, so none is missed.
constexpr UINT kPadReadPeriodMs = 10;

class PadBoxReader {
  public:
    constexpr PadBoxReader() = default;

    // Follows the dialog as it now stands: starts, moves or stops the reading.
    // `controllers` are the devices while the dialog's thread holds them, null while they are
    // still being opened.
    void Follow(HWND dialog, bool active, int focused_control, MoxDiInput* controllers);
    // One period of the timer: reads the box's controller, and a new press puts its
    // number into the box, selected, as if typed.
    void Read(HWND dialog);
    // Kills the timer; nothing is read until Follow starts it again.
    void Stop(HWND dialog);

  private:
    void TakeReading(HWND dialog, bool first_reading);

    MoxDiJoy* pad_ = nullptr;  // null while nothing is read
    int box_ = 0;
    HWND dialog_ = nullptr;
};
