#include "settings/format_ini_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "settings/ini_keys.h"

size_t FormatIniText(const MoxIni& ini, char* out, size_t room) {
    const uint8_t* const record = reinterpret_cast<const uint8_t*>(&ini);
    size_t length = 0;
    for (size_t i = 0; i < kIniWriteLineCount; ++i) {
        const IniWriteLine& line = kIniWriteLines[i];
        const uint8_t* const field = record + line.field_offset;
        int written;
        if (line.is_text) {
            const char* text = reinterpret_cast<const char*>(field);
            written = snprintf(out + length, room - length, "%s%.*s\r\n", line.key,
                               static_cast<int>(strnlen(text, sizeof ini.VER)), text);
        } else {
            uint32_t value;
            memcpy(&value, field, sizeof value);
            if (line.when == WRITE_IF_NONZERO && value == 0) continue;
            written = snprintf(out + length, room - length, "%s%u\r\n", line.key,
                               static_cast<unsigned>(value));
        }
        if (written < 0 || static_cast<size_t>(written) >= room - length) return 0;
        length += static_cast<size_t>(written);
    }
    return length;
}
