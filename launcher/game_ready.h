// The wait for the game the launcher has just started, until it has read its settings.
#pragma once

#include "platform.h"

// Waits until the game started as `game` is ready for input (or has ended), by which time
// it has read "kaz7.ini": a few seconds at most, for a slow start on a busy machine. The
// launcher keeps the save's lock meanwhile (files/save_lock.h), so that no second
// launcher's save has the file open while the game reads it.
void WaitForGameReady(HANDLE game);
