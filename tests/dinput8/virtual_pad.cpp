#include "virtual_pad.h"

#include <cstdlib>
#include <cstring>

#include "dinput8_log.h"

namespace {

constexpr int kAxisCount = 4;
const char* const kAxisNames[kAxisCount] = {"X", "Y", "Rx", "Ry"};
const GUID* const kAxisGuids[kAxisCount] = {&GUID_XAxis, &GUID_YAxis, &GUID_RxAxis, &GUID_RyAxis};
// The predefined joystick format has 6 axes, 2 sliders, 4 hats and 32 buttons.
constexpr DWORD kJoystickFormatObjects = 44;

DWORD AxisType(int axis) {
    return DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis);
}

bool IsJoystickFormat(const DIDATAFORMAT& f) {
    return f.dwSize == sizeof(DIDATAFORMAT) && f.dwObjSize == sizeof(DIOBJECTDATAFORMAT) &&
           f.dwFlags == DIDF_ABSAXIS && f.dwDataSize == sizeof(DIJOYSTATE) &&
           f.dwNumObjs == kJoystickFormatObjects && f.rgodf != nullptr &&
           f.rgodf[0].pguid != nullptr && IsEqualGUID(*f.rgodf[0].pguid, GUID_XAxis) &&
           f.rgodf[0].dwOfs == 0;
}

// The tick in the clock file, false while there is none.
bool ReadClockFile(const WCHAR* path, DWORD* tick) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char text[32] = {};
    DWORD got = 0;
    ReadFile(file, text, sizeof text - 1, &got, nullptr);
    CloseHandle(file);
    if (got == 0) return false;
    *tick = static_cast<DWORD>(strtoul(text, nullptr, 10));
    return true;
}

}  // namespace

GUID PadGuid(int number) {
    GUID guid = {0x6b617a37, 0x7061, 0x6400, {0x80, 0, 0, 0, 0, 0, 0, 0}};
    guid.Data4[7] = static_cast<BYTE>(number);
    return guid;
}

