// A file's name as the Unicode calls take it, on the heap: the settings file's real name
// may lie in a folder of any name and depth.
#pragma once

#include <cstddef>

#include "platform.h"

class WidePath {
  public:
    WidePath() = default;
    ~WidePath();
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;

    // False when `ascii` holds a byte outside ASCII, or there is no memory.
    bool AssignAscii(const char* ascii);
    bool Assign(const WCHAR* text, size_t length);
    // This path followed by the ASCII `suffix`, into `out`.
    bool WithSuffix(const char* suffix, WidePath* out) const;

    const WCHAR* Text() const;
    size_t Length() const { return length_; }

  private:
    WCHAR* text_ = nullptr;
    size_t length_ = 0;
};
