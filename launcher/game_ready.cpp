#include "launcher/game_ready.h"

void WaitForGameReady(HANDLE game) {
    constexpr DWORD kGameReadyWaitMs = 5000;
    WaitForInputIdle(game, kGameReadyWaitMs);
}
