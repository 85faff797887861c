// A file's name as the Unicode calls take it, on the heap: the settings file's real name
// may lie in a folder of any name and depth. Every ASCII text the launcher hands the
// system goes through WidenAscii.
#pragma once

#include <cstddef>

#include "platform.h"

// Copies the ASCII `ascii` into `wide`, one UTF-16 unit a character, cut to `room` units
// with the terminator. The units written, terminator left out; `room` must be at least 1.
size_t WidenAscii(const char* ascii, WCHAR* wide, size_t room);

// Whether two full names name the same place: equal but for the case of ASCII letters, as
// the file systems the game lives on compare names.
bool SameName(const WCHAR* a, const WCHAR* b);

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
    // This path followed by `tail`, into `out`; `out` is untouched on failure.
    bool Join(const WCHAR* tail, WidePath* out) const;
    // The file `name` in this folder, into `out`: one separator between the two, none
    // added where the folder's name ends in one already, as the system names a drive's
    // root (`\\?\D:\`) or a share's (`\\?\UNC\server\share\`). After `\\?\` the
    // system takes a name as it is, so a doubled separator would name nothing.
    bool JoinInFolder(const WCHAR* name, WidePath* out) const;

    const WCHAR* Text() const;
    size_t Length() const { return length_; }

  private:
    WCHAR* text_ = nullptr;
    size_t length_ = 0;
};
