#include "settings/wide_path.h"

#include <cstdlib>
#include <cstring>

namespace {
const WCHAR kEmpty[] = {0};
}  // namespace

WidePath::~WidePath() {
    std::free(text_);
}

bool WidePath::Assign(const WCHAR* text, size_t length) {
    WCHAR* copy = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (copy == nullptr) return false;
    std::memcpy(copy, text, length * sizeof(WCHAR));
    copy[length] = 0;
    std::free(text_);
    text_ = copy;
    length_ = length;
    return true;
}

bool WidePath::AssignAscii(const char* ascii) {
    const size_t length = std::strlen(ascii);
    WCHAR* copy = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (copy == nullptr) return false;
    for (size_t i = 0; i <= length; ++i) {
        const unsigned char code = static_cast<unsigned char>(ascii[i]);
        if (code >= 0x80) {
            std::free(copy);
            return false;
        }
        copy[i] = static_cast<WCHAR>(code);
    }
    std::free(text_);
    text_ = copy;
    length_ = length;
    return true;
}

bool WidePath::WithSuffix(const char* suffix, WidePath* out) const {
    WidePath wide_suffix;
    if (!wide_suffix.AssignAscii(suffix)) return false;
    const size_t length = length_ + wide_suffix.length_;
    WCHAR* joined = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (joined == nullptr) return false;
    if (length_ != 0) std::memcpy(joined, text_, length_ * sizeof(WCHAR));
    std::memcpy(joined + length_, wide_suffix.Text(), (wide_suffix.length_ + 1) * sizeof(WCHAR));
    std::free(out->text_);
    out->text_ = joined;
    out->length_ = length;
    return true;
}

const WCHAR* WidePath::Text() const {
    return text_ ? text_ : kEmpty;
}
