#include "settings/store_ini_value.h"

#include <cstring>

#include "settings/trace_null.h"

namespace {

constexpr uint32_t kLargestNumber = 2147483647u;

// The leading digits of a value as a number, held at the largest 32-bit signed value
// however many digits follow: the check comes before each step, so nothing can wrap.
uint32_t LeadingNumber(const char* value) {
    uint32_t number = 0;
    for (; *value >= '0' && *value <= '9'; ++value) {
        const uint32_t digit = static_cast<uint32_t>(*value - '0');
        if (number > (kLargestNumber - digit) / 10u) return kLargestNumber;
        number = number * 10u + digit;
    }
    return number;
}

}  // namespace

void StoreIniValue(uint8_t* record, const IniReadKey& key, const char* value) {
    uint8_t* const field = record + key.field_offset;
    if (*value >= '0' && *value <= '9') {
        const uint32_t number = LeadingNumber(value);
        // Little-endian, as the game reads it; for VER these are its first bytes.
        field[0] = static_cast<uint8_t>(number);
        field[1] = static_cast<uint8_t>(number >> 8);
        field[2] = static_cast<uint8_t>(number >> 16);
        field[3] = static_cast<uint8_t>(number >> 24);
        TraceNull("%s%u\n", key.key, number);
        return;
    }
    // Text lands in the field's own bytes, cut to fit with its terminator.
    size_t length = strlen(value);
    if (length > key.field_size - 1u) length = key.field_size - 1u;
    memcpy(field, value, length);
    field[length] = 0;
}
