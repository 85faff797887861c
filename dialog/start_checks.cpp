#include "dialog/start_checks.h"

#include "dialog/button_number.h"
#include "dialog/settings_controls.h"

bool BothPlayersOnOneDevice(const MoxIni& ini) {
    return ini.PLAYER_PAD[0] == ini.PLAYER_PAD[1];
}

bool ButtonNumbersInRange(const MoxIni& ini) {
    for (int c = 0; c < kButtonColumnCount; ++c) {
        for (int r = 0; r < kButtonRowCount; ++r) {
            if (!ButtonNumberInRange(ini.PAD_BUTTON[kButtonRows[r]][kButtonColumns[c]])) {
                return false;
            }
        }
    }
    return true;
}
