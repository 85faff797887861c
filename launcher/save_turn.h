// The turn of one launcher of a game folder to save the settings and start its game. Two
// launchers pressing start together (a double click twice) take turns: the second one's
// save opens nothing of "kaz7.ini" until the first one's game has read it, as the game's
// reader shares nothing and tries once.
#pragma once

#include "platform.h"

#include "files/save_lock.h"

class SaveTurn {
  public:
    // Takes the folder's turn (`folder`: the launcher's own, with its closing separator),
    // waiting for another launcher's turn a few seconds at most; after that it goes on
    // without it, as the save's own lock then decides. Holds the save's lock from then on
    // (KeptSaveLock) until LetGo.
    explicit SaveTurn(const WCHAR* folder);
    ~SaveTurn();
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;

    // Gives the turn and the save's lock back, once the game has read the file or before
    // anything waits for the player.
    void LetGo();

  private:
    HANDLE turn_ = nullptr;
    KeptSaveLock lock_;
};

// How long a launcher waits for another launcher's turn: its save, its game's start and
// that game's read of the file, on a busy machine.
constexpr DWORD kSaveTurnWaitMs = 10000;
