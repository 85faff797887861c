// Code page 932 (the stand-in system's ANSI code page) to UTF-16 and back, through the
// host's iconv. Used by the kernel32 and user32 stand-ins.
#pragma once

#include <string>

namespace fake {

// False when `bytes` is no code page 932 text.
bool Cp932ToUtf16(const std::string& bytes, std::u16string* text);
// False when `text` holds a character code page 932 lacks.
bool Utf16ToCp932(const std::u16string& text, std::string* bytes);
// Host paths are UTF-8; the Unicode calls take UTF-16. False on a broken sequence.
bool Utf8ToUtf16(const std::string& bytes, std::u16string* text);
bool Utf16ToUtf8(const std::u16string& text, std::string* bytes);

}  // namespace fake
