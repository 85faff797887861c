#include "launcher/ModuleFolder.h"

#include "platform.h"

namespace {
// Far beyond the longest path the system hands out (32767 UTF-16 units, at most two
// ANSI bytes each); a path that still doesn't fit is not believed.
constexpr DWORD kLongestModulePath = 65536;

std::string ModulePath() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD length = GetModuleFileNameA(nullptr, &buffer[0], size);
        if (length == 0) return std::string();
        // A path that fills the whole buffer may have been cut: try again with more room.
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        if (size >= kLongestModulePath) return std::string();
        buffer.resize(size * 2);
    }
}
}  // namespace

std::string FolderOfPath(const char* path) {
    size_t folder_length = 0;
    for (size_t i = 0; path[i] != '\0'; ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1] != '\0') {
            ++i;
        } else if (path[i] == '\\' || path[i] == '/') {
            folder_length = i + 1;
        }
    }
    return std::string(path, folder_length);
}

std::string ModuleFolder() { return FolderOfPath(ModulePath().c_str()); }
