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
    read_since_focus_ = false;
    TakeReading(dialog);
}

void PadBoxReader::Read(HWND dialog) {
    if (pad_ != nullptr && dialog == dialog_) TakeReading(dialog);
}

void PadBoxReader::Stop(HWND dialog) {
    if (pad_ == nullptr || dialog != dialog_) return;
    KillTimer(dialog, kPadTimer);
    pad_ = nullptr;
    box_ = 0;
    dialog_ = nullptr;
}

void PadBoxReader::TakeReading(HWND dialog) {
    pad_->Update();
    // Until the device itself has been read once since the focus came (a controller lost
    // while the dialog was inactive is only asked back by the first update), what is down
    // is learnt, not taken.
    const int number = NumberToFill(pad_->pressed, !read_since_focus_);
    if (pad_->state_read) read_since_focus_ = true;
    if (number == 0) return;
    char text[4];
    snprintf(text, sizeof text, "%d", number);
    SetDlgItemTextA(dialog, box_, text);
    // Selected, so the next press or key replaces it.
    SendDlgItemMessageA(dialog, box_, EM_SETSEL, 0, -1);
}
