#include "files/system_error.h"

#include "files/wide_path.h"

namespace {
constexpr size_t kLineRoom = 512;

// Appends ASCII `text` to `line` at `*length`, cut to the room left.
void Append(WCHAR* line, size_t* length, const char* text) {
    *length += WidenAscii(text, line + *length, kLineRoom - *length);
}

void AppendNumber(WCHAR* line, size_t* length, DWORD number) {
    char digits[11];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    char text[11];
    for (size_t i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    text[count] = 0;
    Append(line, length, text);
}
}  // namespace

void ReportSystemError(const char* what, DWORD error) {
    WCHAR line[kLineRoom];
    size_t length = 0;
    line[0] = 0;
    Append(line, &length, "kaz7 config: ");
    Append(line, &length, what);
    Append(line, &length, ": error ");
    AppendNumber(line, &length, error);
    Append(line, &length, ": ");
    // The system's own words, in the system's language; they end with a line break.
    const DWORD written =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, line + length, static_cast<DWORD>(kLineRoom - length - 2), nullptr);
    length += written;
    while (length > 0 &&
           (line[length - 1] == '\n' || line[length - 1] == '\r' || line[length - 1] == ' ')) {
        --length;
    }
    line[length] = 0;
    Append(line, &length, "\n");
    OutputDebugStringW(line);
}
