// The common face of the input devices: 20 logical buttons, held and newly pressed, and
// four analog values, refreshed by one Update per sampling step.
#pragma once

#include "platform.h"

// Logical buttons 0 to 15 are buttons; then the four directions.
constexpr int kLogicalButtons = 20;
constexpr int kDeviceButtons = 16;
constexpr int kButtonUp = 16;
constexpr int kButtonDown = 17;
constexpr int kButtonLeft = 18;
constexpr int kButtonRight = 19;
constexpr int kAxes = 4;

class MoxDiBase {
  public:
    constexpr MoxDiBase() = default;

    // Reads the device once and turns the reading into `held` and `pressed` (and, for a
    // joystick, `axis`). Does nothing while there is no device.
    virtual void Update() = 0;

    short axis[kAxes] = {};
    BYTE held[kLogicalButtons] = {};
    BYTE pressed[kLogicalButtons] = {};
    IDirectInput8A* di = nullptr;  // not owned
    IDirectInputDevice8A* device = nullptr;

  protected:
    ~MoxDiBase() = default;

    // A button counts as pressed on the one update where it goes from up to down.
    void StepButtons(const BYTE (&current)[kLogicalButtons]);
};
