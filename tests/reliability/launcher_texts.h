// The launcher's controls and its warnings, as the player meets them.
#pragma once

#include "dialog_controls.h"

namespace reliability {

// A, B, X and START of Joystick1, then of Joystick2: the order the start button reads them.
const int kPadFields[8] = {IDC_PAD1_A, IDC_PAD1_B, IDC_PAD1_X, IDC_PAD1_START,
                           IDC_PAD2_A, IDC_PAD2_B, IDC_PAD2_X, IDC_PAD2_START};
const int kCheckBoxes[6] = {kFullscreen, kR8G8B8, kVsync, kDepth24, kDrawEdge, kSound};

// Code page 932. One object each (inline), so that a warning can be told by its address.
// "設定ファイルが書き込めません."
inline constexpr char kCannotWriteSettings[] =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1.";
// "1Playerと2Playerが同じコントローラーです."
inline constexpr char kSameController[] =
    "1Player\x82\xc6"
    "2Player\x82\xaa\x93\xaf\x82\xb6\x83R\x83\x93\x83g\x83\x8d\x81[\x83\x89\x81[\x82\xc5\x82\xb7.";
// "ボタンの設定値は1～16の範囲にしてください."
inline constexpr char kButtonRange[] =
    "\x83{\x83^\x83\x93\x82\xcc\x90\xdd\x92\xe8\x92l\x82\xcd"
    "1\x81`16\x82\xcc\x94\xcd\x88\xcd\x82\xc9\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2.";

}  // namespace reliability