HRESULT VirtualPad::QueryInterface(REFIID iid, void** out) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDirectInputDevice8A)) {
        AddRef();
        *out = this;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG VirtualPad::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG VirtualPad::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        Log("released %d polls=%d reads=%d acquires=%d data=%d", number_, polls_, reads_, acquires_,
            data_reads_);
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT VirtualPad::GetCapabilities(LPDIDEVCAPS caps) {
    if (caps == nullptr || caps->dwSize < sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    caps->dwFlags = DIDC_ATTACHED;
    caps->dwDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8);
    caps->dwAxes = kAxisCount;
    caps->dwButtons = 32;
    caps->dwPOVs = 1;
    return DI_OK;
}

HRESULT VirtualPad::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                DWORD flags) {
    Log("objects %d flags=%lx", number_, flags);
    if (Fails(script_, Fault::Objects, number_)) return DIERR_GENERIC;
    // Only the axes are offered; a filter that takes no axis gets nothing.
    if (flags != DIDFT_ALL && (DIDFT_GETTYPE(flags) & DIDFT_AXIS) == 0) return DI_OK;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        DIDEVICEOBJECTINSTANCEA object = {};
        object.dwSize = sizeof object;
        object.guidType = *kAxisGuids[axis];
        object.dwOfs = static_cast<DWORD>(axis < 2 ? axis * 4 : 12 + (axis - 2) * 4);
        object.dwType = AxisType(axis);
        object.dwFlags = DIDOI_ASPECTPOSITION;
        lstrcpynA(object.tszName, kAxisNames[axis], MAX_PATH);
        if (callback(&object, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT VirtualPad::SetProperty(REFGUID property, LPCDIPROPHEADER header) {
    if (&property == &DIPROP_BUFFERSIZE) {
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
            header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
            Log("buffer %d malformed size=%lu header=%lu how=%lu object=%lx", number_,
                header->dwSize, header->dwHeaderSize, header->dwHow, header->dwObj);
            return DIERR_INVALIDPARAM;
        }
        // Windows sizes the buffer of an unacquired device only.
        if (acquired_) {
            Log("buffer %d acquired", number_);
            return DIERR_ACQUIRED;
        }
        buffer_size_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        event_count_ = 0;
        overflowed_ = false;
        DWORD ms = 0;
        if (ScriptTime(&ms)) {
            events_done_ms_ = ms;
            ScriptedState(script_, number_, ms, &reported_);
        } else {
            ScriptedState(script_, number_, kNever, &reported_);
        }
        Log("buffer %d %lu", number_, buffer_size_);
        return DI_OK;
    }
    if (&property != &DIPROP_RANGE) {
        Log("property %d other", number_);
        return DIERR_UNSUPPORTED;
    }
    const DIPROPRANGE* range = reinterpret_cast<const DIPROPRANGE*>(header);
    int axis = -1;
    for (int i = 0; i < kAxisCount; ++i) {
        if (header->dwObj == AxisType(i)) axis = i;
    }
    if (header->dwSize != sizeof(DIPROPRANGE) || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
        header->dwHow != DIPH_BYID || axis < 0) {
        Log("range %d malformed size=%lu header=%lu how=%lu object=%lx", number_, header->dwSize,
            header->dwHeaderSize, header->dwHow, header->dwObj);
        return DIERR_INVALIDPARAM;
    }
    if (Fails(script_, Fault::Range, number_)) {
        Log("range %d %s refused", number_, kAxisNames[axis]);
        return DIERR_INVALIDPARAM;
    }
    Log("range %d %s %ld %ld", number_, kAxisNames[axis], range->lMin, range->lMax);
    return DI_OK;
}

HRESULT VirtualPad::SetDataFormat(LPCDIDATAFORMAT format) {
    if (format != nullptr && IsJoystickFormat(*format)) {
        Log("format %d joystick", number_);
    } else {
        Log("format %d other", number_);
    }
    if (Fails(script_, Fault::Format, number_)) return DIERR_INVALIDPARAM;
    format_set_ = true;
    return DI_OK;
}

HRESULT VirtualPad::SetCooperativeLevel(HWND window, DWORD flags) {
    Log("cooperative %d %llx %lx", number_,
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), flags);
    if (Fails(script_, Fault::Cooperative, number_)) return DIERR_INVALIDPARAM;
    return DI_OK;
}

HRESULT VirtualPad::Acquire() {
    ++acquires_;
    if (!format_set_) return DIERR_INVALIDPARAM;
    if (Fails(script_, Fault::Lost, number_) || Unplugged()) return DIERR_INPUTLOST;
    if (acquired_) return S_FALSE;
    acquired_ = true;
    lost_ = false;
    Log("acquired %d", number_);
    if (!clock_started_ && script_.clock_file[0] == 0) {
        clock_started_ = true;
        clock_start_ = GetTickCount();
    }
    // Back: what changed meanwhile was never buffered; what is held now is reported.
    DWORD ms = 0;
    if (buffer_size_ != 0 && ScriptTime(&ms)) {
        events_done_ms_ = ms;
        Report(ms);
    }
    return DI_OK;
}

HRESULT VirtualPad::Unacquire() {
    Log("unacquired %d", number_);
    if (!acquired_) return DI_NOEFFECT;
    CatchUp();
    acquired_ = false;
    return DI_OK;
}

HRESULT VirtualPad::Poll() {
    ++polls_;
    if (Fails(script_, Fault::Lost, number_) || Unplugged()) return DIERR_INPUTLOST;
    return acquired_ ? DI_OK : DIERR_NOTACQUIRED;
}

bool VirtualPad::Unplugged() {
    DWORD ms = 0;
    const bool lost_on_clock = ScriptTime(&ms) && LostAt(script_, number_, ms);
    if (!lost_on_clock && Attached(script_, number_)) return false;
    if (!lost_) {
        lost_ = true;
        if (acquired_) CatchUp();
        acquired_ = false;
        Log("lost %d", number_);
    }
    return true;
}

void VirtualPad::Buffer(DWORD offset, DWORD data, DWORD ms, DWORD sequence) {
    const DWORD capacity = buffer_size_ - 1 < kEventCapacity ? buffer_size_ - 1 : kEventCapacity;
    if (event_count_ >= capacity) {
        overflowed_ = true;
        return;
    }
    DIDEVICEOBJECTDATA& event = events_[event_count_++];
    event = {};
    event.dwOfs = offset;
    event.dwData = data;
    event.dwTimeStamp = clock_start_ + ms;
    event.dwSequence = sequence;
}

void VirtualPad::Report(DWORD ms) {
    DIJOYSTATE now;
    ScriptedState(script_, number_, ms, &now);
    const DWORD sequence = ++sequence_;
    for (int b = 0; b < 32; ++b) {
        if (now.rgbButtons[b] != reported_.rgbButtons[b]) {
            Buffer(DIJOFS_BUTTON(b), now.rgbButtons[b], ms, sequence);
        }
    }
    if (now.rgdwPOV[0] != reported_.rgdwPOV[0]) {
        Buffer(DIJOFS_POV(0), now.rgdwPOV[0], ms, sequence);
    }
    reported_ = now;
}

void VirtualPad::CatchUp() {
    DWORD now = 0;
    if (buffer_size_ == 0 || !ScriptTime(&now)) return;
    if (acquired_) {
        DWORD at = 0;
        while (NextChange(script_, number_, events_done_ms_, now, &at)) {
            Report(at);
            events_done_ms_ = at;
        }
    }
    events_done_ms_ = now;
}

HRESULT VirtualPad::GetDeviceData(DWORD size, LPDIDEVICEOBJECTDATA data, LPDWORD count,
                                  DWORD flags) {
    ++data_reads_;
    if (size != sizeof(DIDEVICEOBJECTDATA) || count == nullptr) {
        Log("data %d size=%lu", number_, size);
        return DIERR_INVALIDPARAM;
    }
    const DWORD asked = *count;
    *count = 0;
    if (buffer_size_ == 0) return DIERR_NOTBUFFERED;
    if (Unplugged()) return DIERR_INPUTLOST;
    if (!acquired_) return DIERR_NOTACQUIRED;
    if (Fails(script_, Fault::State, number_)) return DIERR_INPUTLOST;
    DIJOYSTATE now;
    Observe(&now);
    CatchUp();
    const DWORD n = asked < event_count_ ? asked : event_count_;
    for (DWORD i = 0; i < n; ++i) {
        const DIDEVICEOBJECTDATA& e = events_[i];
        if (data != nullptr) data[i] = e;
        const DWORD first = DIJOFS_BUTTON(0);
        if ((flags & DIGDD_PEEK) == 0 && e.dwOfs >= first && e.dwOfs < first + 32) {
            Log("event %d b%lu %s", number_, e.dwOfs - first, (e.dwData & 0x80) ? "down" : "up");
        }
    }
    *count = n;
    const bool overflowed = overflowed_;
    if ((flags & DIGDD_PEEK) == 0) {
        memmove(events_, events_ + n, (event_count_ - n) * sizeof(DIDEVICEOBJECTDATA));
        event_count_ -= n;
        overflowed_ = false;
        if (overflowed) Log("overflow %d", number_);
    }
    return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
}

bool VirtualPad::ScriptTime(DWORD* ms) {
    if (!clock_started_ && script_.clock_file[0] != 0) {
        clock_started_ = ReadClockFile(script_.clock_file, &clock_start_);
    }
    if (!clock_started_) return false;
    const DWORD now = GetTickCount();
    // Before time 0 (a clock file written ahead) counts as 0.
    *ms = static_cast<LONG>(now - clock_start_) < 0 ? 0 : now - clock_start_;
    return true;
}

HRESULT VirtualPad::GetDeviceState(DWORD size, LPVOID data) {
    ++reads_;
    if (size != sizeof(DIJOYSTATE) || data == nullptr) {
        Log("state %d size=%lu", number_, size);
        return DIERR_INVALIDPARAM;
    }
    if (Unplugged()) return DIERR_INPUTLOST;
    if (!acquired_) return DIERR_NOTACQUIRED;
    if (Fails(script_, Fault::State, number_)) return DIERR_INPUTLOST;
    DIJOYSTATE now;
    Observe(&now);
    memcpy(data, &now, sizeof now);
    return DI_OK;
}

void VirtualPad::Observe(DIJOYSTATE* now) {
    if (!reading_) {
        reading_ = true;
        Log("reading %d", number_);
    }
    DWORD ms = 0;
    if (ScriptTime(&ms)) {
        ScriptedState(script_, number_, ms, now);
        LogChanges(*now, ms);
    } else {
        ScriptedState(script_, number_, 0xFFFFFFFF, now);
    }
}

void VirtualPad::LogChanges(const DIJOYSTATE& now, DWORD ms) {
    if (!read_once_) {
        read_once_ = true;
        Log("first-read %d", number_);
        // Compared with a controller at rest, so that what is held at the first read shows.
        ScriptedState(script_, number_, 0xFFFFFFFF, &last_);
    }
    for (int b = 0; b < 32; ++b) {
        if ((now.rgbButtons[b] != 0) != (last_.rgbButtons[b] != 0)) {
            Log("seen %d b%d %s", number_, b, now.rgbButtons[b] ? "down" : "up");
        }
    }
    if (now.rgdwPOV[0] != last_.rgdwPOV[0]) {
        Log("seen %d pov %ld", number_, static_cast<long>(now.rgdwPOV[0]));
    }
    last_ = now;
    if (!script_end_seen_ && script_.press_count > 0 && ms >= ScriptEnd(script_)) {
        script_end_seen_ = true;
        Log("script-end %d", number_);
    }
}
