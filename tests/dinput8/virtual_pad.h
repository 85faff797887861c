// One scripted game controller of the test DirectInput: the device calls the launcher
// makes are answered as a joystick would answer them and recorded in the log as
// "<event> <controller number> ...": format (joystick or other), cooperative (window,
// flags), objects (filter), range (axis, minimum, maximum; or refused, or malformed),
// buffer (the size asked; or acquired, refused as on Windows, or malformed), acquired,
// unacquired, lost (unplugged, as the script says), reading (the first read, of the state
// or of the buffer), first-read (the first once the presses' clock runs), seen (a button or
// the hat that changed between two reads), event (a button's buffered event handed out: b<i> down
// or up), overflow (a buffer read told of lost events), script-end (the first read after
// the last press) and released (with the counts of polls, state reads, acquires and buffer
// reads). The rest return E_NOTIMPL.
//
// Buffered data as Windows keeps it: once a buffer size is set on the unacquired device,
// every change of a button or the hat while acquired is an event at the script's time of
// it, however short the press; the changes of one moment share a sequence number; the
// buffer holds one event less than its size, and beyond that the newest are lost and the
// next read says DI_BUFFEROVERFLOW. Changes while unacquired or unplugged are not
// buffered; acquired again, the controller reports what it holds then as one report, as a
// pad plugged back in does.
#pragma once

#include "pad_script.h"

// The instance GUID the enumeration gives controller `number` (1-based).
GUID PadGuid(int number);

class VirtualPad final : public IDirectInputDevice8A {
  public:
    VirtualPad(const PadScript& script, int number) : script_(script), number_(number) {}

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetCapabilities)(LPDIDEVCAPS caps) override;
    STDMETHOD(EnumObjects)
    (LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) override;
    STDMETHOD(GetProperty)(REFGUID, LPDIPROPHEADER) override { return E_NOTIMPL; }
    STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override;
    STDMETHOD(Acquire)() override;
    STDMETHOD(Unacquire)() override;
    STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override;
    STDMETHOD(GetDeviceData)
    (DWORD size, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags) override;
    STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override;
    STDMETHOD(SetEventNotification)(HANDLE) override { return E_NOTIMPL; }
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override;
    STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA) override { return E_NOTIMPL; }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override { return E_NOTIMPL; }
    STDMETHOD(CreateEffect)(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, LPUNKNOWN) override {
        return E_NOTIMPL;
    }
    STDMETHOD(EnumEffects)(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetEffectInfo)(LPDIEFFECTINFOA, REFGUID) override { return E_NOTIMPL; }
    STDMETHOD(GetForceFeedbackState)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(SendForceFeedbackCommand)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(EnumCreatedEffectObjects)
    (LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Escape)(LPDIEFFESCAPE) override { return E_NOTIMPL; }
    STDMETHOD(Poll)() override;
    STDMETHOD(SendDeviceData)(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(EnumEffectsInFile)(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(WriteEffectToFile)(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(BuildActionMap)(LPDIACTIONFORMATA, LPCSTR, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetActionMap)(LPDIACTIONFORMATA, LPCSTR, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetImageInfo)(LPDIDEVICEIMAGEINFOHEADERA) override { return E_NOTIMPL; }

  private:
    // Milliseconds on the script's clock, false while it hasn't started.
    bool ScriptTime(DWORD* ms);
    // Logs what changed since the last read the launcher made.
    void LogChanges(const DIJOYSTATE& now, DWORD ms);
    // A read of either kind: the state now, and the log of what the reads have seen.
    void Observe(DIJOYSTATE* now);
    // Whether the script has the controller unplugged now; the first time, it is unacquired.
    bool Unplugged();
    // Buffers the changes up to now, while acquired.
    void CatchUp();
    // Buffers what differs at `ms` from what the events so far add up to, as one report.
    void Report(DWORD ms);
    void Buffer(DWORD offset, DWORD data, DWORD ms, DWORD sequence);

    const PadScript& script_;
    const int number_;
    LONG references_ = 1;
    bool format_set_ = false;
    bool acquired_ = false;
    bool clock_started_ = false;
    DWORD clock_start_ = 0;
    bool reading_ = false;
    bool read_once_ = false;
    bool script_end_seen_ = false;
    DIJOYSTATE last_ = {};
    int polls_ = 0;
    int reads_ = 0;
    int acquires_ = 0;
    int data_reads_ = 0;
    bool lost_ = false;

    static constexpr DWORD kEventCapacity = 1024;
    DWORD buffer_size_ = 0;  // 0: not buffered
    DIDEVICEOBJECTDATA events_[kEventCapacity] = {};
    DWORD event_count_ = 0;
    bool overflowed_ = false;
    long long events_done_ms_ = -1;  // the script's time up to which changes are buffered
    DIJOYSTATE reported_ = {};       // what the buffered events add up to
    DWORD sequence_ = 0;
};
