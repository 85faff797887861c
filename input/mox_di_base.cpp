#include "input/mox_di_base.h"

void MoxDiBase::StepButtons(const BYTE (&current)[kLogicalButtons]) {
    for (int i = 0; i < kLogicalButtons; ++i) {
        pressed[i] = (!held[i] && current[i]) ? 1 : 0;
        held[i] = current[i];
    }
}
