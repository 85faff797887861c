// State the launcher and the dialog share for the life of the process.
#pragma once

#include <cstdint>

#include "platform.h"

// The module instance; WinMain stores it before the dialog runs, and the dialog hands it
// to the input devices.
extern HINSTANCE g_instance;

// 1 once the start button's checks have passed: WinMain then saves and starts the game.
extern int32_t g_launch;
