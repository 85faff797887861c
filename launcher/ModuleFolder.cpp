#include "launcher/ModuleFolder.h"

#include <cstdlib>

#include "platform.h"

namespace {
// Far beyond the longest path the system hands out (32767 UTF-16 units, at most two
// ANSI bytes each); a path that still doesn't fit is not believed.
constexpr DWORD kLongestModulePath = 65536;

// The program's full path in a heap buffer, or null.
char* ModulePath() {
    DWORD size = MAX_PATH;
    char* buffer = nullptr;
    for (;;) {
        char* larger = static_cast<char*>(std::realloc(buffer, size));
        if (!larger) break;
        buffer = larger;
        DWORD length = GetModuleFileNameA(nullptr, buffer, size);
        if (length == 0) break;
        // A path that fills the whole buffer may have been cut: try again with more room.
        if (length < size) {
            buffer[length] = '\0';
            return buffer;
        }
        if (size >= kLongestModulePath) break;
        size *= 2;
    }
    std::free(buffer);
    return nullptr;
}
}  // namespace

size_t FolderLength(const char* path) {
    size_t length = 0;
    for (size_t i = 0; path[i] != '\0'; ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1] != '\0') {
            ++i;
        } else if (path[i] == '\\' || path[i] == '/') {
            length = i + 1;
        }
    }
    return length;
}

ModuleFolder::ModuleFolder() : path_(ModulePath()) {
    if (path_) path_[FolderLength(path_)] = '\0';
}

ModuleFolder::~ModuleFolder() {
    std::free(path_);
}
