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
    learning_ = true;
    pad_->BufferEvents();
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
    int number = 0;
    const bool answered = pad_->buffered ? TakeEvents(&number) : TakeState(&number);
    if (!answered) {
        // A reading lost (the controller unplugged, or unacquired while the dialog was
        // inactive, and only asked back) is no ground to compare the next one with: what is
        // down when it answers again is learnt, not taken.
        learning_ = true;
        return;
    }
    // The first good reading since the focus came, or since the controller came back, only
    // learns what is down: a button held then is never taken.
    learning_ = false;
    if (number == 0) return;
    char text[4];
    snprintf(text, sizeof text, "%d", number);
    SetDlgItemTextA(dialog, box_, text);
    // Selected, so the next press or key replaces it.
    SendDlgItemMessageA(dialog, box_, EM_SETSEL, 0, -1);
}

bool PadBoxReader::TakeState(int* number) {
    pad_->Update();
    if (!pad_->state_read) return false;
    *number = NumberToFill(pad_->pressed, learning_);
    return true;
}

bool PadBoxReader::TakeEvents(int* number) {
    if (!pad_->PollEvents()) return false;
    LastPress last;
    DIDEVICEOBJECTDATA events[kEventsPerRead];
    for (;;) {
        DWORD count = kEventsPerRead;
        const HRESULT result = pad_->ReadEvents(events, &count);
        if (FAILED(result)) return false;
        if (result == DI_BUFFEROVERFLOW) {
            // The newest events were lost, so what is left can't tell the press made last:
            // the buffer is emptied and the player's next press counts.
            DWORD all = INFINITE;
            pad_->ReadEvents(nullptr, &all);
            *number = 0;
            return true;
        }
        for (DWORD i = 0; i < count; ++i) FollowEvent(events[i], &last);
        if (count < kEventsPerRead) break;
    }
    *number = learning_ ? 0 : last.number;
    return true;
}
