#include "pad_script.h"

#include <cstdlib>
#include <cstring>

namespace {

// The variable's value, or an empty string when it is unset or too long.
void Variable(const char* name, char* value, DWORD size) {
    DWORD n = GetEnvironmentVariableA(name, value, size);
    if (n >= size) n = 0;
    value[n] = 0;
}

bool ReadNumber(const char** text, DWORD* value) {
    char* end = nullptr;
    unsigned long n = strtoul(*text, &end, 10);
    if (end == *text) return false;
    *value = static_cast<DWORD>(n);
    *text = end;
    return true;
}

struct FaultName {
    const char* name;
    Fault fault;
};
const FaultName kFaults[] = {
    {"create", Fault::Create},
    {"enum", Fault::Enum},
    {"device", Fault::Device},
    {"format", Fault::Format},
    {"cooperative", Fault::Cooperative},
    {"objects", Fault::Objects},
    {"range", Fault::Range},
    {"lost", Fault::Lost},
    {"state", Fault::State},
};

bool ReadFault(const char* text, PadScript* script) {
    if (*text == 0) return true;
    const char* at = strchr(text, '@');
    const size_t length = at ? static_cast<size_t>(at - text) : strlen(text);
    for (const FaultName& f : kFaults) {
        if (strlen(f.name) == length && strncmp(f.name, text, length) == 0) {
            script->fault = f.fault;
            script->fault_pad = at ? atoi(at + 1) : 0;
            return true;
        }
    }
    return false;
}

// "<n>.b<i>@<down>-<up>" or "<n>.pov<angle>@<down>-<up>".
bool ReadPress(const char** text, Press* press) {
    DWORD pad = 0, value = 0;
    if (!ReadNumber(text, &pad) || pad < 1 || pad > kMaxPads || **text != '.') return false;
    ++*text;
    press->pad = static_cast<int>(pad);
    if (**text == 'b') {
        ++*text;
        if (!ReadNumber(text, &value) || value >= 32) return false;
        press->button = static_cast<int>(value);
    } else if (strncmp(*text, "lost", 4) == 0) {
        *text += 4;
        press->button = kLostTime;
    } else if (strncmp(*text, "pov", 3) == 0) {
        *text += 3;
        if (!ReadNumber(text, &value)) return false;
        press->button = -1;
        press->angle = value;
    } else {
        return false;
    }
    if (**text != '@') return false;
    ++*text;
    if (!ReadNumber(text, &press->down_ms) || **text != '-') return false;
    ++*text;
    return ReadNumber(text, &press->up_ms) && press->up_ms > press->down_ms;
}

bool ReadPresses(const char* text, PadScript* script) {
    while (*text) {
        if (*text == ' ') {
            ++text;
            continue;
        }
        if (script->press_count == kMaxPresses) return false;
        if (!ReadPress(&text, &script->presses[script->press_count])) return false;
        ++script->press_count;
    }
    return true;
}

}  // namespace

bool ReadPadScript(PadScript* script, const char** error) {
    char text[512];
    Variable("KAZ7_PADS", text, sizeof text);
    script->pads = atoi(text);
    if (script->pads < 0 || script->pads > kMaxPads) {
        *error = "KAZ7_PADS";
        return false;
    }
    Variable("KAZ7_ENUM_DELAY_MS", text, sizeof text);
    if (strcmp(text, "never") == 0) {
        script->enum_delay_ms = kNever;
    } else {
        script->enum_delay_ms = static_cast<DWORD>(strtoul(text, nullptr, 10));
    }
    Variable("KAZ7_ENUM_GATE", script->enum_gate, sizeof script->enum_gate);
    Variable("KAZ7_PAD_FAULT", text, sizeof text);
    if (!ReadFault(text, script)) {
        *error = "KAZ7_PAD_FAULT";
        return false;
    }
    Variable("KAZ7_PAD_PRESSES", text, sizeof text);
    if (!ReadPresses(text, script)) {
        *error = "KAZ7_PAD_PRESSES";
        return false;
    }
    DWORD n = GetEnvironmentVariableW(L"KAZ7_PAD_CLOCK", script->clock_file, MAX_PATH);
    if (n >= MAX_PATH) n = 0;
    script->clock_file[n] = 0;
    n = GetEnvironmentVariableW(L"KAZ7_PADS_ATTACHED", script->attached_file, MAX_PATH);
    if (n >= MAX_PATH) n = 0;
    script->attached_file[n] = 0;
    return true;
}

bool Fails(const PadScript& script, Fault fault, int pad) {
    return script.fault == fault && (script.fault_pad == 0 || script.fault_pad == pad);
}

DWORD ScriptEnd(const PadScript& script) {
    DWORD end = 0;
    for (int i = 0; i < script.press_count; ++i) {
        if (script.presses[i].up_ms > end) end = script.presses[i].up_ms;
    }
    return end;
}

void ScriptedState(const PadScript& script, int pad, DWORD ms, DIJOYSTATE* state) {
    memset(state, 0, sizeof *state);
    // Sticks centred, hats centred.
    for (DWORD& pov : state->rgdwPOV) pov = 0xFFFFFFFF;
    for (int i = 0; i < script.press_count; ++i) {
        const Press& p = script.presses[i];
        if (p.pad != pad || p.button == kLostTime || ms < p.down_ms || ms >= p.up_ms) continue;
        if (p.button >= 0) {
            state->rgbButtons[p.button] = 0x80;
        } else {
            state->rgdwPOV[0] = p.angle;
        }
    }
}

bool LostAt(const PadScript& script, int pad, DWORD ms) {
    for (int i = 0; i < script.press_count; ++i) {
        const Press& p = script.presses[i];
        if (p.pad == pad && p.button == kLostTime && ms >= p.down_ms && ms < p.up_ms) return true;
    }
    return false;
}

bool NextChange(const PadScript& script, int pad, long long after, DWORD until, DWORD* at) {
    bool found = false;
    for (int i = 0; i < script.press_count; ++i) {
        const Press& p = script.presses[i];
        if (p.pad != pad || p.button == kLostTime) continue;
        const DWORD edges[] = {p.down_ms, p.up_ms};
        for (DWORD edge : edges) {
            if (static_cast<long long>(edge) > after && edge <= until && (!found || edge < *at)) {
                *at = edge;
                found = true;
            }
        }
    }
    return found;
}

int AttachedPads(const PadScript& script, int (&pads)[kMaxPads]) {
    int count = 0;
    if (script.attached_file[0] == 0) {
        for (int pad = 1; pad <= script.pads; ++pad) pads[count++] = pad;
        return count;
    }
    // Shared every way, so that the driver may replace it at any moment.
    HANDLE file = CreateFileW(script.attached_file, GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    char text[64] = {};
    DWORD read = 0;
    if (!ReadFile(file, text, sizeof text - 1, &read, nullptr)) read = 0;
    CloseHandle(file);
    text[read] = 0;
    const char* at = text;
    DWORD pad = 0;
    while (count < kMaxPads) {
        while (*at == ' ' || *at == '\r' || *at == '\n') ++at;
        if (!ReadNumber(&at, &pad)) break;
        if (pad >= 1 && static_cast<int>(pad) <= script.pads) pads[count++] = static_cast<int>(pad);
    }
    return count;
}

bool Attached(const PadScript& script, int pad) {
    int pads[kMaxPads];
    const int count = AttachedPads(script, pads);
    for (int i = 0; i < count; ++i) {
        if (pads[i] == pad) return true;
    }
    return false;
}
