#include "dialog/pad_box_reader.h"

#include <cstdio>

#include "dialog/pad_press.h"

void PadBoxReader::Follow(HWND dialog, bool active, int focused_control, MoxDiInput* controllers) {
    // Only one dialog is read at a time.
    if (dialog != dialog_) Stop(dialog_);
    const int slot =
        ControllerToRead(active, focused_control, controllers ? controllers->count : 0);
    if (slot == kNoController) {
        Stop(dialog);
        return;
    }
    MoxDiJoy* pad = &controllers->joy[slot];
    if (pad == pad_ && focused_control == box_) return;
    if (pad_ == nullptr) SetTimer(dialog, kPadTimer, kPadReadPeriodMs, nullptr);
    pad_ = pad;
    box_ = focused_control;
    dialog_ = dialog;
    TakeReading(dialog, true);
}

void PadBoxReader::Read(HWND dialog) {
    if (pad_ != nullptr && dialog == dialog_) TakeReading(dialog, false);
}

void PadBoxReader::Stop(HWND dialog) {
    if (pad_ == nullptr || dialog != dialog_) return;
    KillTimer(dialog, kPadTimer);
    pad_ = nullptr;
    box_ = 0;
    dialog_ = nullptr;
}

void PadBoxReader::TakeReading(HWND dialog, bool first_reading) {
    pad_->Update();
    const int number = NumberToFill(pad_->pressed, first_reading);
    if (number == 0) return;
    char text[4];
    snprintf(text, sizeof text, "%d", number);
    SetDlgItemTextA(dialog, box_, text);
    // Selected, so the next press or key replaces it.
    SendDlgItemMessageA(dialog, box_, EM_SETSEL, 0, -1);
}
