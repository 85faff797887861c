// Opening the game controllers on a thread of their own, so that the dialog answers the
// player whatever DirectInput does meanwhile (enumerating can take seconds on some systems).
//
// Who holds the input devices: from Start until Settle returns true, the opening thread
// alone; before and after, the thread that called Start (the dialog's). They pass only at
// the thread's end, which Settle sees by waiting on it, so the devices are never used by
// two threads at once.
//
// The dialog opens them again when the system says devices came or went: each opening is
// a new thread under the same rules.
#pragma once

#include "platform.h"

#include "input/mox_di_input.h"

// WM_DEVICECHANGE events after which the attached controllers may differ: the system's
// notice that a device came or went, sent to every top-level window, and the arrival and
// removal notices.
bool ControllersMayHaveChanged(WPARAM device_event);

class ControllerOpening {
  public:
    constexpr ControllerOpening() = default;

    // Opens `input`'s controllers for `window` (Init with the keyboard skipped), bound to
    // that window as ever, on a new thread that posts `done_message` to the window as its
    // last step. What an earlier opening left open is let go first, on that thread too, so
    // each opening takes the controllers attached at its time. Where no thread can be had,
    // does it here, the message still posted. Only while no opening is under way.
    void Start(MoxDiInput* input, HINSTANCE instance, HWND window, UINT done_message);
    // True when no opening is under way, so the devices are the caller's: none was
    // started, or its thread ended within `wait_ms`. False: the thread still holds them.
    bool Settle(DWORD wait_ms);
    // The thread still holds the devices, as far as the caller has seen.
    bool Running() const { return thread_ != nullptr; }

  private:
    // The thread's work: everything the opening owns is reached through `self`.
    static DWORD WINAPI Open(LPVOID self);

    MoxDiInput* input_ = nullptr;
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    UINT done_message_ = 0;
    HANDLE thread_ = nullptr;
};
