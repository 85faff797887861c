// Filling a button-number box by a press on its controller. While one of the eight boxes
// has the focus and the dialog is the active window, the box's controller is read every
// kPadReadPeriodMs on the dialog's timer kPadTimer; otherwise the timer is killed and no
// controller is read. Presses come from the controller's buffered events, so a press that
// begins and ends between two readings is taken too; a controller that takes no buffer is
// read by its state, as the game reads it.
#pragma once

#include "platform.h"

#include "input/mox_di_input.h"

constexpr UINT_PTR kPadTimer = 1;
// The shortest period Windows keeps (its clock may stretch it to some 16 ms), so that the
// box answers a press at once, and a quick tap is down at one reading at least where the
// controller has no buffer.
constexpr UINT kPadReadPeriodMs = 10;
// Buffered events taken out of the controller by one call; a reading takes them all.
constexpr DWORD kEventsPerRead = 32;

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
    void TakeReading(HWND dialog);
    // One reading, and the number it puts into the box (0: none): by the controller's state
    // (one poll and one state read, MoxDiJoy::Update), or by the events buffered since the
    // last reading (one poll and one read of up to kEventsPerRead events; the state is not
    // read, so the reading costs what a state reading does). False when the controller
    // did not answer.
    bool TakeState(int* number);
    bool TakeEvents(int* number);

    MoxDiJoy* pad_ = nullptr;  // null while nothing is read
    int box_ = 0;
    HWND dialog_ = nullptr;
    // The next good reading only learns what is down: true from the focus's coming and
    // after a lost reading.
    bool learning_ = true;
};
