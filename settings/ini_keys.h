// The settings file's keys: which field each reader key fills, and the writer's lines in
// file order. Both are tables so a key is added in one place.
#pragma once

#include <cstddef>
#include <cstdint>

struct IniReadKey {
    const char* key;  // with its "="
    uint8_t key_length;
    uint16_t field_offset;  // in MoxIni
    uint8_t field_size;     // 28 for VER, 4 for a number
};

enum IniWriteWhen : uint8_t { WRITE_ALWAYS, WRITE_IF_NONZERO };

struct IniWriteLine {
    const char* key;  // with its "="
    uint16_t field_offset;
    bool is_text;
    IniWriteWhen when;
};

extern const IniReadKey kIniReadKeys[];
extern const size_t kIniReadKeyCount;

// The reader key whose bytes before its "=" are the `name_length` bytes at `name`, or
// null. A line begins with a key exactly when that key's name is the text before the
// line's first "=".
const IniReadKey* FindIniReadKey(const char* name, size_t name_length);
extern const IniWriteLine kIniWriteLines[];
extern const size_t kIniWriteLineCount;
