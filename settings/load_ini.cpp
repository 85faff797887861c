#include <cstdlib>
#include <cstring>

#include "platform.h"

#include "settings/busy_retry.h"
#include "settings/ini_keys.h"
#include "settings/mox_ini.h"
#include "settings/record_layout.h"
#include "settings/store_ini_value.h"
#include "settings/trace_null.h"

namespace {

// The bytes that end a line, start a comment or end a key; every other byte just moves on.
struct LineBytes {
    bool special[256];
};
constexpr LineBytes MakeLineBytes() {
    LineBytes b{};
    const unsigned char ends[] = {'\0', '\n', '\r', ';', '='};
    for (unsigned char c : ends) b.special[c] = true;
    return b;
}
constexpr LineBytes kLineBytes = MakeLineBytes();

// The first byte from `p` on that matters to the line splitter. The buffer's final zero
// stops it; four bytes a round, as plain bytes make up most of a file.
char* NextLineByte(char* p) {
    const bool* const special = kLineBytes.special;
    for (;; p += 4) {
        if (special[static_cast<uint8_t>(p[0])]) return p;
        if (special[static_cast<uint8_t>(p[1])]) return p + 1;
        if (special[static_cast<uint8_t>(p[2])]) return p + 2;
        if (special[static_cast<uint8_t>(p[3])]) return p + 3;
    }
}

}  // namespace

int MoxIni::LoadIni(const char* path, const char* expected_ver) {
    uint8_t* const record = reinterpret_cast<uint8_t*>(this);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);

    // A file another program holds for a moment (a virus scanner, a sync client, another
    // launcher's save) is waited for: read as missing, the dialog would show the defaults,
    // and the start button would save them over the player's settings.
    BusyRetry retry;
    HANDLE file;
    while ((file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr)) == INVALID_HANDLE_VALUE) {
        if (!retry.Again(GetLastError(), path)) {
            TraceNull("MoxIni::LoadIni can not open file %s\n", path);
            return 1;
        }
    }
    // A size that can't be read, or a buffer that can't be had, counts as a file that
    // can't be read: the caller falls back to the defaults.
    size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
        CloseHandle(file);
        return 1;
    }
    data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size) + 1));
    if (data == nullptr) {
        CloseHandle(file);
        return 1;
    }
    // A short read leaves the rest zero; every zero byte just ends an empty line.
    memset(data, 0, static_cast<size_t>(size) + 1);
    DWORD read_count = 0;
    ReadFile(file, data, size, &read_count, nullptr);

    ParseIni();

    free(data);
    data = nullptr;
    CloseHandle(file);

    const size_t expected_length = strlen(expected_ver);
    if (expected_length >= sizeof(VER)) return 1;
    return memcmp(VER, expected_ver, expected_length + 1) == 0 ? 0 : 1;
}

void MoxIni::ParseIni() {
    SetPadDefaults();

    uint8_t* const record = reinterpret_cast<uint8_t*>(this);
    char* const text = reinterpret_cast<char*>(data);
    // The zero that ends the last line; it also stops every scan below.
    char* const end = text + size;
    bool comment = false;
    char* line = text;
    char* equals = nullptr;
    // Each line is applied as soon as it ends; the same as splitting first, since a
    // line's value ends at its own end.
    for (char* p = text;; ++p) {
        p = NextLineByte(p);
        if (*p == '=') {
            if (equals == nullptr) equals = p;
            continue;
        }
        if (*p == ';') {
            comment = true;
            continue;
        }
        // A CR ends the line and forgives a ";" in it, so CR LF files keep every line.
        if (*p == '\r') comment = false;
        *p = 0;
        // Only the text before the first "=" can be a key's name.
        if (!comment && equals != nullptr) {
            const IniReadKey* const key = FindIniReadKey(line, static_cast<size_t>(equals - line));
            if (key != nullptr) StoreIniValue(record, *key, line + key->key_length);
        }
        if (p == end) return;
        comment = false;
        line = p + 1;
        equals = nullptr;
    }
}
