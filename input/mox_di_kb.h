// The system keyboard as an input device: ten keys for the buttons and the arrow keys
// for the directions.
#pragma once

#include "input/mox_di_base.h"

class MoxDiKb : public MoxDiBase {
  public:
    constexpr MoxDiKb() = default;

    // Creates the system keyboard through `input` and acquires it. Returns nonzero on
    // success, and also when the keyboard can't be created (then `device` stays null).
    int InitKeyboard(HWND window, IDirectInput8A* input);
    void Update() override;

    BYTE keys[256] = {};
};

// The logical buttons a keyboard state holds down: ten keys for buttons 0 to 9 (any nonzero
// byte), and the arrow keys (their down bit) for the directions, opposite arrows cancelling.
// Sets every entry of `down`.
void KeyboardButtons(const BYTE (&keys)[256], BYTE (&down)[kLogicalButtons]);
