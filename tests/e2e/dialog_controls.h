// The dialog's controls as the drivers address them, named by the program's own
// resource ids so the drivers and the dialog can't drift apart.
#pragma once

#include <windows.h>

#include "resources/resource_ids.h"

enum DialogControl {
    kStart = IDOK,  // the start button
    kHigh = IDC_HIGH,
    kExit = IDC_EXIT,
    kFullscreen = IDC_FULLSCREEN,
    kDepth24 = IDC_DEPTH24,
    kDrawEdge = IDC_DRAW_EDGE,
    kR8G8B8 = IDC_R8G8B8,
    kSound = IDC_SOUND,
    kVsync = IDC_VSYNC,
    kLow = IDC_LOW,
    kPlayer1 = IDC_PLAYER1_PAD,
    kPlayer2 = IDC_PLAYER2_PAD,
};
// A, B, X and START of Joystick1, then of Joystick2: the order the start button reads them.
const int kPad1[4] = {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START};
const int kPad2[4] = {IDC_PAD2_A, IDC_PAD2_B, IDC_PAD2_X, IDC_PAD2_START};
// The eight button fields in that order, and the six check boxes.
const int kPadFields[8] = {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START,
                           IDC_PAD2_A, IDC_PAD2_B, IDC_PAD2_X, IDC_PAD2_START};
const int kCheckBoxes[6] = {kFullscreen, kR8G8B8, kVsync, kDepth24, kDrawEdge, kSound};
