#include "launcher/module_folder.h"

#include <cstdlib>

namespace {
// The longest path the system has: 32767 UTF-16 units and the terminator. A path that
// still doesn't fit is not believed.
constexpr DWORD kLongestModulePath = 32768;

const WCHAR kNoPath[] = {0};

// The program's full path in a heap buffer, or null.
WCHAR* ModulePath() {
    DWORD size = MAX_PATH;
    WCHAR* buffer = nullptr;
    for (;;) {
        WCHAR* larger = static_cast<WCHAR*>(std::realloc(buffer, size * sizeof(WCHAR)));
        if (!larger) break;
        buffer = larger;
        DWORD length = GetModuleFileNameW(nullptr, buffer, size);
        if (length == 0) break;
        // A path that fills the whole buffer may have been cut: try again with more room.
        if (length < size) {
            buffer[length] = 0;
            return buffer;
        }
        if (size >= kLongestModulePath) break;
        size *= 2;
    }
    std::free(buffer);
    return nullptr;
}
}  // namespace

size_t FolderLength(const WCHAR* path) {
    size_t length = 0;
    for (size_t i = 0; path[i] != 0; ++i) {
        if (path[i] == '\\' || path[i] == '/') length = i + 1;
    }
    return length;
}

ModuleFolder::ModuleFolder() : path_(ModulePath()) {
    if (path_) path_[FolderLength(path_)] = 0;
}

ModuleFolder::~ModuleFolder() {
    std::free(path_);
}

const WCHAR* ModuleFolder::Path() const {
    return path_ ? path_ : kNoPath;
}
