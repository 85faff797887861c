#include "fake_code_page.h"

#include <cstring>
#include <iconv.h>

#include "platform.h"

#include "fake_kernel.h"

namespace fake {

namespace {

// glibc's "CP932" is Microsoft's table (0x8160 is U+FF5E, as on Windows), not JIS's.
bool Convert(const char* to, const char* from, const char* in, size_t in_size, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out->assign(in_size * 4 + 4, '\0');
    char* in_at = const_cast<char*>(in);
    char* out_at = &(*out)[0];
    size_t out_left = out->size();
    size_t done = iconv(cd, &in_at, &in_size, &out_at, &out_left);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || in_size != 0) return false;
    out->resize(out->size() - out_left);
    return true;
}

bool ToUtf16(const char* from, const std::string& bytes, std::u16string* text) {
    std::string utf16;
    if (!Convert("UTF-16LE", from, bytes.data(), bytes.size(), &utf16)) return false;
    text->resize(utf16.size() / 2);
    for (size_t i = 0; i < text->size(); ++i) {
        (*text)[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                           static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
    }
    return true;
}

bool FromUtf16(const char* to, const std::u16string& text, std::string* bytes) {
    std::string utf16;
    for (char16_t c : text) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    return Convert(to, "UTF-16LE", utf16.data(), utf16.size(), bytes);
}

}  // namespace

bool Cp932ToUtf16(const std::string& bytes, std::u16string* text) {
    return ToUtf16("CP932", bytes, text);
}

bool Utf16ToCp932(const std::u16string& text, std::string* bytes) {
    return FromUtf16("CP932", text, bytes);
}

bool Utf8ToUtf16(const std::string& bytes, std::u16string* text) {
    return ToUtf16("UTF-8", bytes, text);
}

bool Utf16ToUtf8(const std::u16string& text, std::string* bytes) {
    return FromUtf16("UTF-8", text, bytes);
}

}  // namespace fake

int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wide_size) {
    if (code_page != 932 || (flags & ~MB_ERR_INVALID_CHARS) != 0 || !text || length == 0 ||
        length < -1 || wide_size < 0 || (wide_size > 0 && !wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (fake::kernel().no_code_page_932) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1: the text ends at its zero, and the zero is converted too.
    size_t size = length == -1 ? strlen(text) + 1 : static_cast<size_t>(length);
    std::u16string converted;
    if (!fake::Cp932ToUtf16(std::string(text, size), &converted)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    int needed = static_cast<int>(converted.size());
    if (wide_size == 0) return needed;
    if (needed > wide_size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(wide, converted.data(), converted.size() * sizeof(WCHAR));
    return needed;
}
