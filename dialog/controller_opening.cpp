#include "dialog/controller_opening.h"

bool ControllersMayHaveChanged(WPARAM device_event) {
    return device_event == DBT_DEVNODES_CHANGED || device_event == DBT_DEVICEARRIVAL ||
           device_event == DBT_DEVICEREMOVECOMPLETE;
}

DWORD WINAPI ControllerOpening::Open(LPVOID self) {
    const ControllerOpening* opening = static_cast<const ControllerOpening*>(self);
    // The devices of an earlier opening may be gone from the system: all of it is let go,
    // DirectInput and its DLL included, and taken afresh.
    opening->input_->Release();
    // Without any controller the dialog works the same, so a failure is of no concern.
    opening->input_->Init(opening->instance_, opening->window_, 1);
    PostMessageA(opening->window_, opening->done_message_, 0, 0);
    return 0;
}

void ControllerOpening::Start(MoxDiInput* input, HINSTANCE instance, HWND window,
                              UINT done_message) {
    // Written before the thread exists and left alone until it has ended: the thread only
    // reads them.
    input_ = input;
    instance_ = instance;
    window_ = window;
    done_message_ = done_message;
    thread_ = CreateThread(nullptr, 0, Open, this, 0, nullptr);
    if (thread_ == nullptr) Open(this);
}

bool ControllerOpening::Settle(DWORD wait_ms) {
    if (thread_ == nullptr) return true;
    if (WaitForSingleObject(thread_, wait_ms) != WAIT_OBJECT_0) return false;
    CloseHandle(thread_);
    thread_ = nullptr;
    return true;
}
