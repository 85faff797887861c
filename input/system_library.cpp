#include "input/system_library.h"

namespace {

size_t Length(const WCHAR* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

HMODULE LoadByFullPath(const WCHAR* name) {
    WCHAR path[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    const size_t name_length = Length(name);
    // Room for the folder, a backslash, the name and the terminator.
    if (folder == 0 || folder + 1 + name_length + 1 > MAX_PATH) return nullptr;
    path[folder] = '\\';
    for (size_t i = 0; i <= name_length; ++i) path[folder + 1 + i] = name[i];
    // The DLL's own dependencies are then searched from the system folder too.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

HMODULE LoadSystemLibrary(const WCHAR* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        module = LoadByFullPath(name);
    }
    return module;
}
