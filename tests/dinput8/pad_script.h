// What the test DirectInput plays, read once from the environment of the program that
// loads it (the driver sets it for the launcher's process):
//   KAZ7_PADS           game controllers attached, 0 to 6 (0 when unset)
//   KAZ7_ENUM_DELAY_MS  milliseconds the device enumeration takes, or "never" (0 when unset)
//   KAZ7_ENUM_GATE      an event's name: the enumeration then also waits until it is set
//   KAZ7_PAD_FAULT      a call that fails: create, enum, device, format, cooperative,
//                       objects, range, lost (every poll fails and every acquire says
//                       the input was lost) or state (every read, of the state or of the
//                       buffer, says so); "<fault>@<n>" for controller n only
//   KAZ7_PAD_PRESSES    "<n>.b<i>@<down>-<up>" (button i, 0-based, of controller n),
//                       "<n>.pov<angle>@<down>-<up>" (the hat) or "<n>.lost@<from>-<to>"
//                       (controller n unplugged and plugged back: lost meanwhile), in ms,
//                       space-separated; a press may be as short as 1 ms
//   KAZ7_PAD_CLOCK      a file holding the GetTickCount of the presses' time 0; until it
//                       exists nothing is pressed. Without it, time 0 is each controller's
//                       first acquire.
//   KAZ7_PADS_ATTACHED  a file naming the controllers attached now, by number, in the order
//                       the enumeration offers them ("3 1"); looked at by every enumeration,
//                       creation and read, so the driver plugs and unplugs them while the
//                       launcher runs. A missing file: none attached. Unset: 1 to KAZ7_PADS.
#pragma once

#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

constexpr int kMaxPads = 6;
constexpr int kMaxPresses = 16;
constexpr DWORD kNever = 0xFFFFFFFF;

enum class Fault { None, Create, Enum, Device, Format, Cooperative, Objects, Range, Lost, State };

// Press::button of a time the controller is lost.
constexpr int kLostTime = -2;

struct Press {
    int pad;        // 1-based, in enumeration order
    int button;     // rgbButtons index, -1 for the hat, or kLostTime
    DWORD angle;    // the hat's value while pressed
    DWORD down_ms;  // [down_ms, up_ms) on the script's clock
    DWORD up_ms;
};

struct PadScript {
    int pads = 0;
    DWORD enum_delay_ms = 0;  // kNever: the enumeration never returns
    char enum_gate[64] = {};
    Fault fault = Fault::None;
    int fault_pad = 0;  // 0: every controller
    Press presses[kMaxPresses] = {};
    int press_count = 0;
    WCHAR clock_file[MAX_PATH] = {};
    WCHAR attached_file[MAX_PATH] = {};
};

// False, with `error` saying which variable, when a value can't be read.
bool ReadPadScript(PadScript* script, const char** error);

// Whether `fault` is scripted for controller `pad` (1-based).
bool Fails(const PadScript& script, Fault fault, int pad);

// The end of the last press on the script's clock: a read at or after it has seen it all.
DWORD ScriptEnd(const PadScript& script);

// The buttons and hat of controller `pad` at `ms` on the script's clock.
void ScriptedState(const PadScript& script, int pad, DWORD ms, DIJOYSTATE* state);

// The controllers attached now, by number, in enumeration order, into `pads`; their count.
int AttachedPads(const PadScript& script, int (&pads)[kMaxPads]);
// Whether controller `pad` (1-based) is attached now.
bool Attached(const PadScript& script, int pad);

// Whether controller `pad` is unplugged at `ms` on the script's clock.
bool LostAt(const PadScript& script, int pad, DWORD ms);

// The first time after `after` (-1: from time 0 on) and at or before `until` when a press
// of controller `pad` begins or ends; false when there is none.
bool NextChange(const PadScript& script, int pad, long long after, DWORD until, DWORD* at);
