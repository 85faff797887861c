#include "fake_library.h"

#include <cstring>

#include "platform.h"

namespace fake {

namespace {

LibraryState g_library;

// The one module the stand-in hands out, away from null and the small integers.
const HMODULE kDinput8 = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x6D400000));

}  // namespace

LibraryState& library() {
    return g_library;
}

void reset_library() {
    g_library = LibraryState();
}

}  // namespace fake

using fake::g_library;

HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE, DWORD flags) {
    std::u16string text = name ? std::u16string(name) : std::u16string();
    HMODULE result = nullptr;
    if ((flags & LOAD_LIBRARY_SEARCH_SYSTEM32) && g_library.refuse_search_flag) {
        SetLastError(ERROR_INVALID_PARAMETER);
    } else if (g_library.refuse_load) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    } else {
        result = fake::kDinput8;
        ++g_library.loaded;
        if (g_library.on_load) g_library.on_load();
    }
    g_library.loads.push_back({text, flags, result});
    return result;
}

UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size) {
    ++g_library.system_folder_calls;
    const std::u16string& folder = g_library.system_folder;
    // As Windows: the length without the terminator, or the size needed with it.
    if (!buffer || size <= folder.size()) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), (folder.size() + 1) * sizeof(WCHAR));
    return static_cast<UINT>(folder.size());
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    g_library.procedures.push_back(name ? name : "");
    if (module != fake::kDinput8 || g_library.loaded == 0 || g_library.lacks_entry) return nullptr;
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&DirectInput8Create));
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    ++g_library.frees;
    if (module != fake::kDinput8 || g_library.loaded == 0) {
        ++g_library.bad_frees;
        return FALSE;
    }
    --g_library.loaded;
    if (g_library.on_free) g_library.on_free();
    return TRUE;
}
