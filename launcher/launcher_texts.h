// The launcher's own warnings, as code page 932 bytes, shown through dialog/show_text.h.
#pragma once

// "設定ファイルが書き込めません." (the settings file can't be written)
constexpr char kCannotWriteSettings[] =
    "\x90\xdd\x92\xe8\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdf"
    "\x82\xdc\x82\xb9\x82\xf1.";
// "設定ファイルが読み込めません." (the settings file can't be read): it is there, but held
// or refused beyond the reading's patience; the launcher ends without touching it, since
// the defaults it would show and save are not the player's.
constexpr char kCannotReadSettings[] =
    "\x90\xdd\x92\xe8\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x93\xc7\x82\xdd\x8d\x9e\x82\xdf"
    "\x82\xdc\x82\xb9\x82\xf1.";
// "ゲームを起動できません." (the game can't be started)
constexpr char kCannotStartGame[] =
    "\x83\x51\x81\x5b\x83\x80\x82\xf0\x8b\x4e\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1.";
// "ゲームのフォルダを開けません." (the game's folder can't be opened)
constexpr char kCannotOpenGameFolder[] =
    "\x83\x51\x81\x5b\x83\x80\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x82\xf0\x8a\x4a\x82\xaf"
    "\x82\xdc\x82\xb9\x82\xf1.";
