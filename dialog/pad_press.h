// The rules of filling a button-number box by pressing the button on its controller.
#pragma once

#include "platform.h"

#include "input/mox_di_base.h"
#include "input/mox_di_joy.h"

constexpr int kNoController = -1;

// The controller slot whose presses fill the box with this control id: Joystick1's four
// boxes take the first opened controller (slot 0), Joystick2's the second (slot 1), as the
// settings number the joysticks. Any other control: kNoController.
int ControllerOfBox(int control_id);

// The slot to read now: the focused box's controller, while the dialog is the active
// window and that controller is one of the `usable` slots (0 while the controllers are still
// being opened). kNoController otherwise: then nothing is read.
int ControllerToRead(bool dialog_active, int focused_control, int usable);

// The number (1 to 16) a reading puts into the box: that of the lowest button newly
// pressed. The first reading since the focus came to the box (until the device itself was
// read) only learns what is held, so a button already down then is never taken; directions
// are not buttons. 0: nothing to put.
int NumberToFill(const BYTE (&pressed)[kLogicalButtons], bool first_reading);

// The press a reading's buffered events put into the box, followed event by event in the
// order the controller reported them: each new press of one of the sixteen buttons
// replaces the one before, as a key typed into the selected box would, so the box ends with
// the button pressed last; of buttons going down in one report (one sequence number), the
// lowest, as in a reading of the state. Let-gos, directions and axes change nothing.
struct LastPress {
    int number = 0;  // 1 to 16; 0 while no press was seen
    DWORD sequence = 0;
};
void FollowEvent(const DIDEVICEOBJECTDATA& event, LastPress* last);
