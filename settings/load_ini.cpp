#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "settings/MoxIni.h"
#include "settings/TraceNull.h"
#include "settings/ini_keys.h"
#include "settings/store_ini_value.h"
#include "settings/record_layout.h"

namespace {

// The bytes that can end a line or start a comment; every other byte just moves on.
struct LineBytes {
    bool special[256];
};
constexpr LineBytes MakeLineBytes() {
    LineBytes b{};
    b.special[0] = b.special['\n'] = b.special['\r'] = b.special[';'] = true;
    return b;
}
constexpr LineBytes kLineBytes = MakeLineBytes();

}  // namespace

int MoxIni::LoadIni(const char* path, const char* expected_ver) {
    uint8_t* const record = reinterpret_cast<uint8_t*>(this);
    memset(record + kSettingsBlockBegin, 0, kSettingsBlockEnd - kSettingsBlockBegin);

    HANDLE file =
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        TraceNull("MoxIni::LoadIni can not open file %s\n", path);
        return 1;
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
    bool comment = false;
    uint32_t line_start = 0;
    // Byte `size` is the zero that ends the last line. Each line is applied as soon as
    // it ends; the same as splitting first, since a line's value ends at its own end.
    for (uint32_t pos = 0; pos <= size; ++pos) {
        char& c = text[pos];
        if (!kLineBytes.special[static_cast<uint8_t>(c)]) continue;
        if (c == ';') {
            comment = true;
            continue;
        }
        // A CR ends the line and forgives a ";" in it, so CR LF files keep every line.
        if (c == '\r') comment = false;
        c = 0;
        const char* const line = text + line_start;
        line_start = pos + 1;
        if (comment) {
            comment = false;
            continue;
        }
        const IniReadKey* const key = FindIniReadKey(line);
        if (key != nullptr) StoreIniValue(record, *key, line + key->key_length);
    }
}
