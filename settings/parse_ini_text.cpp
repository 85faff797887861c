#include "settings/parse_ini_text.h"

#include <cstdint>
#include <cstring>

#include "settings/ini_keys.h"
#include "settings/record_layout.h"
#include "settings/store_ini_value.h"

void ParseIniText(MoxIni& ini, char* text, size_t size) {
    uint8_t* const record = reinterpret_cast<uint8_t*>(&ini);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);
    ini.SetPadDefaults();
    // An editor may put a UTF-8 byte order mark before the first line; it is no part of
    // the first key.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        size -= 3;
    }

    // The zero after the text ends the last line.
    const char* const end = text + size;
    char* line = text;
    char* equals = nullptr;  // the line's first "="
    bool comment = false;
    for (char* p = text;; ++p) {
        switch (*p) {
            case '=':
                if (equals == nullptr) equals = p;
                continue;
            case ';':
                comment = true;
                continue;
            case '\r':
                // A CR forgives a ";" before it, so CR LF files keep every line.
                comment = false;
                break;
            case '\n':
            case '\0':
                break;
            default:
                continue;
        }
        // The line ends here. Only the text before its first "=" can be a key's name.
        *p = '\0';
        if (!comment && equals != nullptr) {
            const IniReadKey* const key = FindIniReadKey(line, static_cast<size_t>(equals - line));
            if (key != nullptr) StoreIniValue(record, *key, line + key->key_length);
        }
        if (p == end) return;
        line = p + 1;
        equals = nullptr;
        comment = false;
    }
}
