// The dialog's own texts, as code page 932 bytes. The title and the warnings are shown
// through show_text.h; the device names go to the combo boxes as they are.
#pragma once

// "VelvetMoths～銀砂時計～ Config KAZ7"
constexpr char kDialogTitle[] = "VelvetMoths\x81`\x8b\xe2\x8d\xbb\x8e\x9e\x8cv\x81` Config KAZ7";

// The device combo boxes' items, in device-index order.
constexpr const char* kDeviceNames[] = {"Keyboard", "Joystick1", "Joystick2"};
constexpr int kDeviceNameCount = 3;

// "1Playerと2Playerが同じコントローラーです."
constexpr char kSameDeviceWarning[] =
    "1Player\x82\xc6"
    "2Player\x82\xaa\x93\xaf\x82\xb6\x83R\x83\x93\x83g\x83\x8d\x81[\x83\x89\x81[\x82\xc5\x82\xb7.";

// "ボタンの設定値は1～16の範囲にしてください."
constexpr char kButtonRangeWarning[] =
    "\x83{\x83^\x83\x93\x82\xcc\x90\xdd\x92\xe8\x92l\x82\xcd"
    "1\x81`16\x82\xcc\x94\xcd\x88\xcd\x82\xc9\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2.";
