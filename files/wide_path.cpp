#include "files/wide_path.h"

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

size_t WidenAscii(const char* ascii, WCHAR* wide, size_t room) {
    size_t length = 0;
    for (; ascii[length] != 0 && length + 1 < room; ++length) {
        wide[length] = static_cast<WCHAR>(static_cast<unsigned char>(ascii[length]));
    }
    wide[length] = 0;
    return length;
}

bool SameName(const WCHAR* a, const WCHAR* b) {
    const auto fold = [](WCHAR c) { return c >= 'a' && c <= 'z' ? static_cast<WCHAR>(c - 32) : c; };
    for (;; ++a, ++b) {
        if (fold(*a) != fold(*b)) return false;
        if (*a == 0) return true;
    }
}

bool WidePath::AssignAscii(const char* ascii) {
    const size_t length = std::strlen(ascii);
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(ascii[i]) >= 0x80) return false;
    }
    WCHAR* copy = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (copy == nullptr) return false;
    WidenAscii(ascii, copy, length + 1);
    std::free(text_);
    text_ = copy;
    length_ = length;
    return true;
}

bool WidePath::WithSuffix(const char* suffix, WidePath* out) const {
    WidePath wide_suffix;
    return wide_suffix.AssignAscii(suffix) && Join(wide_suffix.Text(), out);
}

bool WidePath::Join(const WCHAR* tail, WidePath* out) const {
    size_t tail_length = 0;
    while (tail[tail_length] != 0) ++tail_length;
    const size_t length = length_ + tail_length;
    WCHAR* joined = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (joined == nullptr) return false;
    if (length_ != 0) std::memcpy(joined, text_, length_ * sizeof(WCHAR));
    std::memcpy(joined + length_, tail, (tail_length + 1) * sizeof(WCHAR));
    std::free(out->text_);
    out->text_ = joined;
    out->length_ = length;
    return true;
}

bool WidePath::JoinInFolder(const WCHAR* name, WidePath* out) const {
    if (length_ == 0 || text_[length_ - 1] == '\\' || text_[length_ - 1] == '/') {
        return Join(name, out);
    }
    const WCHAR separator[] = {'\\', 0};
    WidePath folder;
    return Join(separator, &folder) && folder.Join(name, out);
}

const WCHAR* WidePath::Text() const {
    return text_ ? text_ : kEmpty;
}
