#include "dialog/pad_press.h"

#include "dialog/settings_controls.h"
#include "settings/mox_ini.h"

int ControllerOfBox(int control_id) {
    for (int column = 0; column < kButtonColumnCount; ++column) {
        for (int row = 0; row < kButtonRowCount; ++row) {
            // Device 1 is the first controller opened, device 2 the second.
            if (kButtonEdits[column][row] == control_id) {
                return kButtonColumns[column] - DEVICE_JOYSTICK1;
            }
        }
    }
    return kNoController;
}

int ControllerToRead(bool dialog_active, int focused_control, int usable) {
    if (!dialog_active) return kNoController;
    const int slot = ControllerOfBox(focused_control);
    if (slot == kNoController || slot >= usable) return kNoController;
    return slot;
}

int NumberToFill(const BYTE (&pressed)[kLogicalButtons], bool first_reading) {
    if (first_reading) return 0;
    for (int button = 0; button < kDeviceButtons; ++button) {
        if (pressed[button]) return button + 1;
    }
    return 0;
}

void FollowEvent(const DIDEVICEOBJECTDATA& event, LastPress* last) {
    const int button = ButtonDownIn(event);
    if (button < 0 || button >= kDeviceButtons) return;
    const int number = button + 1;
    if (last->number != 0 && event.dwSequence == last->sequence) {
        if (number < last->number) last->number = number;
        return;
    }
    last->number = number;
    last->sequence = event.dwSequence;
}
