#include "dialog/button_number.h"

#include <climits>

namespace {
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

int ButtonNumberFromText(const char* text) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) value = INT_MAX + 1LL;  // stays out of range from here on
    }
    if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int32_t ButtonFieldNumber(const char* field_text) {
    char head[kButtonFieldChars + 1] = {};
    for (int i = 0; i < kButtonFieldChars && field_text[i] != '\0'; ++i) head[i] = field_text[i];
    return ButtonNumberFromText(head);
}

bool ButtonNumberInRange(int32_t number) {
    return number >= 1 && number <= 16;
}
