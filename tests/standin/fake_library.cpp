#include "fake_library.h"

#include <cstring>

#include "platform.h"

#include "fake_process.h"

namespace fake {

namespace {

LibraryState g_library;

// The one module the stand-in hands out, away from null and the small integers.
const HMODULE kDinput8 = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x6D400000));
const HMODULE kShell32 = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7C900000));
const HMODULE kAdvapi32 = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x77DD0000));

template <typename Procedure>
FARPROC Handed(Procedure procedure) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(procedure));
}

bool EndsWith(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Known(HMODULE module) {
    return module == kDinput8 || module == kShell32 || module == kAdvapi32;
}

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
        result = fake::EndsWith(text, u"shell32.dll")    ? fake::kShell32
                 : fake::EndsWith(text, u"advapi32.dll") ? fake::kAdvapi32
                                                         : fake::kDinput8;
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
    if (!fake::Known(module) || g_library.loaded == 0 || g_library.lacks_entry) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const std::string wanted = name ? name : "";
    if (module == fake::kShell32 && wanted == "ShellExecuteExW") {
        return fake::Handed(&fake::ShellExecuteExW);
    }
    if (module == fake::kAdvapi32 && wanted == "OpenProcessToken") {
        return fake::Handed(&fake::OpenProcessToken);
    }
    if (module == fake::kAdvapi32 && wanted == "GetTokenInformation") {
        return fake::Handed(&fake::GetTokenInformation);
    }
    if (module != fake::kDinput8) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return fake::Handed(&DirectInput8Create);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    ++g_library.frees;
    if (!fake::Known(module) || g_library.loaded == 0) {
        ++g_library.bad_frees;
        return FALSE;
    }
    --g_library.loaded;
    if (g_library.on_free) g_library.on_free();
    return TRUE;
}
