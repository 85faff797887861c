#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "settings/MoxIni.h"
#include "settings/TraceNull.h"
#include "settings/ini_keys.h"
#include "settings/record_layout.h"

namespace {

constexpr uint32_t kLargestNumber = 2147483647u;

// The leading digits of a value as a number, held at the largest 32-bit signed value.
uint32_t LeadingNumber(const char* value) {
    uint32_t number = 0;
    for (; *value >= '0' && *value <= '9'; ++value) {
        number = number * 10u + static_cast<uint32_t>(*value - '0');
        if (number > kLargestNumber) {
            number = kLargestNumber;
            // The rest of the digits can only keep it at the limit.
            while (value[1] >= '0' && value[1] <= '9') ++value;
        }
    }
    return number;
}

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
        if (c == ';') comment = true;
        if (c == '\r') {
            // A CR ends the line and forgives a ";" in it, so CR LF files keep every line.
            c = 0;
            comment = false;
        }
        if (c != '\n' && c != 0) continue;
        c = 0;
        const char* const line = text + line_start;
        line_start = pos + 1;
        if (comment) {
            comment = false;
            continue;
        }
        for (size_t k = 0; k < kIniReadKeyCount; ++k) {
            const IniReadKey& key = kIniReadKeys[k];
            if (strncmp(line, key.key, key.key_length) != 0) continue;
            const char* const value = line + key.key_length;
            uint8_t* const field = record + key.field_offset;
            if (*value >= '0' && *value <= '9') {
                const uint32_t number = LeadingNumber(value);
                // Little-endian, as the game reads it; for VER these are its first bytes.
                field[0] = static_cast<uint8_t>(number);
                field[1] = static_cast<uint8_t>(number >> 8);
                field[2] = static_cast<uint8_t>(number >> 16);
                field[3] = static_cast<uint8_t>(number >> 24);
                TraceNull("%s%u\n", key.key, number);
            } else {
                // Text lands in the field's own bytes, cut to fit with its terminator.
                size_t length = strlen(value);
                if (length > key.field_size - 1u) length = key.field_size - 1u;
                memcpy(field, value, length);
                field[length] = 0;
            }
            break;
        }
    }
}
